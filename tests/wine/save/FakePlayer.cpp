/*
 * Fills a table of service functions whose answers come from the public fields of the newest
 * player and whose calls each leave a line in its record. The services are static functions
 * without an object, so they reach the player through one global that the constructor sets and the
 * destructor clears; a player must be alive whenever a service is called. A service looks the
 * player up, records the call and only then follows the script, so refused calls are in the record
 * too. Tests set the fields before the save and read the record after it.
 */
#include "tests/wine/save/FakePlayer.h"

#include <cstdio>
#include <cstring>

#include "tests/wine/support/StdcallProbe.h"

namespace {

// The player that answers calls now; its context is a value of its own, so
// that a call with a wrong context is seen.
FakePlayer* g_current = nullptr;
// Counts up with each player, so a context kept from an earlier player in the same process differs
// from the present one.
LbHostContext g_nextContext = 0x5a7e0001;

void CopyRaw(const std::string& bytes, char* buffer, std::int32_t size) {
    // A null buffer or a size of zero or less leaves memory alone. The size test must come before
    // the cast, which would turn -1 into a huge room.
    if (buffer == nullptr || size <= 0)
        return;
    const std::size_t room = static_cast<std::size_t>(size);
    // A text of 4 bytes in a buffer of 5 gets its NUL at index 4; a text of 5 bytes fills the same
    // buffer and gets none.
    if (bytes.size() < room) {
        std::memcpy(buffer, bytes.data(), bytes.size());
        buffer[bytes.size()] = '\0';
    } else {
        std::memcpy(buffer, bytes.data(), room);
    }
}

std::string WithNumbers(const char* name, long first, long second) {
    return std::string(name) + " " + std::to_string(first) + " " + std::to_string(second);
}

bool WriteFile(const char* path, const std::string& bytes) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    return std::fclose(file) == 0;
}

}  // namespace

struct FakePlayerServices {
    static std::int32_t LUDOBOX_STDCALL GetPageUrl(LbHostContext context, char* buffer,
                                                   std::int32_t size) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record("GetPageUrl " + std::to_string(size));
        CopyRaw(player->pageUrl, buffer, size);
        return 1;
    }

    static std::int32_t LUDOBOX_STDCALL GetParameters(LbHostContext context, char* buffer,
                                                      std::int32_t size) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record("GetParameters " + std::to_string(size));
        CopyRaw(player->parameterList, buffer, size);
        return 1;
    }

    static std::int32_t LUDOBOX_STDCALL WriteIcon(LbHostContext context, const char* path) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record(std::string("WriteIcon ") + path);
        if (!player->writesIcon)
            return 0;
        return WriteFile(path, FakePlayer::IconBytes()) ? 1 : 0;
    }

    static std::int32_t LUDOBOX_STDCALL WriteUrlToFile(LbHostContext context, const char* url,
                                                       const char* path) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record(std::string("WriteUrlToFile ") + url + " " + path);
        if (!player->writesFiles)
            return 0;
        return WriteFile(path, FakePlayer::FileBytes(url)) ? 1 : 0;
    }

    static std::int32_t LUDOBOX_STDCALL GetResourceUrlCount(LbHostContext context) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record("GetResourceUrlCount");
        // Zero is an override as well, so a script can hide resource URLs that it lists.
        if (player->resourceCount >= 0)
            return player->resourceCount;
        return static_cast<std::int32_t>(player->resourceUrls.size());
    }

    static std::int32_t LUDOBOX_STDCALL GetResourceUrl(LbHostContext context, std::int32_t index,
                                                       char* buffer, std::int32_t size) {
        FakePlayer* player = FakePlayer::Current(context);
        player->resourceUrlStackMarks.push_back(LB_CALLER_STACK_MARK());
        player->Record(WithNumbers("GetResourceUrl", index, size));
        return Answer(player->resourceUrls, player->refusedResources, index, buffer, size);
    }

    static std::int32_t LUDOBOX_STDCALL EndUrlLists(LbHostContext context) {
        FakePlayer::Current(context)->Record("EndUrlLists");
        return 1;
    }

    static std::int32_t LUDOBOX_STDCALL GetMovieUrlCount(LbHostContext context) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record("GetMovieUrlCount");
        return player->NextMovieCount();
    }

    static std::int32_t LUDOBOX_STDCALL GetMovieUrl(LbHostContext context, std::int32_t index,
                                                    char* buffer, std::int32_t size) {
        FakePlayer* player = FakePlayer::Current(context);
        player->Record(WithNumbers("GetMovieUrl", index, size));
        return Answer(player->movieUrls, player->refusedMovies, index, buffer, size);
    }

    static std::int32_t Answer(const std::vector<std::string>& urls, const std::set<int>& refused,
                               std::int32_t index, char* buffer, std::int32_t size) {
        // An index past the list is answered like a refusal, with zero and an untouched buffer. A
        // save meets this when resourceCount promises more than resourceUrls holds.
        if (index < 0 || static_cast<std::size_t>(index) >= urls.size())
            return 0;
        if (refused.count(index) != 0)
            return 0;
        CopyRaw(urls[static_cast<std::size_t>(index)], buffer, size);
        return 1;
    }
};

