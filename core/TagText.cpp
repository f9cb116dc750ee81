/*
 * Turns names and values into tag text and passes it to a sink in small pieces. Names go through
 * TagName and values through EscapeTagValue, both of which work on copies, so the caller's strings
 * stay as they were. No state is kept between calls: the caller tracks the depth and pairs
 * openings with closings.
 */
#include "core/TagText.h"

#include <cstring>

#include "core/String.h"

namespace {

struct TEntity {
    const char* character;
    const char* entity;
};

// In escaping order: the ampersand first, so that the entities made by the
// later steps are not escaped again. Unescaping runs the table backwards.
const TEntity kEntities[] = {
    {"&", "&amp;"}, {">", "&gt;"}, {"<", "&lt;"}, {"\"", "&quot;"}, {"'", "&apos;"},
};
const int kEntityCount = sizeof(kEntities) / sizeof(kEntities[0]);

const char kMarkupCharacters[] = "<>&\"'/= ";

bool IsNameCharacter(char c) {
    // Without the cast, bytes from 128 up could be negative and be refused as control characters.
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 32 || byte == 127)
        return false;
    return std::strchr(kMarkupCharacters, c) == nullptr;
}

}  // namespace

TString TagName(const TString& name) {
    if (!name.IsValid())
        return name;
    return LowerCaseString(name.CStr());
}

bool IsWritableElementName(const TString& name) {
    if (!name.IsValid() || name.Length() == 0)
        return false;
    const char* text = name.CStr();
    for (int index = 0; index < name.Length(); ++index) {
        if (!IsNameCharacter(text[index]))
            return false;
    }
    return true;
}

TString EscapeTagValue(const TString& value) {
    TString text = value;
    if (!text.IsValid())
        return text;
    // For "a<b&c" the first step gives "a<b&amp;c" and a later one "a&lt;b&amp;c". With "<"
    // handled first, its "&lt;" would end up as "&amp;lt;".
    for (int step = 0; step < kEntityCount; ++step) {
        text.ReplaceAll(kEntities[step].character, kEntities[step].entity);
    }
    return text;
}

TString UnescapeTagValue(const TString& text) {
    TString value = text;
    if (!value.IsValid())
        return value;
    // The ampersand comes last, so "&amp;lt;" gives back the text "&lt;" and not "<".
    for (int step = kEntityCount - 1; step >= 0; --step) {
        value.ReplaceAll(kEntities[step].entity, kEntities[step].character);
    }
    return value;
}

void WriteTagIndent(TTextSink& sink, int level) {
    // The array size is tied to kTagIndentWidth, but the spaces are not: a larger width would only
    // add NULs, and a smaller one would not compile.
    static const char kIndent[kTagIndentWidth + 1] = "    ";
    for (int depth = 0; depth < level; ++depth)
        sink.Put(kIndent);
}

void WriteGroupOpening(TTextSink& sink, const TString& name) {
    sink.Put("<");
    sink.Put(TagName(name).CStr());
    sink.Put(">\n");
}

void WriteGroupClosing(TTextSink& sink, const TString& name) {
    sink.Put("</");
    sink.Put(TagName(name).CStr());
    sink.Put(">\n");
}

void WriteElementLine(TTextSink& sink, const TString& name, const TString& value) {
    const TString tag = TagName(name);
    sink.Put("<");
    sink.Put(tag.CStr());
    sink.Put(">");
    sink.Put(EscapeTagValue(value).CStr());
    sink.Put("</");
    sink.Put(tag.CStr());
    sink.Put(">\n");
}
