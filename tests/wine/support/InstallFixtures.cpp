/*
 * Writes test data through RegistrySandbox and dumps the sandbox as text. Seeding builds numbered
 * keys and puts the display names in their default values. The snapshot walks the tree depth
 * first, so a test can take one before and one after a run and compare the strings.
 */
#include "tests/wine/support/InstallFixtures.h"

const char kLibraryFolderKey[] = "Software\\Orvenna\\ludoboxdirectory";
const char kVersionKey[] = "Software\\Orvenna\\ludoboxversion";

namespace {

const char kCategoriesKey[] = "Software\\Tessarine\\LudoBox\\content\\categories";
const char kConsoleKey[] = "Software\\Tessarine\\Vantor\\location\\Console";

// Key names as the earlier version made them: short and unique per level.
std::string KeyName(const char* prefix, std::size_t index) {
    return prefix + std::to_string(index);
}

// A key's line comes before those of its subkeys. The root gets no line, and its children get no
// leading backslash.
void AppendSnapshot(const RegistrySandbox& sandbox, const std::string& path, std::string& out) {
    for (const std::string& name : sandbox.SubKeyNames(path)) {
        std::string child = path.empty() ? name : path + "\\" + name;
        std::string value;
        bool hasValue = sandbox.DefaultValue(child, value);
        out += child + (hasValue ? " = " + value : std::string(" (no value)")) + "\n";
        AppendSnapshot(sandbox, child, out);
    }
}

}  // namespace

void SeedContentRegistry(const RegistrySandbox& sandbox,
                         const std::vector<SeededCategory>& categories) {
    // Numbering continues from the categories already there, so a second call adds to the first:
    // after two categories the next key is category2.
    std::size_t existing = sandbox.SubKeyNames(kCategoriesKey).size();
    for (std::size_t c = 0; c < categories.size(); ++c) {
        std::string category =
            std::string(kCategoriesKey) + "\\" + KeyName("category", existing + c);
        sandbox.SetDefaultValue(category, categories[c].displayName);
        sandbox.MakeKey(category + "\\movies");
        for (std::size_t t = 0; t < categories[c].titles.size(); ++t) {
            sandbox.SetDefaultValue(category + "\\movies\\" + KeyName("title", t),
                                    categories[c].titles[t]);
        }
    }
}

void SeedConsoleFolder(const RegistrySandbox& sandbox, const std::string& folder) {
    sandbox.SetDefaultValue(kConsoleKey, folder);
}

std::string RegistrySnapshot(const RegistrySandbox& sandbox) {
    std::string out;
    AppendSnapshot(sandbox, "", out);
    return out;
}
