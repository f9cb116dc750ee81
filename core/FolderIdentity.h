// One folder, one identity. A folder is known by what Windows resolves, not by
// how its path is spelled: "C:\OLDLIB~1\", "C:\Old Library Folder\.\",
// "C:\Old Library Folder\\", "c:\x\..\old library folder\" and the plain path
// are one folder. Every decision of the form "is this the same folder" or "is
// this inside that folder" is made here, never by comparing the texts that
// the registry or the setup program gave.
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

// True when both paths name one folder: their resolved paths are the same,
// letter case ignored. Paths that cannot be resolved are compared as they
// are, ignoring letter case.
bool IsSameFolder(const char* a, const char* b);

// True when path (a file or a folder) is the folder or lies inside it, by the
// resolved paths and whole components.
bool IsInsideFolder(const char* path, const char* folder);

// True when both paths name one existing file: the same full path in its long
// form, letter case ignored. False when either does not exist.
bool IsSameFile(const char* a, const char* b);
