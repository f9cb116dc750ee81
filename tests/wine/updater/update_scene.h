// UpdateScene: a scratch registry and a scratch folder holding what the
// content update starts from: the new library folder recorded (its folder
// not yet made) and the earlier version's library (EarlierLibrary), whose
// console folder is "Console\" in the scratch folder.
#pragma once

#include <string>

#include "tests/wine/support/EarlierLibrary.h"
#include "tests/wine/support/RegistrySandbox.h"
#include "tests/wine/support/TempFolder.h"
#include "updater/UpdateContext.h"
#include "updater/UpdateJournal.h"

class UpdateScene {
public:
    UpdateScene();

    RegistrySandbox registry;
    TempFolder disk;
    EarlierLibrary earlier;

    // Writes the earlier library into the registry and the console folder.
    void WriteEarlier() const;

    // Full path of the library folder, ending in a backslash.
    std::string LibraryFolder() const { return disk.PathOf("Library\\"); }

    // Paths relative to the scratch folder, for the TempFolder helpers.
    static std::string Library(const std::string& relative) { return "Library\\" + relative; }
    static std::string Filed(const std::string& category, const std::string& relative) {
        return Library("content\\" + category + "\\" + relative);
    }
    static std::string Staged(const std::string& relative) {
        return Library("staging\\" + relative);
    }
    // The earlier version's media folder, below the console folder.
    static std::string OldMedia(const std::string& relative) {
        return "Console\\Content\\Zylmedia\\" + relative;
    }

    // Registry paths below HKEY_CURRENT_USER (the sandbox).
    static std::string CategoryPath(const std::string& categoryKey);
    static std::string TitlePath(const std::string& categoryKey, const std::string& titleKey);
};

// What the update's passes work with, as a run of the update settles it from
// the records (make it after UpdateScene::WriteEarlier): the run's folders and
// a journal that lives in memory only.
struct UpdateRun {
    UpdateRun() { ReadUpdateContext(context); }

    TUpdateContext context;
    TUpdateJournal journal;
};
