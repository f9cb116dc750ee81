// The save module's one dialog.
#pragma once

class TString;

// Shows the text in a modal message box with no owner window, an empty
// caption, the error icon and a single OK button; returns when it is closed.
void ShowError(const TString& text);
