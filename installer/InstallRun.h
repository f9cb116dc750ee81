// The install run behind the export DoInstall: the install records, the title
// count, the progress window over the setup program's window and the content
// update behind it.
#pragma once

#include "ludobox/LbInstaller.h"

class TStatusWindow;

// The progress window of the running install; null at all other times.
extern TStatusWindow* currentStatusWindow;

// The number of titles in the content registry; a title filed under two
// categories counts twice.
int CountTitles();

// The progress callback handed to the content update: the text goes to
// currentStatusWindow when there is one.
void LUDOBOX_STDCALL ReportProgress(const char* text);

// DoInstall's work. Nothing at all happens for a null block, a run flag of 0,
// or an install folder ("MAINDIR") that is empty, does not fit its buffer
// with its closing backslash, or is not a full path free of device names
// (IsSafeFullFolderPath, core/PathCheck.h), nor while another process holds
// the folder's lock (TLibraryLock, installer/ExclusiveRun.h). Otherwise the
// folder, as Windows resolves it (ResolveFolderPath, core/FolderIdentity.h),
// and the version ("LBVERSION") are recorded, and `update` runs with
// ReportProgress behind a progress window of CountTitles() steps over the
// block's setup window; the folder's lock is held from before the records
// until `update` has returned, so that whatever runs the update again within
// the install stays under it. From the count on, the thread's messages are
// pumped every few file-system and registry calls (TPumpedRun,
// installer/win32/MessagePump.h).
void RunInstall(const SetupParams* block, LbUpdateLudoboxFunction update);
