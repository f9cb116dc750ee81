/*
 * Records the library folder at construction but writes the earlier library only on request, so a
 * test can fill it first.
 */
#include "tests/wine/updater/update_scene.h"

#include <gtest/gtest.h>

namespace {

const char kCategoriesPath[] = "Software\\Tessarine\\LudoBox\\content\\categories";

}  // namespace

// Members are built in declaration order, so `disk` exists before `earlier` asks it for a path.
UpdateScene::UpdateScene() : earlier(disk.PathOf("Console\\")) {
    if (!RecordLibraryFolder(LibraryFolder()))
        ADD_FAILURE() << "cannot record the library folder";
}

void UpdateScene::WriteEarlier() const {
    if (!earlier.Write())
        ADD_FAILURE() << "cannot write the earlier library";
}

std::string UpdateScene::CategoryPath(const std::string& categoryKey) {
    return std::string(kCategoriesPath) + "\\" + categoryKey;
}

std::string UpdateScene::TitlePath(const std::string& categoryKey, const std::string& titleKey) {
    return CategoryPath(categoryKey) + "\\movies\\" + titleKey;
}
