// Child processes of a test: the programs built next to the test program,
// started with the platform's calls.
#pragma once

#include <windows.h>

#include <string>

// The full path of the program of that file name in this program's folder.
std::string ProgramBesideThisOne(const std::string& fileName);

// Starts the command line; false when it could not be started. Wine now and
// then fails to bring up a new process (the child's own code never ran then,
// so nothing was changed): such a start is tried again, and said so.
bool StartChild(std::string commandLine, PROCESS_INFORMATION& process);