FakePlayer::FakePlayer() : services_(), context_(g_nextContext++) {
    services_.unread[0] = services_.unread[1] = services_.unread[2] = 0xdeadbeef;
    services_.GetPageUrl = FakePlayerServices::GetPageUrl;
    services_.GetParameters = FakePlayerServices::GetParameters;
    services_.WriteIcon = FakePlayerServices::WriteIcon;
    services_.WriteUrlToFile = FakePlayerServices::WriteUrlToFile;
    services_.GetResourceUrlCount = FakePlayerServices::GetResourceUrlCount;
    services_.GetResourceUrl = FakePlayerServices::GetResourceUrl;
    services_.EndUrlLists = FakePlayerServices::EndUrlLists;
    services_.GetMovieUrlCount = FakePlayerServices::GetMovieUrlCount;
    services_.GetMovieUrl = FakePlayerServices::GetMovieUrl;
    g_current = this;
}

FakePlayer::~FakePlayer() {
    // An older player that goes away after a newer one was made must not cut off the newer one.
    if (g_current == this)
        g_current = nullptr;
}

FakePlayer* FakePlayer::Current(LbHostContext context) {
    // A call with a wrong context is counted but still answered, so the save runs on and the test
    // sees the number at its end.
    if (context != g_current->context_)
        ++g_current->foreignContexts;
    return g_current;
}

int FakePlayer::NextMovieCount() {
    if (movieCounts.empty())
        return static_cast<int>(movieUrls.size());
    // With {2, 0} the turns give 2, 0, 0 and so on: once the list is used up, its last element
    // stays the answer.
    const std::size_t turn =
        movieCountsAsked_ < movieCounts.size() ? movieCountsAsked_ : movieCounts.size() - 1;
    ++movieCountsAsked_;
    return movieCounts[turn];
}

std::string FakePlayer::FileBytes(const std::string& url) {
    return "bytes of " + url;
}

std::string FakePlayer::IconBytes() {
    // The length is given because the literal holds NULs; without it the string would stop after
    // three bytes.
    return std::string("BM\x36\0\0\0", 6) + "icon";
}

std::string FakePlayer::IconPath() const {
    const std::string start = "WriteIcon ";
    for (const std::string& call : calls) {
        if (call.compare(0, start.size(), start) == 0)
            return call.substr(start.size());
    }
    return std::string();
}

// The match is on the start of the line, so "GetMovieUrl" counts the GetMovieUrlCount lines too,
// while "GetMovieUrl " with its space does not.
int FakePlayer::CountCalls(const std::string& start) const {
    int count = 0;
    for (const std::string& call : calls) {
        if (call.compare(0, start.size(), start) == 0)
            ++count;
    }
    return count;
}
