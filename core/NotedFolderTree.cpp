#include "core/NotedFolderTree.h"

#include <cstring>

#include "core/ReservedNames.h"
#include "core/String.h"

namespace {

// Characters Windows refuses in a name, or reads as a separator, a stream or
// a short form.
const char kUnplainCharacters[] = "<>:\"/\\|?*~";

int IndexOfName(const TPtrGroup<TString>& names, const char* name) {
    for (int i = 0; i < names.Count(); ++i) {
        if (CompareNoCase(names.At(i)->CStr(), name) == 0)
            return i;
    }
    return -1;
}

// The next name of a relative path, copied into `name`; `rest` moves past it
// and its backslash. False at the end of the path, or for a name that is
// not plain.
bool NextName(const char*& rest, TString& name, bool& last) {
    const char* end = std::strchr(rest, '\\');
    const int length =
        end != nullptr ? static_cast<int>(end - rest) : static_cast<int>(std::strlen(rest));
    if (!IsPlainName(rest, length))
        return false;
    name.Assign(rest, length);
    rest = end != nullptr ? end + 1 : rest + length;
    last = *rest == '\0';
    return name.IsValid();
}

// The subtree of the named folder, added when it is not noted yet; null when
// a file holds the name, or the note cannot be kept.
TFolderTree* Subfolder(TFolderTree& tree, const TString& name) {
    if (IndexOfName(tree.contents.others, name.CStr()) >= 0)
        return nullptr;
    const int index = IndexOfName(tree.contents.folders, name.CStr());
    if (index >= 0)
        return tree.subtrees.At(index);
    const int count = tree.contents.folders.Count();
    tree.contents.folders.Add(name.CStr());
    tree.subtrees.Add("");
    if (tree.contents.folders.Count() != count + 1 || tree.subtrees.Count() != count + 1)
        return nullptr;
    return tree.subtrees.At(count);
}

// The folder that holds the path's last name, every folder on the way noted;
// `name` is left holding that last name.
TFolderTree* FolderOfLastName(TFolderTree& tree, const char* relativePath, TString& name) {
    TFolderTree* folder = &tree;
    const char* rest = relativePath;
    bool last = false;
    while (folder != nullptr) {
        if (!NextName(rest, name, last))
            return nullptr;
        if (last)
            return folder;
        folder = Subfolder(*folder, name);
    }
    return nullptr;
}

long long CompleteFolder(TFolderTree& tree) {
    tree.complete = true;
    tree.contents.folderFound = true;
    tree.contents.othersAllSized = true;
    long long total = AddToFolderSize(0, tree.contents.othersListedBytes);
    for (int i = 0; i < tree.subtrees.Count(); ++i)
        total = AddToFolderSize(total, CompleteFolder(*tree.subtrees.At(i)));
    return total;
}

}  // namespace

bool IsPlainName(const char* name, int length) {
    if (name == nullptr || length <= 0)
        return false;
    for (int i = 0; i < length; ++i) {
        const unsigned char byte = static_cast<unsigned char>(name[i]);
        if (byte < 0x20 || byte > 0x7e || std::strchr(kUnplainCharacters, name[i]) != nullptr)
            return false;
    }
    const char lastCharacter = name[length - 1];
    return lastCharacter != '.' && lastCharacter != ' ' && !IsDeviceName(name, length);
}

bool NoteMadeFolder(TFolderTree& tree, const char* relativePath) {
    if (relativePath == nullptr)
        return false;
    TString path;
    // The closing backslash names no further folder.
    const int length = static_cast<int>(std::strlen(relativePath));
    path.Assign(relativePath, length > 0 && relativePath[length - 1] == '\\' ? length - 1 : length);
    TString name;
    TFolderTree* parent = path.IsValid() ? FolderOfLastName(tree, path.CStr(), name) : nullptr;
    return parent != nullptr && Subfolder(*parent, name) != nullptr;
}

bool NoteMovedFile(TFolderTree& tree, const char* relativePath, long long size) {
    if (relativePath == nullptr || size < 0)
        return false;
    TString name;
    TFolderTree* folder = FolderOfLastName(tree, relativePath, name);
    if (folder == nullptr || IndexOfName(folder->contents.folders, name.CStr()) >= 0 ||
        IndexOfName(folder->contents.others, name.CStr()) >= 0) {
        return false;
    }
    const int count = folder->contents.others.Count();
    folder->contents.others.Add(name.CStr());
    if (folder->contents.others.Count() != count + 1)
        return false;
    folder->contents.othersListedBytes += size;
    return true;
}

long long CompleteNotedTree(TFolderTree& tree) {
    return CompleteFolder(tree);
}
