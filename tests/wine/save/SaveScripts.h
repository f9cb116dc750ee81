// Scripts and expectations shared by the save tests.
#pragma once

#include <string>
#include <vector>

#include "tests/wine/save/FakePlayer.h"

// A title with two savable movies and one that is not, savable resources on
// this server and another, one with a query, one the player refuses, one
// equal to the main URL, two parameters and a page address.
void ScriptStandardTitle(FakePlayer& player);

// The text of "<datesaved>" lines: today's local date, "%Y%m%d".
std::string TodayText();

// metadata.txt of the standard title as it lies on disk (CR LF line ends),
// with the given date.
std::string StandardMetadata(const std::string& date);

// The service calls of a successful save of the standard title whose media
// folder is the given one.
std::vector<std::string> StandardCalls(const std::string& mediaFolder);
