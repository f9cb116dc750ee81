// One folder, one identity. A folder is known by what Windows resolves, not by
// how its path is spelled: "C:\OLDLIB~1\", "C:\Old Library Folder\.\",
// "C:\Old Library Folder\\", "c:\x\..\old library folder\" and the plain path
// are one folder, and so is a folder reached through a junction, a directory
// link or another drive letter, which only the file system can tell: a
// marker file made in the folder is seen through the other path. Every
// decision of the form "is this the same folder" or "is this inside that
// folder" is made here, never by comparing the texts that the registry or the
// setup program gave.
#pragma once

class TString;

// Rules over resolved paths, platform-free. Letter case (A to Z) and one
// closing backslash do not count; nothing is resolved.
bool IsSamePathText(const char* a, const char* b);
// True when path is the folder or lies below it, by whole components:
// "C:\Lib2\x" is not inside "C:\Lib\".
bool IsPathTextInside(const char* path, const char* folder);

// Resolution through Windows (core/win32/FolderIdentity.cpp).

// The folder's path as Windows resolves it, ending in a backslash: the full
// path ("." and ".." taken away, doubled separators made single), with each
// component that exists in its long form (an 8.3 short form expanded). False,
// with resolved unchanged, when the path (given a closing backslash) is no
// safe full folder path (IsSafeFullFolderPath, core/PathCheck.h) before or
// after resolving, or when its resolved form does not fit kPathBufferSize.
bool ResolveFolderPath(const char* path, TString& resolved);
// The same into a buffer of kPathBufferSize bytes, with no allocation.
bool ResolveFolderPathInto(const char* path, char* buffer);

// What Windows tells of two paths: one folder (or file), two, or nothing
// certain (one exists but could not be opened: access denied, a share or
// drive that does not answer). Where the answer is not known, the safe side
// holds: nothing is deleted because it might be somewhere else too.
enum class TIdentity { Different, Same, Unknown };

// Whether both paths name one folder. Their resolved paths first; where these
// differ, a marker file made in one folder and looked for through the other
// (a folder reached through a junction, a directory link, a substituted or
// mapped drive); the system removes it again. A path that names nothing is a
// different folder; folders of which neither can be written are Unknown. Paths that cannot
// be resolved are one folder when their texts are one, ignoring letter case,
// and Unknown otherwise.
TIdentity CompareFolders(const char* a, const char* b);
// CompareFolders is Same.
bool IsSameFolder(const char* a, const char* b);
// CompareFolders is not Different: one folder, or perhaps one.
bool MayBeSameFolder(const char* a, const char* b);

// Whether path (a file or a folder) is the folder or lies inside it: by the
// resolved paths and whole components, or, where the folder exists, when the
// path or one of the folders above it is the folder by CompareFolders'
// marker (inside through a link). Different when the folder does not exist;
// Unknown when either path cannot be resolved.
TIdentity CompareInside(const char* path, const char* folder);
// CompareInside is Same.
bool IsInsideFolder(const char* path, const char* folder);

// Whether both paths name one existing file: the same full path in its long
// form, or one name in two folders that CompareFolders finds are one.
// Different when either does not exist, or the names differ (two names of one
// file, a hard link, are two: deleting one keeps the file).
TIdentity CompareFiles(const char* a, const char* b);
// CompareFiles is Same.
bool IsSameFile(const char* a, const char* b);
