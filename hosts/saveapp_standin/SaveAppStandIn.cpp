// Stand-in for the library's save application. It writes the command line it
// was started with, byte for byte, to "SaveAppCommandLine.txt" next to its own
// program file, and ends. The file appears whole: it is written under another
// name first and then renamed, so a reader never sees half of it.
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

const char kRecordName[] = "SaveAppCommandLine.txt";
const char kPartialName[] = "SaveAppCommandLine.partial";

// The folder of this program, ending in a backslash; false when it cannot be read.
bool ProgramFolder(char (&folder)[MAX_PATH]) {
    const DWORD length = GetModuleFileNameA(nullptr, folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH)
        return false;
    char* lastBackslash = std::strrchr(folder, '\\');
    if (lastBackslash == nullptr)
        return false;
    lastBackslash[1] = '\0';
    return true;
}

bool WriteWhole(const char* path, const char* text) {
    FILE* file = std::fopen(path, "wb");
    if (file == nullptr)
        return false;
    const size_t length = std::strlen(text);
    const bool written = std::fwrite(text, 1, length, file) == length;
    return std::fclose(file) == 0 && written;
}

}  // namespace

int main() {
    char folder[MAX_PATH];
    if (!ProgramFolder(folder))
        return 1;
    char partial[2 * MAX_PATH];
    char record[2 * MAX_PATH];
    std::snprintf(partial, sizeof partial, "%s%s", folder, kPartialName);
    std::snprintf(record, sizeof record, "%s%s", folder, kRecordName);
    if (!WriteWhole(partial, GetCommandLineA()))
        return 1;
    return MoveFileExA(partial, record, MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
