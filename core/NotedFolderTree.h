// A folder tree noted as it is made, standing for its listing. A folder that
// a run has just made holds what that run made in it and nothing else, so the
// run can tell its listing (core/FolderContents.h) and its size without
// reading them from the disk.
//
// Only plain names are noted: printable ASCII, none of the characters Windows
// refuses or reads as a separator or a stream, no "~" (which could be the
// short form of another name), no trailing dot or space (which Windows
// drops), and no device name. The disk keeps such a name exactly as given
// and tells two of them apart only by their letter case, which the notes
// compare as it does. A note that cannot be kept, or a name that is not
// plain, spoils the tree: it then stands for nothing, and the folder must be
// listed.
#pragma once

#include "core/FolderContents.h"

// Notes a folder made below the tree's root, and its parents: a path
// relative to the root, its names separated by backslashes, a closing
// backslash allowed ("zylmedia\data\"). False when that cannot be noted.
bool NoteMadeFolder(TFolderTree& tree, const char* relativePath);

// Notes a file of that size placed below the tree's root (in a folder noted
// already, or in the root); false when that cannot be noted.
bool NoteMovedFile(TFolderTree& tree, const char* relativePath, long long size);

// Whether the name is plain, as above.
bool IsPlainName(const char* name, int length);

// Marks the noted tree as a whole listing of its folder, and returns its size
// as FolderSize reports it (core/Files.h): the sum of its files' sizes.
long long CompleteNotedTree(TFolderTree& tree);
