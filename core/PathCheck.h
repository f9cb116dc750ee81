// Whether a relative path taken from outside input (a web address mapped to
// a file path) stays inside the folder it is appended to, whatever Windows
// makes of it.
#pragma once

class TString;

// False when the path is invalid or empty, holds a ":" (a drive, or a stream
// of a file), starts with "\" or "/" (rooted), or has a component (split at
// "\" and "/") made only of dots and spaces, such as "..", ". .", "...",
// ".. ": once Windows drops a component's trailing dots and spaces, such a
// name is the folder itself or its parent. True otherwise; empty components
// ("a\\b") and trailing separators are harmless.
bool IsContainedRelativePath(const TString& relative);

// True when the count bytes at start hold at least one dot and nothing but
// dots and spaces.
bool IsDotsOnlyName(const char* start, int count);
