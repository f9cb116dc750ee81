/*
 * Compares a title's main URL with a fixed table, exactly and by case, and gives out the table's
 * rows by index. One row is null and stands for the content site's address followed by its path,
 * so both ways in handle it before any string function sees the null.
 */
#include "updater/FeaturedTitles.h"

#include <cstring>

const char* const kContentSiteAddress = "http://content.example.com";

namespace {

const char* const kContentSitePath = "/content/centipede/centipede.qmc";

// Rows in table order; the null row is the game on the content web site.
const char* const kFeaturedUrls[] = {
    "/cartoon.vng",     "/classic_games.vng", "/centipede.qmc", nullptr,
    "/lb_features.vng", "/games.vng",         "/puzzles.vng",   "/sports_games.vng",
};

const int kFeaturedCount = static_cast<int>(sizeof kFeaturedUrls / sizeof kFeaturedUrls[0]);

bool IsContentSiteUrl(const char* url) {
    const size_t addressLength = std::strlen(kContentSiteAddress);
    // A match of the first part proves that url is at least addressLength long, so the second
    // comparison starts inside the text or at its end.
    return std::strncmp(url, kContentSiteAddress, addressLength) == 0 &&
           std::strcmp(url + addressLength, kContentSitePath) == 0;
}

bool MatchesRow(int index, const char* url) {
    if (kFeaturedUrls[index] == nullptr)
        return IsContentSiteUrl(url);
    return std::strcmp(url, kFeaturedUrls[index]) == 0;
}

}  // namespace

int FeaturedTitleCount() {
    return kFeaturedCount;
}

TString FeaturedTitleUrl(int index) {
    if (index < 0 || index >= kFeaturedCount)
        return TString();
    if (kFeaturedUrls[index] == nullptr)
        return TString(kContentSiteAddress) + kContentSitePath;
    return TString(kFeaturedUrls[index]);
}

bool IsFeaturedTitle(const TString& url) {
    if (!url.IsValid())
        return false;
    for (int index = 0; index < kFeaturedCount; ++index) {
        if (MatchesRow(index, url.CStr()))
            return true;
    }
    return false;
}
