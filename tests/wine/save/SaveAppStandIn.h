// The stand-in save application (hosts/saveapp_standin), built next to the
// test programs. Copied into a library folder as SaveApp.exe, it records the
// command line it was started with in SaveAppCommandLine.txt next to itself.
#pragma once

#include <string>

// Copies the stand-in to the path; false when it cannot.
bool InstallSaveAppStandIn(const std::string& path);

// The text of the file once it exists, waiting for it as long as a started
// program may take to write it under Wine; empty when it never appears.
std::string WaitForFileText(const std::string& path);
