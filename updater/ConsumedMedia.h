// TConsumedMedia: what the update pass took out of the earlier version's
// media folder (console folder + "Content\Zylmedia\"), noted title folder by
// title folder, so that the retirement of that folder deletes only what a
// migrated title left behind and never a file that no migrated title took.
#pragma once

#include "core/Map.h"

class TString;

class TConsumedMedia {
public:
    TConsumedMedia();

    // The old folder (relative to the media folder, as the title key records
    // it) of a title whose migration moved files out of it.
    void NoteTaken(const TString& movieDir);
    // The old folder of a title that took nothing out of it: its migration
    // failed, or it found nothing to take.
    void NoteUntouched(const TString& movieDir);

    // A file (relative to the media folder) that a catalogue entry names but
    // that could not be moved: it stays.
    void NoteKept(const TString& relativePath);
    // The whole catalogue was walked and every title migrated whole: what is
    // left in the media folder is named by no catalogue entry, and may go
    // (except what was noted kept).
    void NoteEverythingMigrated();

    // Nothing below the media folder may be deleted: it is in use by the new
    // library (an overlay install that filed titles into a category of that
    // name).
    void KeepAll();

    // Whether the file at this path, relative to the media folder, may be
    // deleted: it was not noted kept, and either everything migrated or its
    // path starts with the old folder of a title that took files and with
    // none of a title that took nothing, by whole components ("games\pin"
    // is no folder of "games\pinball\x"). Letter case and the two separators
    // "\" and "/" do not count. False for everything once a note could not
    // be kept.
    bool MayDelete(const char* relativePath) const;

private:
    TConsumedMedia(const TConsumedMedia&) = delete;
    TConsumedMedia& operator=(const TConsumedMedia&) = delete;

    void Note(TMap& folders, const TString& movieDir);

    TMap taken_;      // keys: old folders, lower case, backslashes
    TMap untouched_;  // likewise
    TMap kept_;       // files, likewise
    bool everythingMigrated_;
    bool complete_;  // false once a note was lost, or when nothing may go
};
