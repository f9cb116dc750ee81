// Which web addresses a save keeps: those whose file extension names a kind
// of file the library can play offline.
#pragma once

class TString;

// False for an address with a query ("?"), with no ".", with an extension
// (from the last "." to the end, letter case ignored) outside the table of
// savable extensions, or with a folder named "nosave" (any letter case)
// between two slashes or two backslashes.
bool IsSavableUrl(const TString& url);
