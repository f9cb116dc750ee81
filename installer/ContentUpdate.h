// The content update with the rescue of the user's files at its end: what
// the export UpdateLudobox runs, and what DoInstall runs behind its progress
// window. Neither export's guard is here (installer/ExclusiveRun.h): the
// install, which holds the run already, calls it as it is.
#pragma once

#include "ludobox/LbInstaller.h"

class TTitlesLeft;

void LUDOBOX_STDCALL UpdateContent(LbProgressCallback callback);
// The same, handing the caller the titles that stay in the earlier catalogue
// when the run ends, with why (updater/TitlesLeft.h): empty when everything
// was carried over.
void UpdateContent(LbProgressCallback callback, TTitlesLeft& left);
