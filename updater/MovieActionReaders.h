// The small registry reader of the content updater.
#pragma once

#include "core/RegKey.h"
#include "core/String.h"

// The default value of the existing subkey `name` of `key`; the empty text
// when the subkey or its value is missing. Nothing is created.
TString ReadSubKeyValue(const TRegKey& key, const TString& name);
// The same, and `found` tells whether the subkey was there.
TString ReadSubKeyValue(const TRegKey& key, const TString& name, bool& found);

// A path below a key made of the key name `keyName`, a backslash and a name
// of `longestBelow` characters fits the registry's 255 characters.
bool KeyPathFits(const TString& keyName, int longestBelow);

// The existing key `below` of the subkey `name` of `key`, opened by its path
// with one call where the path fits, else in two steps.
TRegKey OpenKeyBelow(const TRegKey& key, const TString& name, const TString& below);

// The recorded position of a title: the decimal text read as by atoi, held
// to the 32-bit range.
int ParsePosition(const TString& text);
// The position recorded for the title of that key name among the titles of
// moviesKey: its subkey "position", opened by its path without opening the
// title key on its own, unless the title key's name leaves no room for it.
int ReadTitlePosition(const TRegKey& moviesKey, const TString& titleKeyName);
// The same, and `found` tells whether the title has a "position" key.
int ReadTitlePosition(const TRegKey& moviesKey, const TString& titleKeyName, bool& found);
