// The tag-text escaping: no "<", ">", '"' or "'" survives, every "&" starts
// one of the five entities, the result equals a one-pass model, unescaping
// gives the value back, and an element line wraps the escaped value.
#include <string>

#include "core/String.h"
#include "core/TagText.h"
#include "fuzz/FuzzSupport.h"
#include "fuzz/TagTextModel.h"

namespace {

const char* const kEntities[] = {"&amp;", "&gt;", "&lt;", "&quot;", "&apos;"};

bool EveryAmpersandStartsAnEntity(const std::string& text) {
    for (std::size_t at = text.find('&'); at != std::string::npos; at = text.find('&', at + 1)) {
        bool known = false;
        for (const char* entity : kEntities)
            known = known || text.compare(at, std::string(entity).size(), entity) == 0;
        if (!known)
            return false;
    }
    return true;
}

class StringSink : public TTextSink {
public:
    void Put(const char* text) override { text_ += text; }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string ElementLine(const TString& value) {
    StringSink sink;
    WriteElementLine(sink, "Value", value);
    return sink.Text();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string input = TextBeforeNul(data, size);
    TString value(input.c_str());
    TString escaped = EscapeTagValue(value);
    FUZZ_REQUIRE(escaped.IsValid());
    std::string text(escaped.CStr());
    FUZZ_REQUIRE(text.find_first_of("<>\"'") == std::string::npos);
    FUZZ_REQUIRE(EveryAmpersandStartsAnEntity(text));
    FUZZ_REQUIRE(text == model::EscapeTagText(input));
    FUZZ_REQUIRE(std::string(UnescapeTagValue(escaped).CStr()) == input);
    FUZZ_REQUIRE(ElementLine(value) == "<value>" + text + "</value>\n");
    return 0;
}
