/*
 * Scans two parallel tables of fixed-width slots, where one index links a name to its value.
 * LookupVariable empties out before anything else, so each early return and a fruitless scan leave
 * the empty text; the first matching name ends the scan.
 */
#include "installer/SetupVariables.h"

#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <cstring>

namespace {

// The setup program counts its variables in 16 bits.
const std::uint32_t kMostVariables = 65536;

const char* VariableName(const SetupParams* block, std::uint32_t index) {
    return block->nameTable + static_cast<std::size_t>(index) * block->nameWidth;
}

const char* VariableValue(const SetupParams* block, std::uint32_t index) {
    return block->valueTable + static_cast<std::size_t>(index) * block->valueWidth;
}

// Copies value into out when it fits with its NUL; otherwise out is emptied.
void CopyValue(const char* value, char* out) {
    // strnlen reads no further than the buffer size, even when the value has no NUL. A length
    // equal to that size is refused too, as the NUL would not fit.
    std::size_t length = strnlen(value, LB_SETUP_VALUE_BUFFER_SIZE);
    if (length >= static_cast<std::size_t>(LB_SETUP_VALUE_BUFFER_SIZE)) {
        out[0] = '\0';
        return;
    }
    lstrcpyA(out, value);
}

}  // namespace

void LookupVariable(const SetupParams* block, const char* name, char* out) {
    out[0] = '\0';
    if (block == nullptr || block->nameTable == nullptr || block->valueTable == nullptr) {
        return;
    }
    char tableName[LB_SETUP_NAME_BUFFER_SIZE];
    // "MAINDIR" becomes "%MAINDIR%", the form the name table holds.
    int written = std::snprintf(tableName, sizeof tableName, "%%%s%%", name);
    if (written < 0 || written >= LB_SETUP_NAME_BUFFER_SIZE) {
        return;
    }
    std::uint32_t count = block->variableCount;
    if (count > kMostVariables) {
        count = kMostVariables;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        if (lstrcmpA(VariableName(block, i), tableName) == 0) {
            CopyValue(VariableValue(block, i), out);
            return;
        }
    }
}
