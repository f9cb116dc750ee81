/*
 * Holds one sample title as three matching parts: the script a fake player answers from, the
 * metadata text and the service calls expected from saving it. The expectations are written out
 * rather than computed from the script, so a change to a URL, its place in a list or a parameter
 * must be carried into all the parts it touches.
 */
#include "tests/wine/save/SaveScripts.h"

#include <ctime>

namespace {

const char kMain[] = "http://site.example/games/pinball/play.qmv";
const char kLevel[] = "http://site.example/games/pinball/levels/one.qmc";
const char kIntro[] = "http://site.example/games/pinball/intro.swf";
const char kSound[] = "http://site.example/games/pinball/sounds/bump.WAV";
const char kShared[] = "http://cdn.example.net/lib/shared.qlb";
const char kScores[] = "http://site.example/games/pinball/scores.qmv?table=1";
const char kRefused[] = "http://site.example/games/pinball/refused.gif";
const char kPage[] = "http://site.example/games/pinball/index.htm";
// Each string stands apart for a reason: written together, "\0320" would be read as the octal
// escape \032 and a digit zero.
const char kParameters[] =
    "Width\0"
    "320\0"
    "NAME\0"
    "My <Game> & 'Co'\0";

}  // namespace

void ScriptStandardTitle(FakePlayer& player) {
    player.movieUrls = {kMain, kLevel, kIntro};
    player.resourceUrls = {kSound, kShared, kScores, kRefused, kMain};
    // Index 3 is kRefused; kMain follows it, so the save must go on past a refusal.
    player.refusedResources = {3};
    // The literal's own NUL is the final empty name.
    player.parameterList = std::string(kParameters, sizeof kParameters);
    player.pageUrl = kPage;
}

std::string TodayText() {
    const std::time_t now = std::time(nullptr);
    char text[16] = {};
    std::strftime(text, sizeof text, "%Y%m%d", std::localtime(&now));
    return text;
}

// The main URL comes first and the others follow in byte order, not in the order they were asked
// for. The swf, query and refused URLs are absent.
std::string StandardMetadata(const std::string& date) {
    return std::string("<urls>\r\n") +
           "    <url>http://site.example/games/pinball/play.qmv</url>\r\n"
           "    <url>http://cdn.example.net/lib/shared.qlb</url>\r\n"
           "    <url>http://site.example/games/pinball/levels/one.qmc</url>\r\n"
           "    <url>http://site.example/games/pinball/sounds/bump.WAV</url>\r\n"
           "</urls>\r\n"
           "<parameters>\r\n"
           "    <width>320</width>\r\n"
           "    <name>My &lt;Game&gt; &amp; &apos;Co&apos;</name>\r\n"
           "</parameters>\r\n"
           "<misc>\r\n"
           "    <pageurl>http://site.example/games/pinball/index.htm</pageurl>\r\n"
           "    <candelete>1</candelete>\r\n"
           "    <datesaved>" +
           date +
           "</datesaved>\r\n"
           "</misc>\r\n";
}

// The media folder must end in a backslash. Index 0 is asked for three times: once before the icon
// and twice after the second count.
std::vector<std::string> StandardCalls(const std::string& media) {
    return {
        "GetMovieUrlCount",
        "GetMovieUrl 0 4096",
        "WriteIcon " + media + "__ludobox_picon__.bmp",
        "GetMovieUrlCount",
        "GetMovieUrl 0 4096",
        "GetMovieUrl 0 4096",
        std::string("WriteUrlToFile ") + kMain + " " + media + "play.qmv",
        "GetMovieUrl 1 4096",
        std::string("WriteUrlToFile ") + kLevel + " " + media + "levels\\one.qmc",
        "GetMovieUrl 2 4096",
        "GetResourceUrlCount",
        "GetResourceUrl 0 8192",
        std::string("WriteUrlToFile ") + kSound + " " + media + "sounds\\bump.WAV",
        "GetResourceUrl 1 8192",
        std::string("WriteUrlToFile ") + kShared + " " + media +
            "http__\\cdn.example.net\\lib\\shared.qlb",
        "GetResourceUrl 2 8192",
        "GetResourceUrl 3 8192",
        "GetResourceUrl 4 8192",
        "EndUrlLists",
        "GetParameters 8192",
        "GetPageUrl 8192",
    };
}
