// The date of a save as metadata.txt records it: the local date as "%Y%m%d".
#pragma once

#include <ctime>

class TString;

// Eight digits, for example "20001231"; the empty text when the fields do not format.
TString FormatSaveDate(const std::tm& date);

// Today's local date, formatted; the empty text when the clock cannot be read.
TString SaveDateText();
