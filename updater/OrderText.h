// The text of a category's order file: one line of title folder names
// separated by ", ". Read back, it is split at every comma and each piece is
// trimmed of blanks; empty pieces do not count.
#pragma once

#include "updater/TitleOrder.h"

// Ranks the names of the text that the order holds by their places in the
// text (1, 2, ... counting only those; a name given twice keeps the later
// place). True when the text is in line with the order: it names every title
// held, each once, and nothing else. A null text counts as an empty one.
bool ApplyOrderText(TTitleOrder& order, const char* text);

// The names in rank order separated by ", ", followed by `ending` (a line
// end, or nothing): a heap text released with delete[], null when there is
// no memory for it.
char* OrderLineText(const TTitleOrder& order, const char* ending = "");
