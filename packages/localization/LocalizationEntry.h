#pragma once
// One key of a string table: the table collection's GUID and the key's id in its shared key data.
#include <cstdint>
#include <string>

namespace zorv {

class LocalizationEntry {
public:
    const char* TableGuid = "";
    int64_t EntryId = 0;

    constexpr LocalizationEntry() = default;
    constexpr LocalizationEntry(const char* tableGuid, int64_t entryId) : TableGuid(tableGuid), EntryId(entryId) {}

    // The text in the selected locale, with the project's fallback for a missing translation.
    std::string GetLocalizedString() const;
};

}  // namespace zorv
