// RegistrySandbox: for the life of the object, HKEY_CURRENT_USER of this
// process is a scratch key that starts empty; the real one is restored and the
// scratch key removed afterwards. Helpers read and write the sandbox with the
// platform's registry calls directly, never with the code under test. Paths
// are relative to the sandbox root, as they would be to HKEY_CURRENT_USER.
#pragma once

#include <string>
#include <vector>

struct HKEY__;

class RegistrySandbox {
public:
    RegistrySandbox();
    ~RegistrySandbox();
    RegistrySandbox(const RegistrySandbox&) = delete;
    RegistrySandbox& operator=(const RegistrySandbox&) = delete;

    // The scratch key's path below the real HKEY_CURRENT_USER, for a child
    // process that redirects its own HKEY_CURRENT_USER to it.
    static const char* KeyPath();

    bool KeyExists(const std::string& path) const;
    // Creates the key with its missing parents.
    void MakeKey(const std::string& path) const;
    // Writes the default value as REG_SZ, creating the key when missing.
    void SetDefaultValue(const std::string& path, const std::string& text) const;
    // The default value's text; false when the key or its default value is missing.
    bool DefaultValue(const std::string& path, std::string& text) const;
    // Names of the subkeys in the registry's own enumeration order.
    std::vector<std::string> SubKeyNames(const std::string& path) const;

private:
    HKEY__* root_;
};
