/*
 * Shows the text in a modal error box, blocking until dismissed.
 */
#include "save/ErrorBox.h"

#include <windows.h>

#include "core/String.h"

void ShowError(const TString& text) {
    MessageBoxA(nullptr, text.CStr(), "", MB_OK | MB_ICONERROR);
}
