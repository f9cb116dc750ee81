/*
 * Finds a text in two layers: first the registry, then a built-in table searched from the top.
 * What decides between them is whether the key's own subkey exists, not whether it holds a text,
 * so a subkey without a value hides the default. Marks such as %1 or #C# are returned as they
 * stand; nothing here fills them in.
 */
#include "save/MessageTexts.h"

#include "core/RegKey.h"
#include "core/String.h"
#include "core/Vocabulary.h"

// A const at namespace scope is private to its file unless an extern declaration comes first; the
// header included above supplies it.
const char kServiceWebSite[] = "www.example.com";

namespace {

// A default is a plain text, or an address on the service's web site made of
// a path and an optional query.
struct DefaultEntry {
    Vocab key;
    // When this is set, path and query are ignored; when it is null, path must be set.
    const char* text;
    const char* path;
    const char* query;
};

// In the order in which the lookup compares them.
const DefaultEntry kDefaults[] = {
    {Vocab::remotenotloadedtext, "You cannot save until the title finishes downloading.", nullptr,
     nullptr},
    {Vocab::remotesavenotenoughmemorytext,
     "There is not enough memory available to save the title.", nullptr, nullptr},
    {Vocab::remotesettingsdialogtitle, "Vantor Settings", nullptr, nullptr},
    {Vocab::remotecheckforupdatestitle, "Vantor Player Updates", nullptr, nullptr},
    {Vocab::remotecheckforupdatestext, "Automatic update service (recommended)", nullptr, nullptr},
    {Vocab::remotesendusagedatatext, "Provide anonymous usage information", nullptr, nullptr},
    {Vocab::remotesendusagedatanotetext,
     "(This data helps improve Vantor, and is never assoicated with you as an individual.)",
     nullptr, nullptr},
    {Vocab::remotebuttonstext, "OK;Cancel;Apply", nullptr, nullptr},
    {Vocab::remotehomeurl, nullptr, "/bin/vantor/%1/entry.jsp", "lang=%1"},
    {Vocab::remotesendurl, nullptr, "/bin/vantor/%1/entry.jsp", "page=send.jsp&sendurl=%2&lang=%1"},
    {Vocab::remotesearchurl, nullptr, "/bin/vantor/%1/entry.jsp",
     "jump=search&searchkey=%2&lang=%1"},
    {Vocab::remotehelpurl, nullptr, "/bin/vantor/entry.jsp", "page=%1/help/index.html"},
    {Vocab::remoteupsellurl, nullptr, "/bin/vantor/%1/entry.jsp", "jump=ludobox&affiliate=1000000"},
    {Vocab::remotecheckforupdatesurl, nullptr, "/%1/download/update/check/", "lang=%1"},
    {Vocab::remotesurpriseurl, nullptr, "/vng/easteregg.vng", nullptr},
    {Vocab::remoteabouturl, nullptr, "/%1/remote/about/", "lang=%1"},
    {Vocab::remotegetludoboxurl, nullptr, "/ludobox/required/", "reason=%2&lang=%1"},
    {Vocab::remotebrowserlauncherrortitle, "Vantor Error", nullptr, nullptr},
    {Vocab::remotebrowserlauncherrormessage,
     "The web browser could not be opened, possibly due to lack of available memory.", nullptr,
     nullptr},
    {Vocab::conflictludoboxtext,
     "Category #C# already contains this title.  Would you like to save another copy?", nullptr,
     nullptr},
};

TString WebSiteAddress(const char* path, const char* query) {
    TString address = TString("http://") + TString(kServiceWebSite) + TString(path);
    // The "?" is added only together with a query: "/ludobox/required/" is followed by
    // "?reason=%2&lang=%1", while "/vng/easteregg.vng" ends the address.
    if (query != nullptr)
        address += TString("?") + TString(query);
    return address;
}

TString EntryText(const DefaultEntry& entry) {
    if (entry.text != nullptr)
        return TString(entry.text);
    return WebSiteAddress(entry.path, entry.query);
}

}  // namespace

TString DefaultText(const TString& key) {
    // The first matching row wins, so a second row with the same key would never be reached.
    for (const DefaultEntry& entry : kDefaults) {
        if (key == Word(entry.key))
            return EntryText(entry);
    }
    return TString();
}

TString GetText(const TString& key) {
    const TRegKey playerKey;
    // Only the last key of the chain is tested, which relies on a subkey of a closed key being
    // closed as well.
    const TRegKey texts = playerKey.OpenSubKey(Word(Vocab::uicontrol));
    const TRegKey replacement = texts.OpenSubKey(key);
    if (replacement.IsClosed())
        return DefaultText(key);
    TString text;
    // Does not fall back to the default: a subkey for remotesendurl without a readable value gives
    // the empty text, not the built-in address.
    if (!replacement.ReadValue(text) || !text.IsValid())
        return TString();
    return text;
}
