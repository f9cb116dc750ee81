// The small registry reader of the content updater.
#pragma once

#include "core/RegKey.h"
#include "core/String.h"

// The default value of the existing subkey `name` of `key`; the empty text
// when the subkey or its value is missing. Nothing is created.
TString ReadSubKeyValue(const TRegKey& key, const TString& name);
