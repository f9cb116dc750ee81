/*
 * Builds one settings document by appending tagged pieces to a single string.
 * MakeDefaultConfiguration opens the outer group, lets one function add each inner group, and
 * closes the outer one. The closing tag carries no name, so nesting depends on order alone: each
 * opening needs its own closing, in reverse order. A failed piece makes the string invalid, and
 * that state lasts to the end, so the caller needs one check on the result.
 */
#include "core/DefaultConfiguration.h"

#include "core/String.h"
#include "core/TagText.h"

const char kDefaultConfigurationDomain[] = "example.com";

namespace {

const int kApplicationCount = 18;

TString WebAddress(const char* host, const char* pathAndQuery) {
    return TString("http://") + host + "." + kDefaultConfigurationDomain + pathAndQuery;
}

// Appends a piece; a piece lost to a failed allocation makes the whole
// document invalid (an invalid string ignores later appends).
void Append(TString& document, const TString& piece) {
    if (piece.IsValid()) {
        document += piece;
    } else {
        // Copies the invalid state into the document; skipping the piece would leave a document
        // that looks whole but lacks a part.
        document = piece;
    }
}

// A document element: its name, its escaped value, the short closing tag.
void AddElement(TString& document, const char* name, const TString& value) {
    Append(document, TString("<") + name + ">");
    Append(document, EscapeTagValue(value));
    Append(document, TString("</>"));
}

void AddGroupOpening(TString& document, const char* name) {
    Append(document, TString("<") + name + ">");
}

void AddGroupClosing(TString& document) {
    Append(document, TString("</>"));
}

void AddUiControl(TString& document) {
    AddGroupOpening(document, "uicontrol");
    AddElement(document, "showwelcomedialog", "y");
    AddElement(document, "showinitialdialog", "y");
    AddElement(document, "showfinaldialog", "y");
    AddElement(document, "defaultworldregion", "1");
    AddElement(document, "showprivacydialog", "n");
    AddElement(document, "defaultcollectstats", "y");
    AddElement(document, "defaultautoupdate", "y");
    AddElement(document, "showad", "n");
    AddElement(document, "showsell", "n");
    AddElement(document, "offernews", "Yes");
    AddElement(document, "errorurl", WebAddress("www", "/support/installerror.html"));
    AddElement(document, "numsavedmovies", "25");
    AddElement(document, "msvcrtdllurl", WebAddress("download", "/runtime/msvcrt.dll"));
    // The %1 and %2 marks are stored as they are; nothing here fills them in.
    AddElement(document, "remotehomeurl", WebAddress("player", "/bin/vantor/%1/entry.jsp?lang=%1"));
    AddElement(document, "remotesendurl",
               WebAddress("player", "/bin/vantor/%1/entry.jsp?page=send.jsp&sendurl=%2&lang=%1"));
    AddElement(document, "remotesearchurl",
               WebAddress("player", "/bin/vantor/%1/entry.jsp?jump=search&searchkey=%2&lang=%1"));
    AddElement(document, "remotehelpurl",
               WebAddress("player", "/bin/vantor/entry.jsp?page=%1/help/index.html"));
    AddElement(document, "remoteupsellurl",
               WebAddress("player", "/bin/vantor/%1/entry.jsp?jump=ludobox"));
    AddGroupClosing(document);
}

void AddShimControl(TString& document) {
    AddGroupOpening(document, "shimcontrol");
    AddElement(document, "pingurl", WebAddress("ping", "/"));
    AddGroupClosing(document);
}

// Applications of other vendors in whose windows the player offers no
// context menu; the names here are neutral placeholders.
void AddNoContextMenuApps(TString& document) {
    AddGroupOpening(document, "nocontextmenuapps");
    for (int number = 1; number <= kApplicationCount; ++number) {
        // A named variable, because the pointer from CStr must stay valid while AddElement uses
        // it. The loop gives "app1" to "app18".
        TString name = TString("app") + TString(number);
        AddElement(document, name.CStr(), TString("placeholderapp") + TString(number));
    }
    AddGroupClosing(document);
}

}  // namespace

TString MakeDefaultConfiguration() {
    TString document;
    AddGroupOpening(document, "update");
    AddUiControl(document);
    AddShimControl(document);
    AddNoContextMenuApps(document);
    AddGroupClosing(document);
    return document;
}
