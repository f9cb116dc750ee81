// The shared vocabulary: every entry in table order, the duplicated words as
// separate entries, the default configuration document, and start-up under
// failing allocations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/Allocation.h"
#include "core/DefaultConfiguration.h"
#include "core/String.h"
#include "core/Vocabulary.h"

namespace {

// The table as the product knows it; "" stands for the configuration document.
const char* const kTable[] = {
    "uicontrol",
    "shimcontrol",
    "strings",
    "nextpingdate",
    "nextnextpingdate",
    "current",
    "download",
    "installtype",
    "tessweb",
    "location",
    "statistics",
    "worldregion",
    "lastnewsurl",
    "tempfile",
    "uilanguage",
    "movies",
    "ludoboxmovies",
    "update",
    "obsolete",
    "delete",
    "date",
    "products",
    "statisticsstarttime",
    "installstate",
    "errors",
    "installstart",
    "sessionstart",
    "filesdownloaded",
    "totalfilesdownloaded",
    "bytesdownloaded",
    "totalbytes",
    "currenturl",
    "dialogsviewed",
    "installattempts",
    "reported",
    "autoupdate",
    "collectstats",
    "vn702installed",
    "installtime",
    "installpending",
    "booting",
    "vnstate",
    "vn702down",
    "vn702allseen",
    "lastpfd",
    "browserapp",
    "currentupdateversion",
    "copiedfrom7",
    "VNR10D80",
    "totalruns",
    "totalduration",
    "rightmousing",
    "savesattempted",
    "savescompleted",
    "recentzubrix",
    "recentmovies",
    "recentmovietimes",
    "recentmovieversions",
    "recentmoviessavable",
    "recentmoviesplayedfromremote",
    "recentmoviessize",
    "recentmoviesauthoredon",
    "recentmoviesclickthroughs",
    "consolerecentmovies",
    "consolerecentmovietimes",
    "newestmovie",
    "oldestmovie",
    "saveable",
    "duration",
    "platformsavedon",
    "clickedthrough",
    "sampleperiod",
    "playedfromremote",
    "welcometitle",
    "showinitialdialog",
    "welcomedialogtext",
    "welcometext2",
    "welcometext3",
    "defaultworldregion",
    "privtitle",
    "showprivacydialog",
    "defaultcollectstats",
    "defaultautoupdate",
    "privinfourl",
    "privtext1",
    "privtext2",
    "privtext3",
    "privcheckboxtext",
    "selltitle",
    "showsell",
    "numsells",
    "selltime",
    "sellcycle",
    "selltext",
    "showfinaldialog",
    "finaltitle",
    "welcomecenterurl",
    "finaltext1",
    "finaltext2",
    "finaltext3",
    "finaltext4",
    "playerupdatetitle",
    "playerupdatetext",
    "pluginupdatetitle",
    "pluginupdatetext",
    "downloadtitle",
    "downloadtext",
    "downloading",
    "offernews",
    "newstitle",
    "newstext",
    "errorurl",
    "numsavedmovies",
    "msvcrtdllurl",
    "updatevantorurl",
    "glintorurl",
    "cancelquestion",
    "moreinfobuttonw",
    "nextbuttonw",
    "finishbuttonw",
    "backbuttonw",
    "updatenowbuttonw",
    "updatelaterbuttonw",
    "welcomebuttonw",
    "nottodaybuttonw",
    "yesbuttonw",
    "pingurl",
    "newsinvitation",
    "newsurl",
    "nextpinginterval",
    "latestshimversion",
    "thisupdateversion",
    "oldestcompatibleversion",
    "basefolder",
    "files",
    "filename",
    "version",
    "category",
    "downloadpath",
    "temppath",
    "url",
    "size",
    "description",
    "expire",
    "mandatory",
    "optional",
    "vantor",
    "basicmenu",
    "misc",
    "iml",
    "portableplayer",
    "basicmenu",
    "msvcrt",
    "glintorocx",
    "0",
    "graphics",
    "dynaplayer",
    "coreplayer",
    "coreplayerzubrix",
    "common",
    "glintor",
    "ok",
    "initial",
    "update",
    "newplug",
    "fullinstall",
    "broken",
    "Zubrix",
    "Tessarine",
    "zylMedia",
    "action",
    "error",
    "file",
    "failure",
    "success",
    "initial",
    "installduration",
    "machinetype",
    "mode",
    "numberoffiles",
    "numberofpackages",
    "numberofproducts",
    "numberofstatistics",
    "os",
    "oslanguage",
    "osversion",
    "package",
    "pluginversion",
    "processor",
    "product",
    "protocol",
    "region",
    "screen",
    "statistic",
    "stringencoding",
    "vnwidth",
    "vnheight",
    "vnabout",
    "vncopyright",
    "vnremote",
    "vncontextmenu",
    "vnsendurl",
    "ludoboxversion",
    "ludoboxdirectory",
    "",
    "remotenotloadedtext",
    "remotesavenotenoughmemorytext",
    "remotesettingsdialogtitle",
    "remotecheckforupdatestitle",
    "remotecheckforupdatestext",
    "remotesendusagedatatext",
    "remotesendusagedatanotetext",
    "remotebuttonstext",
    "remotehomeurl",
    "remotesendurl",
    "remotesearchurl",
    "remotehelpurl",
    "remoteupsellurl",
    "remotecheckforupdatesurl",
    "remotesurpriseurl",
    "remoteabouturl",
    "remotegetludoboxurl",
    "remotebrowserlauncherrortitle",
    "remotebrowserlauncherrormessage",
    "conflictludoboxtext",
    "vnpicon",
    "vnpackage",
    "parameters",
    "pageurl",
    "candelete",
    "vnrestart",
    "vnpauseplay",
    "vnfastforward",
    "vnvolume",
    "vnsend",
    "vnsaveenabled",
    "vncontrollerid",
    "vntargetid",
    "console",
    "urls",
    "misc",
    "categoryname",
    "piconmember",
    "sizeinbytes",
    "position",
    "content",
    "moviepathname",
    "piconpathname",
    "piconfile",
    "__ludobox_picon__.bmp",
    "param",
    "notavailable",
    "moviename",
    "categories",
    "movies",
    "name",
    "value",
    "metadata.txt",
    "rewind",
    "zylmedia",
    "support",
    "datesaved",
    "sourceurl",
    "urltable",
    "from",
    "to",
    "moviedir",
    "moviefile",
    "vntotalsize",
    "movietype",
    "tempmovies",
    "preferences",
    "preferences.txt",
    "package",
    "url",
    "vntitle",
    "vncategory",
    "__ludobox_package__.txt",
    "ludoboxtotalplays",
    "ludoboxaverageplays",
    "movie",
    "staging",
    "allowzooming",
};
// The size follows the array, so a row added to the table shows up as a mismatch with the two
// numbers checked in the first test.
const int kTableSize = sizeof(kTable) / sizeof(kTable[0]);

// An enumerator's value is its entry's row, counted from 0. Inserting an entry shifts all later
// ones, so the enumeration and the table must change together.
int IndexOf(Vocab entry) {
    return static_cast<int>(entry);
}

TEST(VocabularyTest, HoldsEveryEntryInTableOrder) {
    // These are assertions and not expectations because the loop turns each index into an entry;
    // with fewer entries than rows it would ask for words that do not exist.
    ASSERT_EQ(283, kTableSize);
    ASSERT_EQ(kTableSize, kVocabularySize);
    for (int index = 0; index < kTableSize; ++index) {
        // The row of the configuration document holds no text to compare; a later test checks that
        // entry against MakeDefaultConfiguration.
        if (kTable[index][0] == '\0')
            continue;
        SCOPED_TRACE(index);
        const TString& word = Word(static_cast<Vocab>(index));
        EXPECT_TRUE(word.IsValid());
        EXPECT_STREQ(kTable[index], word.CStr());
    }
}

TEST(VocabularyTest, EnumeratorsNameTheirEntries) {
    // These are mostly entries whose enumerator cannot be spelled like the text: delete is a
    // keyword, "0" is no identifier, and a dot cannot stand in one. zylMedia and zylmedia differ
    // only in case and are two entries.
    const struct {
        Vocab entry;
        const char* text;
    } cases[] = {
        {Vocab::uicontrol, "uicontrol"},
        {Vocab::zero, "0"},
        {Vocab::delete_, "delete"},
        {Vocab::VNR10D80, "VNR10D80"},
        {Vocab::zylMedia, "zylMedia"},
        {Vocab::zylmedia, "zylmedia"},
        {Vocab::ludobox_picon_bmp, "__ludobox_picon__.bmp"},
        {Vocab::metadata_txt, "metadata.txt"},
        {Vocab::preferences_txt, "preferences.txt"},
        {Vocab::ludobox_package_txt, "__ludobox_package__.txt"},
        {Vocab::ludoboxdirectory, "ludoboxdirectory"},
        {Vocab::staging, "staging"},
        {Vocab::allowzooming, "allowzooming"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_STREQ(c.text, Word(c.entry).CStr());
        // The first check ties the enumerator to the stored word, this one to the row of the
        // table. Together they show two enumerators swapped against their words.
        EXPECT_STREQ(c.text, kTable[IndexOf(c.entry)]);
    }
}

// Seven words stand twice: separate entries with equal text, the second
// one after the first in the table.
TEST(VocabularyTest, DuplicatedWordsAreSeparateEntries) {
    const struct {
        Vocab first;
        Vocab second;
        const char* text;
    } cases[] = {
        {Vocab::movies, Vocab::movies2, "movies"},
        {Vocab::update, Vocab::update2, "update"},
        {Vocab::url, Vocab::url2, "url"},
        {Vocab::misc, Vocab::misc2, "misc"},
        {Vocab::basicmenu, Vocab::basicmenu2, "basicmenu"},
        {Vocab::initial, Vocab::initial2, "initial"},
        {Vocab::package, Vocab::package2, "package"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_LT(IndexOf(c.first), IndexOf(c.second));
        // The addresses are compared, not the texts, so a vocabulary that shared one string
        // between equal words would fail here.
        EXPECT_NE(&Word(c.first), &Word(c.second));
        EXPECT_STREQ(c.text, Word(c.first).CStr());
        EXPECT_STREQ(c.text, Word(c.second).CStr());
    }
}

TEST(VocabularyTest, ConfigurationDocumentStandsBetweenTheVersionRecordsAndTheTexts) {
    EXPECT_EQ(IndexOf(Vocab::ludoboxdirectory) + 1, IndexOf(Vocab::defaultconfiguration));
    // With the line before, this pins the document to the one row between its two neighbours,
    // which is the row left empty in the table.
    EXPECT_EQ(IndexOf(Vocab::defaultconfiguration) + 1, IndexOf(Vocab::remotenotloadedtext));
    EXPECT_STREQ(MakeDefaultConfiguration().CStr(), Word(Vocab::defaultconfiguration).CStr());
}

// Counts the non-overlapping occurrences of what in text.
int Occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    // The search goes on one character after the start of a match. The tags and addresses sought
    // here cannot overlap themselves, so each place counts once.
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
        ++count;
    }
    return count;
}

TEST(DefaultConfigurationTest, IsOneLineWithShortClosingTags) {
    const std::string document = Word(Vocab::defaultconfiguration).CStr();
    EXPECT_EQ(std::string::npos, document.find_first_of("\r\n"));
    EXPECT_EQ(0u, document.find("<update><uicontrol><showwelcomedialog>y</>"));
    // The three closings end the app18 element, then the group of applications, then the outer
    // update group.
    const std::string ending = "<app18>placeholderapp18</></></>";
    // A document shorter than the ending would make the unsigned subtraction below wrap, so the
    // test stops here instead.
    ASSERT_GT(document.size(), ending.size());
    EXPECT_EQ(ending, document.substr(document.size() - ending.size()));
    // Every element and group closes with "</>": one closing per opening.
    EXPECT_EQ(Occurrences(document, "</"), Occurrences(document, "</>"));
    // Openings are all "<" less those of closings. In "<a><b>y</></>" there are four "<" and two
    // "</", which leaves two openings for two closings. This counts correctly because a "<" inside
    // a value is written escaped.
    EXPECT_EQ(Occurrences(document, "<") - Occurrences(document, "</"),
              Occurrences(document, "</>"));
}

TEST(DefaultConfigurationTest, HoldsTheThreeGroupsInOrder) {
    const std::string document = Word(Vocab::defaultconfiguration).CStr();
    size_t ui = document.find("<uicontrol>");
    // The search text begins with the closing of the last element and of the group before it, so a
    // match also shows that the groups follow each other directly, with nothing in between.
    size_t shim = document.find("</></><shimcontrol><pingurl>");
    size_t apps = document.find("</></><nocontextmenuapps><app1>");
    // A failed find gives npos, the largest size_t, which would pass the comparisons below as a
    // very late position. Hence the assertions come first.
    ASSERT_NE(std::string::npos, ui);
    ASSERT_NE(std::string::npos, shim);
    ASSERT_NE(std::string::npos, apps);
    EXPECT_LT(ui, shim);
    EXPECT_LT(shim, apps);
    // Entries with a value pin the default itself; those that end at the opening tag pin only that
    // the element exists and where it stands.
    const char* elements[] = {
        "<showwelcomedialog>y</>",
        "<showinitialdialog>y</>",
        "<showfinaldialog>y</>",
        "<defaultworldregion>1</>",
        "<showprivacydialog>n</>",
        "<defaultcollectstats>y</>",
        "<defaultautoupdate>y</>",
        "<showad>n</>",
        "<showsell>n</>",
        "<offernews>Yes</>",
        "<errorurl>",
        "<numsavedmovies>25</>",
        "<msvcrtdllurl>",
        "<remotehomeurl>",
        "<remotesendurl>",
        "<remotesearchurl>",
        "<remoteupsellurl>",
    };
    // Each element must start after the one before it and ahead of the second group. Elements not
    // named in the list may stand between them, so this checks the relative order and not the full
    // content.
    size_t previous = ui;
    for (const char* element : elements) {
        SCOPED_TRACE(element);
        size_t at = document.find(element);
        ASSERT_NE(std::string::npos, at);
        EXPECT_LT(previous, at);
        EXPECT_LT(at, shim);
        previous = at;
    }
    for (int number = 1; number <= 18; ++number) {
        SCOPED_TRACE(number);
        // The closing ">" is part of the search, or "<app1" would also match app10 to app18.
        EXPECT_EQ(1, Occurrences(document, "<app" + std::to_string(number) + ">"));
    }
    // The numbering ends at 18, so an application added to the document needs both numbers here
    // changed.
    EXPECT_EQ(0, Occurrences(document, "<app19>"));
}

TEST(DefaultConfigurationTest, AddressesUseTheConfiguredDomainAndEscapedValues) {
    const std::string document = Word(Vocab::defaultconfiguration).CStr();
    const std::string domain = kDefaultConfigurationDomain;
    // The domain is pinned by itself, because the checks below are built from the same constant
    // and would follow any change of it.
    EXPECT_EQ("example.com", domain);
    // The addresses keep %1 and %2 as they are: the document stores unfilled patterns.
    const std::string service = "http://player." + domain;
    EXPECT_NE(std::string::npos,
              document.find("<remotehomeurl>" + service + "/bin/vantor/%1/entry.jsp?lang=%1</>"));
    EXPECT_NE(
        std::string::npos,
        document.find("<remotesendurl>" + service +
                      "/bin/vantor/%1/entry.jsp?page=send.jsp&amp;sendurl=%2&amp;lang=%1</>"));
    EXPECT_NE(std::string::npos, document.find("<remotehelpurl>" + service +
                                               "/bin/vantor/entry.jsp?page=%1/help/index.html</>"));
    EXPECT_NE(std::string::npos, document.find("<pingurl>http://ping." + domain + "/</>"));
    EXPECT_NE(std::string::npos, document.find("msvcrt.dll</>"));
    // Every address is on a host of the one configured domain.
    int addresses = Occurrences(document, "http://");
    EXPECT_EQ(8, addresses);
    // The leading dot asks for a host name below the domain, and the slash ends the host, so a
    // longer name that merely contains the domain does not count. Equal counts then mean one such
    // host for each address.
    EXPECT_EQ(addresses, Occurrences(document, "." + domain + "/"));
}

// An entry that cannot be allocated at start-up is an invalid string, and
// start-up goes on with the next one.
TEST(VocabularyTest, StartUpWithoutMemoryLeavesInvalidEntries) {
    // The vocabulary must be stopped first, because a start while it is running keeps the entries
    // it has and would allocate nothing.
    StopVocabulary();
    // The first entry, the document and the last entry are all expected to be invalid, so the
    // failures have to last through the whole start-up and not hit one allocation alone.
    AllocationFaults::FailAfter(0, true);
    StartVocabulary();
    // The faults end before the expectations, so that the test's own allocations work again.
    AllocationFaults::Reset();
    EXPECT_FALSE(Word(Vocab::uicontrol).IsValid());
    EXPECT_FALSE(Word(Vocab::defaultconfiguration).IsValid());
    EXPECT_FALSE(Word(Vocab::allowzooming).IsValid());
    // The vocabulary is shared by all the tests in the process. The invalid entries would remain
    // through a plain start, so it is stopped and started afresh, and the last word shows that
    // this worked.
    StopVocabulary();
    StartVocabulary();
    EXPECT_STREQ("allowzooming", Word(Vocab::allowzooming).CStr());
}

TEST(VocabularyTest, StartingTwiceKeepsTheEntries) {
    const TString* before = &Word(Vocab::staging);
    // The pointer to the characters is kept, not a copy of them, since the check below is about
    // identity.
    const char* text = before->CStr();
    StartVocabulary();
    // EXPECT_EQ on two char pointers compares addresses. An entry rebuilt with the same text
    // elsewhere would fail, as would any reference a caller still holds to the old one.
    EXPECT_EQ(text, Word(Vocab::staging).CStr());
}

}  // namespace
