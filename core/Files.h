// The file-system layer: thin layers over the C run-time's file functions and
// a few Win32 calls, with the platform's own rules (a rename never replaces,
// a read-only file cannot be removed, a non-empty folder cannot be removed).
// Paths are 8-bit Windows paths; buffers are kPathBufferSize bytes.
#pragma once

#include <cstdio>

#include "core/FileFault.h"

class TString;
struct TFolderTree;

const int kPathBufferSize = 260;

// Entry flags of ListFolder.
const int kEntryExists = 1;
const int kEntryHidden = 2;
const int kEntryFolder = 4;

// Single files and folders.
bool RemoveFile(const char* path);
bool RenameFile(const char* from, const char* to);
// What one move of a file gave: moved; nothing to move (the source, or the
// folder of the target, is not there, or a name is one no file can have);
// something already at the target; or a failure of the disk or of access
// (disk full, sharing violation, access denied), which the caller must not
// take for a missing file.
enum class TMoveResult { Moved, NotThere, TargetExists, Failed };
// Moves a file or folder, as RenameFile does, and tells what stopped it. A
// file moved to another volume is copied beside its target under a name of
// its own (kPartialCopySuffix added), renamed into place once it is whole,
// and only then deleted at its source: a move cut short by a full disk or a
// kill never leaves part of a file under the target's name.
TMoveResult MoveFileChecked(const char* from, const char* to);
// Renames a folder, with everything in it, in one step of the file system;
// the target must not exist. False when the system refuses (the target
// exists, the two lie on different volumes, or another program holds a file
// in it open, which Windows refuses): then nothing has moved.
bool RenameFolder(const char* from, const char* to);
// Added to a target's name while a file is being copied to another volume.
extern const char* const kPartialCopySuffix;
// True when both paths name files of the same size holding the same bytes.
bool SameFileBytes(const char* a, const char* b);
// Replaces the file at `path` with the one at `replacement` in one step of
// the file system; false when that failed, and then `path` is as it was.
bool SwapInFile(const char* replacement, const char* path);
bool MakeFolder(const char* path);
// What one attempt to make a folder found: made; something already there;
// no parent folder to make it in; or another failure.
enum class TMakeFolderResult { Made, Exists, NoParent, Failed };
TMakeFolderResult TryMakeFolder(const char* path);
bool RemoveEmptyFolder(const char* path);
bool SetReadOnly(const char* path, bool readOnly);

// Looking at a path. What is there, and its size, come from the file system's
// attributes of the path (one closing backslash ignored, as the system looks
// names up; a volume's root keeps its own).
//
// Three answers: something is there (a file or a folder); nothing is there;
// or the system cannot tell. Nothing is there only when the system says "file
// not found" or "path not found" and the folder that would hold the path was
// read and does not hold it: Windows says "not found" as well for a path
// below a link whose target is gone, or on a drive that is gone, and those
// cannot tell. Every other failure cannot tell either: access denied, a drive
// not ready, a share or network that does not answer, a name no file can
// have, a path that does not fit a path buffer. Then LastFileFault (core/
// FileFault.h) says why.
enum class TLook { There, NotThere, CannotTell };
// What a look found at a path that is there.
struct TPathFacts {
    long long size = 0;  // of a file, in bytes (64 bits: files over 4 GB); 0 for a folder
    bool isFolder = false;
    bool isLink = false;  // a reparse point: a junction, a directory or symbolic link
    bool isReadOnly = false;
    bool isHidden = false;
};
TLook LookAt(const char* path, TPathFacts& facts);
TLook LookAt(const char* path);

