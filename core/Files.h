// The file-system layer: thin layers over the C run-time's file functions and
// three Win32 calls, with the platform's own rules (a rename never replaces,
// a read-only file cannot be removed, a non-empty folder cannot be removed).
// Paths are 8-bit Windows paths; buffers are kPathBufferSize bytes.
#pragma once

#include <cstdio>

class TString;

const int kPathBufferSize = 260;

// Entry flags of ListFolder.
const int kEntryExists = 1;
const int kEntryHidden = 2;
const int kEntryFolder = 4;

// Single files and folders.
bool RemoveFile(const char* path);
bool RenameFile(const char* from, const char* to);
bool MakeFolder(const char* path);
bool RemoveEmptyFolder(const char* path);
bool SetReadOnly(const char* path, bool readOnly);
bool PathExists(const char* path, bool& isFolder);
bool PathExists(const char* path);
long FileSize(const char* path);
// Opens a text file for writing (text mode: line feeds are stored as CR LF),
// replacing what it held; null on failure. Every text file is written this way.
std::FILE* OpenTextForWrite(const char* path);

// Path texts. Buffers hold kPathBufferSize bytes; false when the result does not fit.
bool AppendBackslash(char* buffer, const char* path);
bool StripBackslash(char* buffer, const char* path);
TString ParentFolder(const char* path);

// Folders.
bool MakePath(const char* path);
bool MakeParentFolders(const char* path);
int ListFolder(const char* folder, int index, char* name);
bool MoveFolder(const char* sourceParent, const char* sourceName, const char* targetParent,
                const char* targetName);
bool DeleteFolder(const char* parent, const char* name);
long FolderSize(const char* folder);

// Whole files: a heap text released with delete[], null on failure.
char* ReadWholeFile(const char* path, int& length);
