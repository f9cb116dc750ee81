/*
 * Turns the current time into the local calendar date as text.
 */
#include "save/SaveDate.h"

#include "core/String.h"

TString FormatSaveDate(const std::tm& date) {
    char text[32];
    // strftime returns 0 when the text does not fit, and the buffer's contents are then undefined.
    if (std::strftime(text, sizeof text, "%Y%m%d", &date) == 0)
        return TString();
    return TString(text);
}

TString SaveDateText() {
    const std::time_t now = std::time(nullptr);
    const std::tm* local = std::localtime(&now);
    if (local == nullptr)
        return TString();
    return FormatSaveDate(*local);
}