// The two-answer forms, for callers to whom "cannot tell" and "not there"
// mean the same: true only when something is there (one look, without the
// check that "not there" needs).
bool PathExists(const char* path, bool& isFolder);
bool PathExists(const char* path);
// True when the path names a link to a folder (a junction or a directory
// link), not the folder it points at.
bool IsFolderLink(const char* path);
// True when a file (not a folder) is at the path; `size` is its size as the
// system tells it, or -1 when it tells none.
bool FileFound(const char* path, long long& size);
// The size of the file at the path in bytes; 0 when there is none.
long long FileSize(const char* path);
// Opens a text file for writing (text mode: line feeds are stored as CR LF),
// replacing what it held; null on failure. The log is written this way; a
// title's metadata.txt goes through a TTextFileWriter (core/TextFileWriter.h),
// which stores the same bytes.
std::FILE* OpenTextForWrite(const char* path);
// Opens a file for appending bytes as they are (binary mode), making it when
// missing; null on failure.
std::FILE* OpenForAppend(const char* path);
// Opens a new, empty file for appending bytes as they are (binary mode),
// replacing what it held; null on failure.
std::FILE* OpenNewForAppend(const char* path);
// Writes the text to the open file and hands it to the system at once, so that
// it outlives the process however that ends; false when that failed.
bool AppendAndFlush(std::FILE* file, const char* text);
// Has the system write what the open file holds to the disk itself, so that
// it outlives a power cut as well; false when that failed. Costs a disk
// write: call it where a lost tail could lose a file, and nowhere else.
bool CommitToDisk(std::FILE* file);
// Closes a file that this layer opened, handing the system what its stream
// still held; false when that failed.
bool CloseFile(std::FILE* file);
// Cuts the file back to its first length bytes; false when that failed.
bool TruncateFile(const char* path, long length);
// Writes the bytes as the whole file (binary mode), replacing what it held.
bool WriteWholeFile(const char* path, const char* bytes, int length);

// The bytes free for this process on the volume that holds the folder; false
// when the system does not tell.
bool FreeBytesOnVolume(const char* folder, long long& freeBytes);
// True when both folders lie on one volume, as far as the system tells: an
// answer it cannot give counts as the same volume.
bool OnSameVolume(const char* a, const char* b);

// Path texts. Buffers hold kPathBufferSize bytes; false when the result does not fit.
// Bounded formatting into a path buffer: false, with an empty buffer, when the
// result does not fit.
__attribute__((format(printf, 2, 3))) bool FormatPath(char* buffer, const char* format, ...);
bool AppendBackslash(char* buffer, const char* path);
bool StripBackslash(char* buffer, const char* path);
TString ParentFolder(const char* path);

// Folders.
bool MakePath(const char* path);
bool MakeParentFolders(const char* path);
int ListFolder(const char* folder, int index, char* name);
// The size of the file that ListFolder gave last, as its listing tells it;
// -1 when there is none.
long long ListedFileSize();
// Whether the entry that ListFolder gave last is a link to a folder elsewhere
// (a junction or a directory link: a folder with the reparse point
// attribute). Its listing would be that of the folder it points at.
bool ListedEntryIsLink();
// Whether the last search that ListFolder started found its folder: false for
// a path that names nothing, or a file, where a folder would list "." first.
bool ListedFolderFound();
bool MoveFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                const char* targetName);
// Finishes a MoveFolder that was stopped part-way: the target may hold part of
// the tree already, and the source may be gone. True when it is all moved.
bool FinishMoveFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                      const char* targetName);
// MoveFolder of a tree just measured with FolderSizeKeepingTree, which has
// listed it already; an incomplete listing is read again.
bool MoveListedFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                      const char* targetName, const TFolderTree& listed);
bool DeleteFolder(const char* parent, const char* name);
// The bytes of every file in the folder's tree, hidden ones included, in 64
// bits: a tree of files over 2 and 4 GB is counted whole.
long long FolderSize(const char* folder);
// FolderSize, keeping the listing of the whole tree in `tree`.
long long FolderSizeKeepingTree(const char* folder, TFolderTree& tree);

// Whole files: a heap text released with delete[], null on failure.
char* ReadWholeFile(const char* path, int& length);
// The same in binary mode: the bytes as stored, length the number read.
char* ReadWholeFileBytes(const char* path, int& length);
