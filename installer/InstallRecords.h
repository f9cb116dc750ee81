// The two install records: the library folder and the installed version.
#pragma once

void RecordInstall(const char* folder, const char* version);
void ForgetInstall();
