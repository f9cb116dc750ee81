// Whether a relative path taken from outside input (a web address mapped to
// a file path) stays inside the folder it is appended to, whatever Windows
// makes of it. The folder's path ends in a backslash and the relative path is
// appended to it as it is.
#pragma once

class TString;

// False when the path is invalid, empty or made only of separators, holds a ":" (a drive, or a
// stream of a file), starts with two separators ("\" or "/", a network path when read alone), or
// has a component (split at "\" and "/") that is made only of dots and spaces, such as "..", ". .",
// "...", ".. " (once Windows drops a component's trailing dots and spaces, such a name is the
// folder itself or its parent), or that is a device name (core/ReservedNames.h). True otherwise:
// empty components ("a\\b"), one leading separator ("\d.gif", which names "d.gif" in the folder
// once appended) and trailing separators are harmless.
bool IsContainedRelativePath(const TString& relative);

// True when the count bytes at start hold at least one dot and nothing but
// dots and spaces.
bool IsDotsOnlyName(const char* start, int count);

// Whether a folder path given from outside (the install folder) names one
// folder wherever it is read from: a full path, "X:\" (a drive letter, a
// colon and a backslash) or "\\server\share\" (a network share, server and
// share not empty), with no further ":" and no component (split at "\")
// that is a device name. A relative path ("lib"), a drive-relative one
// ("C:lib"), one rooted on the current drive ("\lib") and the device
// namespaces ("\\.\", "\\?\") are refused, as is a null path.
bool IsSafeFullFolderPath(const char* path);
