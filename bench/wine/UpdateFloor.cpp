#include "bench/wine/UpdateFloor.h"

#include <windows.h>

#include <direct.h>

#include <cstdio>
#include <vector>

namespace {

const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char* const kTitleItems[] = {"moviedir",  "piconfile", "sourceurl", "moviefile",
                                   "candelete", "datesaved", "pageurl",   "position"};

class Key {
public:
    Key(HKEY parent, const std::string& path) : key_(nullptr) {
        if (parent != nullptr)
            RegOpenKeyExA(parent, path.c_str(), 0, KEY_ALL_ACCESS, &key_);
    }
    ~Key() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;

    HKEY Handle() const { return key_; }

    std::string Value() const {
        char buffer[1024] = {};
        DWORD size = sizeof buffer - 1;
        if (key_ == nullptr ||
            RegQueryValueExA(key_, nullptr, nullptr, nullptr, reinterpret_cast<BYTE*>(buffer),
                             &size) != ERROR_SUCCESS) {
            return std::string();
        }
        return buffer;
    }

    std::string SubValue(const std::string& name) const { return Key(key_, name).Value(); }

    std::vector<std::string> SubKeys() const {
        std::vector<std::string> names;
        char name[32];
        DWORD size = sizeof name;
        for (DWORD index = 0;
             key_ != nullptr && RegEnumKeyExA(key_, index, name, &size, nullptr, nullptr, nullptr,
                                              nullptr) == ERROR_SUCCESS;
             ++index, size = sizeof name) {
            names.push_back(name);
        }
        return names;
    }

private:
    HKEY key_;
};

void MakeFolders(const std::string& folder) {
    for (size_t cut = folder.find('\\', 3); cut != std::string::npos;
         cut = folder.find('\\', cut + 1)) {
        _mkdir(folder.substr(0, cut).c_str());
    }
}

std::string RelativePath(const std::string& sourceUrl, const std::string& url) {
    const std::string base = sourceUrl.substr(0, sourceUrl.rfind('/') + 1);
    std::string rest = url.compare(0, base.size(), base) == 0 ? url.substr(base.size()) : url;
    for (char& c : rest) {
        if (c == '/')
            c = '\\';
    }
    return rest;
}

void MoveOneFile(const std::string& from, const std::string& to) {
    const size_t slash = to.rfind('\\');
    if (slash != std::string::npos)
        MakeFolders(to.substr(0, slash + 1));
    std::rename(from.c_str(), to.c_str());
}

void MoveTitle(const Key& title, const std::string& oldMedia, const std::string& media) {
    std::string items[sizeof kTitleItems / sizeof kTitleItems[0]];
    for (size_t i = 0; i < sizeof kTitleItems / sizeof kTitleItems[0]; ++i)
        items[i] = title.SubValue(kTitleItems[i]);
    const std::string oldFolder = oldMedia + items[0];
    const std::string& sourceUrl = items[2];
    MakeFolders(media);
    MoveOneFile(oldFolder + items[1], media + "__ludobox_picon__.bmp");
    MoveOneFile(oldFolder + RelativePath(sourceUrl, sourceUrl),
                media + RelativePath(sourceUrl, sourceUrl));
    const Key urlTable(title.Handle(), "urltable");
    for (const std::string& entry : urlTable.SubKeys()) {
        const std::string url = Key(urlTable.Handle(), entry).SubValue("from");
        MoveOneFile(oldFolder + RelativePath(sourceUrl, url), media + RelativePath(sourceUrl, url));
    }
    const Key parameters(title.Handle(), "parameters");
    for (const std::string& name : parameters.SubKeys())
        parameters.SubValue(name);
}

}  // namespace

int RunUpdateFloor(const std::string& consoleFolder, const std::string& libraryFolder) {
    const std::string oldMedia = consoleFolder + "Content\\Zylmedia\\";
    const std::string content = libraryFolder + "content\\";
    int titles = 0;
    const Key categories(HKEY_CURRENT_USER, kCategoriesKey);
    for (const std::string& categoryKey : categories.SubKeys()) {
        const Key category(categories.Handle(), categoryKey);
        const std::string categoryName = category.Value();
        const Key movies(category.Handle(), "movies");
        for (const std::string& titleKey : movies.SubKeys()) {
            const Key title(movies.Handle(), titleKey);
            const std::string media =
                content + categoryName + "\\" + title.Value() + "\\zylmedia\\";
            MoveTitle(title, oldMedia, media);
            ++titles;
        }
    }
    return titles;
}
