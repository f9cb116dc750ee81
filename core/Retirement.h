// The retirement rule: what of the earlier version of the library may go once
// the update has carried its titles over, and what must stay. The update pass
// and the rescue report what they did and found; they ask here before they
// delete anything. Decisions only: nothing here touches the disk or the
// registry, and every path is one the caller has resolved (core/FolderIdentity.h).
//
// The rule, in short:
//   - of the earlier version's console folder, only the obsolete entries go;
//   - of its media folder, nothing of a title that stays in the earlier
//     catalogue; while any title stays, only what a title carried over left
//     behind in its own folder; once nothing of the catalogue is left, the
//     rest; and nothing at all when the new library files titles into it;
//   - an entry that is the new library folder, or holds it, stays;
//   - the library's own copy of a user file wins over the earlier one;
//   - what an earlier run left in the staging folder is set aside, never
//     deleted, while it holds a file the rebuild does not make again;
//   - a default category goes only when the earlier catalogue listed another
//     default category and no title was filed into it.
#pragma once

#include "core/FolderIdentity.h"
#include "core/Map.h"
#include "core/PtrGroup.h"
#include "core/String.h"

// The entries of the console folder that the new version has no use for,
// relative to it with "/" as separator; an entry that ends in "/" names a
// folder.
const int kObsoleteFileCount = 9;
extern const char* const kObsoleteFiles[kObsoleteFileCount];

// The entry that names the earlier version's media folder, where it kept each
// title's files: only what MayDeleteMedia allows goes from it.
extern const char* const kObsoleteMediaFolder;

// An obsolete entry may go only when the library folder is known to lie
// outside it (CompareInside of the library folder and the entry, by path or
// through a link): a library installed into the console folder's "Download"
// folder stays, and so does an entry whose relation to it cannot be told.
bool MayRetireEntry(TIdentity libraryInsideEntry);

// What the rescue does with a user file of the console folder whose place in
// the library is `target`.
enum class TUserFileStep {
    Move,          // nothing is there: the file moves
    DeleteSource,  // the library's own copy wins
    Stay,          // a folder holds the place, or the file is (or may be) its own target
};
// sameFile: CompareFiles of the user file and its target. Only a target known
// to be another file wins; one that may be the file itself leaves it alone.
TUserFileStep UserFileStep(bool targetExists, bool targetIsFolder, TIdentity sameFile);

// What an earlier run left of a title in the staging folder may be deleted
// only when it holds nothing but what the rebuild makes again: a file there
// (its path relative to the title's staging folder) may be discarded only
// when it is the title's own "metadata.txt", which is rebuilt from the
// registry. Anything else may be the only copy of a file already moved out of
// the earlier version's folders.
bool MayDiscardFromRemains(const char* relativePath);

// "Cartoons", "Classics", "Favorites", "Games", "More", "Puzzles", "Sports":
// the categories a new library starts with.
const int kDefaultCategoryCount = 7;
extern const char* const kDefaultCategories[kDefaultCategoryCount];
// Sets the lower-case form of every default category name in the map, each
// with the value 0: the names the trim may remove.
void AddDefaultCategories(TMap& names);

class TRetirement {
public:
    TRetirement();

    // What the update pass took out of the earlier media folder. movieDir:
    // the old folder of a title, relative to the media folder as the title
    // key records it.
    void NoteTaken(const TString& movieDir);
    // The old folder of a title carried over that took nothing out of it: it
    // found nothing to take.
    void NoteUntouched(const TString& movieDir);
    // The old folder of a title that stays in the earlier catalogue (it
    // failed, was not reached, or came after the update pass read the
    // catalogue): nothing below it may go.
    void NoteStaying(const TString& movieDir);
    // Nothing of the earlier catalogue is left: what is left in the media
    // folder is named by no catalogue entry.
    void NoteCatalogueRetired();
    // A title was filed into the library's category folder of that name.
    void NoteFiledInto(const TString& categoryFolderName);
    // Nothing below the media folder may go: it is in use by the new library,
    // or what stays of the catalogue could not all be read.
    void KeepAllMedia();
    // A round of the update is over: what the rescue of this round found
    // (the titles that stay, the catalogue retired, all media kept) counts
    // no more; the next round finds it again.
    void ForgetRound();
    // A folder of the media folder (relative to it, ending in a backslash)
    // that the update pass moved files out of: it may be empty now. Noted in
    // this run only; a folder is noted after the folders that hold it.
    void NoteEmptiedFolder(const TString& relativeFolder);
    // The folders noted so, each once (as the file system compares names),
    // in the order noted: walked from the last, each comes before the
    // folders that hold it. Removing an empty folder deletes nothing, so
    // the rescue may remove these at once when they are empty.
    const TPtrGroup<TString>& EmptiedFolders() const { return emptied_; }

    // Whether the file at this path, relative to the media folder, may be
    // deleted: its path starts with the old folder of no title that stays,
    // and either nothing of the catalogue is left or its path starts with
    // the old folder of a title that took files and with none of a title
    // that took nothing, by whole components ("games\pin" is no folder of
    // "games\pinball\x"). Letter case and the two separators "\" and "/"
    // do not count. False for everything once a note could not be kept, and
    // after KeepAllMedia.
    bool MayDeleteMedia(const char* relativePath) const;

    // Whether titles were filed into the category folder of that name (as
    // the file system compares names: FolderNameKey, core/Names.h).
    bool WasFiledInto(const TString& categoryFolderName) const;
    // On an overlay install (the console folder is the library folder) the
    // earlier media folder is the library's category folder of the same name:
    // in use when titles were filed there, or when that cannot be told.
    bool IsMediaFolderInUse(bool overlay) const;
    // The default categories the trim removes: when at least one default
    // category was listed (fewer than seven names are left in `remaining`),
    // every remaining name whose folder no title was filed into is set in
    // `trimmed`. Nothing when a filed folder could not be noted.
    void ChooseTrimmedCategories(TMap& remaining, TMap& trimmed) const;

private:
    TRetirement(const TRetirement&) = delete;
    TRetirement& operator=(const TRetirement&) = delete;

    void Note(TMap& folders, const TString& movieDir);

    TMap taken_;                  // keys: old folders, lower case, backslashes
    TMap untouched_;              // likewise
    TMap staying_;                // likewise, this round
    TMap filedInto_;              // FolderNameKey of category folders filed into
    TMap emptiedKeys_;            // keys: emptied_, lower case
    TPtrGroup<TString> emptied_;  // as noted
    bool catalogueRetired_;       // this round
    bool keepAllMedia_;           // this round
    bool mediaNotesComplete_;     // false once a note was lost
    bool filedNotesComplete_;     // false once a filed folder could not be noted
};
