#include "core/FolderContents.h"

#include "core/Files.h"

namespace {

bool KeepName(TPtrGroup<TString>& names, const char* name) {
    const int before = names.Count();
    names.Add(name);
    return names.Count() == before + 1 && names.At(before)->IsValid();
}

}  // namespace

bool ReadFolderContents(const char* folder, TFolderContents& contents) {
    char name[kPathBufferSize];
    for (int index = 0;; ++index) {
        const int flags = ListFolder(folder, index, name);
        if (flags == 0)
            return true;
        TPtrGroup<TString>& names =
            (flags & kEntryFolder) != 0 ? contents.folders : contents.others;
        if (!KeepName(names, name)) {
            ListFolder(nullptr, 0, nullptr);  // ends the abandoned search
            return false;
        }
    }
}
