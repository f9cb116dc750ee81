#include "hosts/setup/SetupBlock.h"

#include <cstring>

SetupBlock::SetupBlock(unsigned nameWidth, unsigned valueWidth)
    : nameWidth_(nameWidth), valueWidth_(valueWidth) {}

void SetupBlock::AddVariable(const std::string& tableName, const std::string& value) {
    variables_.emplace_back(tableName, value);
}

namespace {

// Lays the texts out in slots of `width` bytes; a text longer than its slot
// runs on into the next one, as it would in the setup program's tables.
std::vector<char> LayOut(const std::vector<std::string>& texts, unsigned width) {
    std::size_t size = texts.size() * width;
    for (const std::string& text : texts) {
        size += text.size() + 1;
    }
    std::vector<char> table(size, '\0');
    for (std::size_t i = 0; i < texts.size(); ++i) {
        std::memcpy(&table[i * width], texts[i].c_str(), texts[i].size() + 1);
    }
    return table;
}

}  // namespace

SetupParams* SetupBlock::Params() {
    std::vector<std::string> names;
    std::vector<std::string> values;
    for (const auto& variable : variables_) {
        names.push_back(variable.first);
        values.push_back(variable.second);
    }
    names_ = LayOut(names, nameWidth_);
    values_ = LayOut(values, valueWidth_);
    params_ = SetupParams{};
    params_.setupWindow = window_;
    params_.nameWidth = nameWidth_;
    params_.valueWidth = valueWidth_;
    params_.variableCount = static_cast<unsigned int>(variables_.size());
    params_.nameTable = names_.data();
    params_.valueTable = values_.data();
    params_.runFlag = runFlag_;
    return &params_;
}
