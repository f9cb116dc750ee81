// The title's parameter list as the player writes it: NUL-terminated texts
// alternating name and value, ended by an empty name. The walks never read
// past the end of the buffer: a list that fills it without its final empty
// name ends there, and a name whose value would lie beyond the end is no pair.
// The buffer's last byte must be a NUL.
#pragma once

class TString;

// Number of pairs before the empty name or the end of the buffer.
int CountPairs(const char* list, int size);

// Sets name and value to pair number `number` (from 0) and returns true; when
// the list has fewer pairs, empties both and returns false.
bool GetPair(const char* list, int size, int number, TString& name, TString& value);

// The line ends of a parameter value as they are written: every carriage
// return becomes a line feed, then every two line feeds in a row (left to
// right, not overlapping) become carriage return and line feed.
TString ParameterLineEnds(const TString& value);
