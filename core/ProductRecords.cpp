#include "core/ProductRecords.h"

#include "core/FolderIdentity.h"
#include "core/PathCheck.h"
#include "core/String.h"
#include "core/Vocabulary.h"

const char kPlayerKeyPath[] = "Software\\Tessarine\\Vantor 8";
const char kVendorKeyPath[] = "Software\\Tessarine";
const char kProductKeyName[] = "LudoBox";

namespace {

const char kLudoBoxKeyPath[] = "Software\\Tessarine\\LudoBox";
const char kVantorKeyPath[] = "Software\\Tessarine\\Vantor";
const char kOrvennaKeyPath[] = "Software\\Orvenna";
// The key that holds the console folder; its name is written with a capital.
const char kConsoleKeyName[] = "Console";
// The earlier library's record of its content, retired with the console record.
const char kContentRecordKeyName[] = "ludoboxcontent";

TRegKey OpenLocationKey() {
    return OpenVantorKey().OpenSubKey(Word(Vocab::location));
}

}  // namespace

TRegKey OpenLudoBoxKey() {
    return TRegKey(kLudoBoxKeyPath);
}

TRegKey OpenVantorKey() {
    return TRegKey(kVantorKeyPath);
}

TRegKey OpenOrvennaKey() {
    return TRegKey(kOrvennaKeyPath);
}

bool GetLibraryFolder(TString& folder) {
    const TRegKey record = OpenOrvennaKey().OpenSubKey(Word(Vocab::ludoboxdirectory));
    TString recorded;
    if (!record.ReadValue(recorded) || recorded.Length() == 0)
        return false;
    if (ResolveFolderPath(recorded.CStr(), folder))
        return true;
    // A full path too long to resolve is read as recorded: every path built
    // on it is too long as well, and fails as such.
    if (!IsSafeFullFolderPath(recorded.CStr()))
        return false;
    folder = recorded.CStr()[recorded.Length() - 1] == '\\' ? recorded : recorded + '\\';
    return true;
}

void SetLibraryFolder(const char* folder) {
    if (folder == nullptr)
        return;
    OpenOrvennaKey().CreateSubKey(Word(Vocab::ludoboxdirectory)).WriteValue(folder);
}

bool ReadConsoleFolder(TString& folder) {
    const TRegKey console = OpenLocationKey().OpenSubKey(kConsoleKeyName);
    if (console.IsClosed())
        return false;
    console.ReadValue(folder);
    return true;
}

void WriteConsoleFolder(const char* folder) {
    const TRegKey location = OpenLocationKey();
    if (!location.OpenSubKey(kContentRecordKeyName).IsClosed())
        location.DeleteSubKey(kContentRecordKeyName);
    const TRegKey console = location.OpenSubKey(kConsoleKeyName);
    if (!console.IsClosed())
        console.WriteValue(folder);
}
