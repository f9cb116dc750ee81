// Message texts: registry replacements and the built-in defaults.
#include <gtest/gtest.h>

#include <string>

#include "core/String.h"
#include "save/MessageTexts.h"
#include "tests/wine/support/RegistrySandbox.h"

namespace {

// Looks up message texts by key through GetText and pins the order of its two sources. A
// replacement found in the registry below uicontrol wins, otherwise a built-in table answers, and
// a key known to neither gives the empty text. The parameterized cases read the table with no
// replacement set. The fixture tests write to the sandboxed registry first and then look up, so
// the order of writes and lookups inside a test is part of what it proves.
const char kPlayerKey[] = "Software\\Tessarine\\Vantor 8";
const char kTexts[] = "Software\\Tessarine\\Vantor 8\\uicontrol";

// The std::string is built before the return expression ends, so it keeps the characters after any
// temporary TString is gone, and comparisons are by content.
std::string Text(const char* key) {
    return GetText(TString(key)).CStr();
}

// Nothing is inserted after the host, so the argument must start with its own "/".
std::string WebSite(const std::string& pathAndQuery) {
    return std::string("http://") + kServiceWebSite + pathAndQuery;
}

struct DefaultCase {
    const char* key;
    // A std::string because WebSite builds some rows at run time; a pointer into its result would
    // dangle.
    std::string text;
};

class DefaultTextTest : public testing::TestWithParam<DefaultCase> {
protected:
    RegistrySandbox registry;
};

TEST_P(DefaultTextTest, BuiltInWhenTheRegistryHasNone) {
    EXPECT_EQ(Text(GetParam().key), GetParam().text);
}

// The rows expect %1 and %2 back unreplaced: the lookup returns the pattern and does not fill it
// in.
INSTANTIATE_TEST_SUITE_P(
    Keys, DefaultTextTest,
    testing::Values(
        DefaultCase{"remotenotloadedtext", "You cannot save until the title finishes downloading."},
        DefaultCase{"remotesavenotenoughmemorytext",
                    "There is not enough memory available to save the title."},
        DefaultCase{"remotesettingsdialogtitle", "Vantor Settings"},
        DefaultCase{"remotecheckforupdatestitle", "Vantor Player Updates"},
        DefaultCase{"remotecheckforupdatestext", "Automatic update service (recommended)"},
        DefaultCase{"remotesendusagedatatext", "Provide anonymous usage information"},
        DefaultCase{"remotesendusagedatanotetext",
                    "(This data helps improve Vantor, and is never assoicated with you as an "
                    "individual.)"},
        DefaultCase{"remotebuttonstext", "OK;Cancel;Apply"},
        DefaultCase{"remotehomeurl", WebSite("/bin/vantor/%1/entry.jsp?lang=%1")},
        DefaultCase{"remotesendurl",
                    WebSite("/bin/vantor/%1/entry.jsp?page=send.jsp&sendurl=%2&lang=%1")},
        DefaultCase{"remotesearchurl",
                    WebSite("/bin/vantor/%1/entry.jsp?jump=search&searchkey=%2&lang=%1")},
        DefaultCase{"remotehelpurl", WebSite("/bin/vantor/entry.jsp?page=%1/help/index.html")},
        DefaultCase{"remoteupsellurl",
                    WebSite("/bin/vantor/%1/entry.jsp?jump=ludobox&affiliate=1000000")},
        DefaultCase{"remotecheckforupdatesurl", WebSite("/%1/download/update/check/?lang=%1")},
        DefaultCase{"remotesurpriseurl", WebSite("/vng/easteregg.vng")},
        DefaultCase{"remoteabouturl", WebSite("/%1/remote/about/?lang=%1")},
        DefaultCase{"remotegetludoboxurl", WebSite("/ludobox/required/?reason=%2&lang=%1")},
        DefaultCase{"remotebrowserlauncherrortitle", "Vantor Error"},
        DefaultCase{"remotebrowserlauncherrormessage",
                    "The web browser could not be opened, possibly due to lack of available "
                    "memory."},
        DefaultCase{"conflictludoboxtext",
                    "Category #C# already contains this title.  Would you like to save another "
                    "copy?"},
        // Keys compare exactly: no row for other letter case or other words.
        DefaultCase{"RemoteSaveNotEnoughMemoryText", ""}, DefaultCase{"uicontrol", ""},
        DefaultCase{"", ""}));

TEST(MessageTexts, WebSiteIsAReservedExampleHost) {
    const std::string host = kServiceWebSite;
    // The suffix has 12 characters including its leading dot, so some subdomain must come before
    // it. A shorter host would wrap the subtraction, and substr would then throw and fail the
    // test.
    EXPECT_EQ(host.substr(host.size() - std::string(".example.com").size()), ".example.com");
}

class MessageTextsTest : public testing::Test {
protected:
    RegistrySandbox registry;
};

TEST_F(MessageTextsTest, RegistryTextReplacesTheDefault) {
    registry.SetDefaultValue(std::string(kTexts) + "\\remotesavenotenoughmemorytext",
                             "Out of memory");
    EXPECT_EQ(Text("remotesavenotenoughmemorytext"), "Out of memory");
    // A replacement affects its own key alone; the other texts still come from the table.
    EXPECT_EQ(Text("remotenotloadedtext"), "You cannot save until the title finishes downloading.");
}

TEST_F(MessageTextsTest, RegistryKeyWithoutTextGivesTheEmptyText) {
    // The key exists but holds no text. Its presence alone settles the lookup, so the built-in
    // text is not used as a fallback.
    registry.MakeKey(std::string(kTexts) + "\\remotesavenotenoughmemorytext");
    EXPECT_EQ(Text("remotesavenotenoughmemorytext"), "");
}

TEST_F(MessageTextsTest, RegistryFindsTheKeyInOtherLetterCaseButTheTableDoesNot) {
    // Looked up before the write, this shows the table missing on letter case. The same spelling
    // succeeds below because registry key names ignore case.
    EXPECT_EQ(Text("RemoteSaveNotEnoughMemoryText"), "");
    registry.SetDefaultValue(std::string(kTexts) + "\\remotesavenotenoughmemorytext", "Full");
    EXPECT_EQ(Text("RemoteSaveNotEnoughMemoryText"), "Full");
}

TEST_F(MessageTextsTest, UnknownKeyGivesTheRegistryTextOrNothing) {
    EXPECT_EQ(Text("nosuchtext"), "");
    registry.SetDefaultValue(std::string(kTexts) + "\\nosuchtext", "found");
    EXPECT_EQ(Text("nosuchtext"), "found");
}

TEST_F(MessageTextsTest, LookupMakesThePlayerKeyButNothingBelowIt) {
    // Without this check, finding the key afterwards would not show that the lookup made it.
    ASSERT_FALSE(registry.KeyExists(kPlayerKey));
    Text("remotesavenotenoughmemorytext");
    EXPECT_TRUE(registry.KeyExists(kPlayerKey));
    // Creating a text's key here would matter: a key without text counts as an empty replacement
    // and would hide the default from the next lookup.
    EXPECT_FALSE(registry.KeyExists(kTexts));
}

}  // namespace
