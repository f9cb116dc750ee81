// The featured titles: the library's own titles, known by their main URL. A
// migrated copy of one of them is not filed when its category already holds a
// title of the same folder name.
#pragma once

#include "core/String.h"

// The scheme and host name of the content web site, which serves row 4 of the
// table.
extern const char* const kContentSiteAddress;

// Number of rows of the featured-title table.
int FeaturedTitleCount();

// The main URL of row `index` (0-based); the empty text outside the table.
TString FeaturedTitleUrl(int index);

// True when `url` equals one row of the table, byte for byte.
bool IsFeaturedTitle(const TString& url);
