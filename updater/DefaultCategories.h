// The trim: removing the folders of the default categories that the earlier
// catalogue did not list (which ones: TRetirement::ChooseTrimmedCategories,
// core/Retirement.h).
#pragma once

#include <cstdio>

class TMap;
class TString;

// Removes the folder contentFolder + name of every name, in map order, each
// announced with "Removing default category: %s\n". Only folders are removed;
// the registry is not touched.
void RemoveDefaultCategories(std::FILE* log, const TString& contentFolder, TMap& names);
