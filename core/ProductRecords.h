// The product's registry keys and the records kept in them, all below
// HKEY_CURRENT_USER: where each key lives, and how the two folder records
// are read and written. Platform-free: the registry calls are TRegKey's.
#pragma once

#include "core/RegKey.h"

class TString;

// The player's own key, which a TRegKey made without a path stands for.
extern const char kPlayerKeyPath[];
// The vendor's key, and the name of the earlier library's product key below
// it, which the rescue deletes with the content registry.
extern const char kVendorKeyPath[];
extern const char kProductKeyName[];

// The earlier library's product key (its content registry), the player
// family's key (the console folder record) and the library's owner key (the
// library folder record). Opened or made, like every TRegKey with a path.
TRegKey OpenLudoBoxKey();
TRegKey OpenVantorKey();
TRegKey OpenOrvennaKey();

// The library folder record: "ludoboxdirectory" under the Orvenna key.
// GetLibraryFolder reads it as Windows resolves it (ResolveFolderPath,
// core/FolderIdentity.h): a full path ending in a backslash, short forms
// expanded, no "." or "..". A record that is missing, empty, relative or
// names a device counts as missing: false, and folder is left as it was. A
// full path too long to resolve is read as recorded (with its closing
// backslash), so that what is built on it fails for its length.
bool GetLibraryFolder(TString& folder);
void SetLibraryFolder(const char* folder);

// The console folder record of the player family: the default value of
// Vantor's "location\Console". ReadConsoleFolder is true when the key "Console" exists (whether
// or not it holds a value); false, with `folder` left as it was, when it does
// not. Nothing is created below the Vantor key.
bool ReadConsoleFolder(TString& folder);
// Records the folder as the console folder when the key "Console" exists
// below "location" (neither key is created), after deleting the key
// "ludoboxcontent" below "location" with everything beneath it.
void WriteConsoleFolder(const char* folder);
