// FakePlayer: a scripted browser player for the save module. It answers the
// nine services from its script and records every call, in order, as one
// line of text, e.g. "GetMovieUrl 0 4096" (index and buffer size),
// "WriteUrlToFile <url> <path>", "WriteIcon <path>", "EndUrlLists".
//
// Texts are handed over the way a careless host would: the bytes of the
// scripted text followed by a NUL when it fits, else exactly as many bytes as
// the buffer holds and no NUL. The parameter list is copied raw the same way.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "ludobox/LbSave.h"

class FakePlayer {
public:
    FakePlayer();
    ~FakePlayer();
    FakePlayer(const FakePlayer&) = delete;
    FakePlayer& operator=(const FakePlayer&) = delete;

    const SaveHostFuncs* Services() const { return &services_; }
    LbHostContext Context() const { return context_; }

    // The script.
    // Answers of GetMovieUrlCount in turn, the last one repeated; when empty,
    // the number of movie URLs.
    std::vector<int> movieCounts;
    std::vector<std::string> movieUrls;
    std::set<int> refusedMovies;  // GetMovieUrl answers zero for these
    std::vector<std::string> resourceUrls;
    // When not negative, GetResourceUrlCount answers this instead of the
    // number of resource URLs; the indices beyond them are answered zero.
    int resourceCount = -1;
    std::set<int> refusedResources;  // GetResourceUrl answers zero for these
    bool writesIcon = true;          // WriteIcon writes the file and answers nonzero
    bool writesFiles = true;         // WriteUrlToFile writes FileBytes(url)
    std::string parameterList = std::string(1, '\0');
    std::string pageUrl;

    // What WriteUrlToFile writes for the url.
    static std::string FileBytes(const std::string& url);
    // The bytes WriteIcon writes.
    static std::string IconBytes();

    // The record.
    std::vector<std::string> calls;
    int foreignContexts = 0;  // calls that came with another context value
    std::vector<std::uintptr_t> resourceUrlStackMarks;  // one per GetResourceUrl call

    // The path that WriteIcon was given, or empty.
    std::string IconPath() const;
    // Calls whose line starts with the text.
    int CountCalls(const std::string& start) const;

private:
    friend struct FakePlayerServices;
    static FakePlayer* Current(LbHostContext context);
    int NextMovieCount();
    void Record(const std::string& call) { calls.push_back(call); }

    SaveHostFuncs services_;
    LbHostContext context_;
    std::size_t movieCountsAsked_ = 0;
};
