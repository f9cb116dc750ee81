// TLbSave: one title, as the browser player describes it through its
// services, written into a fresh title folder under the library's staging
// folder: its files in the media folder, its icon, and metadata.txt with the
// groups "urls", "parameters" and "misc".
#pragma once

#include "core/String.h"
#include "core/Title2.h"
#include "ludobox/LbSave.h"

class TUrlWriter;

// The most movie URLs, and the most further URLs, asked of the host in one
// save: far more than any title has, so that a host answering a runaway count
// cannot keep the browser's thread busy for minutes.
const int kMostUrlsAsked = 65536;

class TLbSave : public TTitle2 {
public:
    // folder: the title folder, ending in a backslash.
    TLbSave(const SaveHostFuncs* host, LbHostContext hostContext, const TString& folder);
    ~TLbSave() override;

    // Makes the media folder and metadata.txt, asks the movie count, the main
    // URL and the icon. False, with nothing shown, when a folder or the file
    // cannot be made, the host has no movie URL or does not write the icon.
    bool Open() override;

    // Asks every URL and saves the savable ones, then writes the three groups.
    // Always true; only after Open returned true.
    bool WriteTitle();

    // Whether every path of the title's own files fits a path buffer under
    // this title folder (the icon's is the longest).
    static bool FolderFits(const char* folder);

private:
    void WriteUrls();
    void SaveResource(const TString& url, TUrlWriter& urls);
    bool MediaPathFor(const TString& url, char* path) const;
    void WriteParameters();
    void WriteMisc();

    // The services, each answer made safe: a text is cut at the buffer's last byte.
    int AskMovieUrlCount();
    TString AskMovieUrl(int index);
    bool AskResourceUrl(int index, char* buffer);
    int AskResourceUrlCount();
    bool AskWriteIcon(const TString& path);
    void AskWriteUrlToFile(const TString& url, const char* path);
    void AskEndUrlLists();
    void AskParameters(char* buffer);
    void AskPageUrl(char* buffer);

    const SaveHostFuncs* host_;  // not owned
    LbHostContext hostContext_;
    TString mainUrl_;  // movie URL 0 as the host answered it in Open
};
