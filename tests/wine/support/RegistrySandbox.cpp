/*
 * Redirects HKEY_CURRENT_USER of this process to a scratch key and gives tests direct reads and
 * writes below it. The constructor makes and installs the key, the destructor undoes this, and the
 * helpers in between go through root_, the open handle of the scratch key. Failures to set up or
 * write become gtest failures, while the reading helpers return false or an empty list.
 */
#include "tests/wine/support/RegistrySandbox.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "tests/wine/support/Cleanup.h"
#include "tests/wine/support/EarlierLibrary.h"

namespace {

// Under the real HKEY_CURRENT_USER.
const char kScratchPath[] = "Software\\LudoboxTests\\Sandbox";

// One name at a time: a path below the scratch key can be longer than the
// platform's ANSI calls take at once.
HKEY CreateKey(HKEY parent, const std::string& path) {
    return CreateRegistryPath(parent, path);
}

HKEY OpenKey(HKEY parent, const std::string& path) {
    return OpenRegistryPath(parent, path);
}

}  // namespace

const char* RegistrySandbox::KeyPath() {
    return kScratchPath;
}

RegistrySandbox::RegistrySandbox() : root_(nullptr) {
    // Clears what a run that never reached its destructor left behind. Deleting and creating come
    // before the redirection, while kScratchPath still resolves below the real HKEY_CURRENT_USER.
    DeleteRegistryTree(HKEY_CURRENT_USER, kScratchPath);
    root_ = CreateKey(HKEY_CURRENT_USER, kScratchPath);
    if (root_ == nullptr) {
        ADD_FAILURE() << "cannot make the scratch key";
        return;
    }
    if (RegOverridePredefKey(HKEY_CURRENT_USER, root_) != ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot redirect HKEY_CURRENT_USER";
    }
}

RegistrySandbox::~RegistrySandbox() {
    // The redirection must end first: otherwise the deletion below would look for kScratchPath
    // inside the sandbox and leave the real scratch key in place.
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    if (root_ != nullptr)
        RegCloseKey(root_);
    DeleteRegistryTree(HKEY_CURRENT_USER, kScratchPath);
}

bool RegistrySandbox::KeyExists(const std::string& path) const {
    HKEY key = OpenKey(root_, path);
    if (key == nullptr)
        return false;
    RegCloseKey(key);
    return true;
}

void RegistrySandbox::MakeKey(const std::string& path) const {
    HKEY key = CreateKey(root_, path);
    if (key == nullptr) {
        ADD_FAILURE() << "cannot make key " << path;
        return;
    }
    RegCloseKey(key);
}

void RegistrySandbox::SetDefaultValue(const std::string& path, const std::string& text) const {
    HKEY key = CreateKey(root_, path);
    if (key == nullptr) {
        ADD_FAILURE() << "cannot make key " << path;
        return;
    }
    // The size written includes the terminating null, as REG_SZ data should: "abc" is stored as 4
    // bytes.
    const BYTE* bytes = reinterpret_cast<const BYTE*>(text.c_str());
    if (RegSetValueExA(key, nullptr, 0, REG_SZ, bytes, static_cast<DWORD>(text.size() + 1)) !=
        ERROR_SUCCESS) {
        ADD_FAILURE() << "cannot write the value of " << path;
    }
    RegCloseKey(key);
}

bool RegistrySandbox::DefaultValue(const std::string& path, std::string& text) const {
    HKEY key = OpenKey(root_, path);
    if (key == nullptr)
        return false;
    DWORD size = 0;
    bool found = RegQueryValueExA(key, nullptr, nullptr, nullptr, nullptr, &size) == ERROR_SUCCESS;
    if (found) {
        // Stored data may lack its terminating null; the zeroed extra byte ends it, and assign
        // stops at the first null.
        std::vector<char> bytes(size + 1, '\0');
        found = RegQueryValueExA(key, nullptr, nullptr, nullptr,
                                 reinterpret_cast<BYTE*>(bytes.data()), &size) == ERROR_SUCCESS;
        if (found)
            text.assign(bytes.data());
    }
    RegCloseKey(key);
    return found;
}

// A missing key gives an empty list, just like a key without subkeys. RegEnumKeyExA overwrites
// size with the name's length, hence the reset in the loop step.
std::vector<std::string> RegistrySandbox::SubKeyNames(const std::string& path) const {
    std::vector<std::string> names;
    HKEY key = OpenKey(root_, path);
    if (key == nullptr)
        return names;
    char name[256];
    DWORD size = sizeof name;
    for (DWORD index = 0; RegEnumKeyExA(key, index, name, &size, nullptr, nullptr, nullptr,
                                        nullptr) == ERROR_SUCCESS;
         ++index, size = sizeof name) {
        names.push_back(name);
    }
    RegCloseKey(key);
    return names;
}
