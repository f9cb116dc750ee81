// A setup parameter block with its variable tables, built the way the setup
// program lays them out: fixed-width name and value slots.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "ludobox/LbInstaller.h"

class SetupBlock {
public:
    SetupBlock(unsigned nameWidth, unsigned valueWidth);
    // Adds a variable; the name is stored as given (pass "%MAINDIR%" for MAINDIR).
    void AddVariable(const std::string& tableName, const std::string& value);
    void SetRunFlag(unsigned runFlag) { runFlag_ = runFlag; }
    void SetWindow(HWND__* window) { window_ = window; }
    // The block; valid until this object changes or is destroyed.
    SetupParams* Params();

private:
    unsigned nameWidth_;
    unsigned valueWidth_;
    unsigned runFlag_ = 1;
    HWND__* window_ = nullptr;
    std::vector<std::pair<std::string, std::string>> variables_;
    std::vector<char> names_;
    std::vector<char> values_;
    SetupParams params_{};
};
