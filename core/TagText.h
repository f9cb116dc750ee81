// The tag-text format: the line writer that every metadata file of the
// library goes through. A file is a sequence of lines, each ending in a line
// feed and preceded by four spaces per group depth:
//   group opening  "<name>"
//   group closing  "</name>"
//   element        "<name>value</name>"
// Names are written in lower case (A to Z lowered, other bytes kept) and are
// not escaped; values are escaped (EscapeTagValue) and may span lines.
// The writers hand their text to a sink piece by piece; what the sink does
// with it (and with a failed write) is its own affair.
#pragma once

class TString;

const int kTagIndentWidth = 4;

// Where the tag-text writers put their text.
class TTextSink {
public:
    // Takes a piece of text; a line feed ends a line.
    virtual void Put(const char* text) = 0;

protected:
    ~TTextSink() = default;
};

// The name as it is written: its lower-case form.
TString TagName(const TString& name);

// Whether a name taken from outside input (a title's parameter name) can stand
// as an element name as it is written: not empty, and free of "<", ">", "&",
// '"', "'", "/", "=", spaces and control characters (bytes 0 to 31 and 127,
// which takes in tabs and line ends). Such a name could otherwise close the
// element or the group early and write markup of its own. Bytes from 128 up
// are kept, as in every text of the library.
bool IsWritableElementName(const TString& name);

// Replaces, in this order and each over the whole value: "&" by "&amp;",
// ">" by "&gt;", "<" by "&lt;", '"' by "&quot;", "'" by "&apos;". An invalid
// value is returned as it is.
TString EscapeTagValue(const TString& value);

// The reverse of EscapeTagValue: UnescapeTagValue(EscapeTagValue(v)) == v.
TString UnescapeTagValue(const TString& text);

// kTagIndentWidth spaces per level; nothing for level 0 or below.
void WriteTagIndent(TTextSink& sink, int level);

// "<name>" and a line feed; the name lower-cased.
void WriteGroupOpening(TTextSink& sink, const TString& name);

// "</name>" and a line feed; the name lower-cased ("</>" for the empty name).
void WriteGroupClosing(TTextSink& sink, const TString& name);

// "<name>value</name>" and a line feed; the name lower-cased, the value escaped.
void WriteElementLine(TTextSink& sink, const TString& name, const TString& value);
