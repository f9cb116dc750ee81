// The two small registry readers of the content updater.
#pragma once

#include "core/RegKey.h"
#include "core/String.h"

// The default value of the existing subkey `name` of `key`; the empty text
// when the subkey or its value is missing. Nothing is created.
TString ReadSubKeyValue(const TRegKey& key, const TString& name);

// The console folder of the earlier version: the default value of
// "Software\Tessarine\Vantor" \ "location" \ "Console". True when the key
// "Console" exists (whether or not it holds a value); false, with `folder`
// left as it was, when it does not. Nothing is created below the Vantor key.
bool ReadConsoleFolder(TString& folder);
