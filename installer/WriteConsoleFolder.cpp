/*
 * Reaches both records through the location key; a subkey that opens as closed is skipped, so
 * neither step depends on the other.
 */
#include "installer/WriteConsoleFolder.h"

#include "core/RegKey.h"
#include "core/Vocabulary.h"

namespace {

const char kContentRecordKey[] = "ludoboxcontent";
const char kConsoleKey[] = "Console";

}  // namespace

void WriteConsoleFolder(const char* folder) {
    const TRegKey location = OpenVantorKey().OpenSubKey(Word(Vocab::location));
    // The key object opened for this test is destroyed before the deletion runs.
    if (!location.OpenSubKey(kContentRecordKey).IsClosed())
        location.DeleteSubKey(kContentRecordKey);
    const TRegKey console = location.OpenSubKey(kConsoleKey);
    if (!console.IsClosed())
        console.WriteValue(folder);
}
