/*
 * Fetches the entry's text, replacing a null GUID because std::string cannot take one.
 */
#include "packages/localization/LocalizationEntry.h"

#include "engine/localization/Localization.h"

namespace zorv {

std::string LocalizationEntry::GetLocalizedString() const {
    return engine::Localization::GetLocalizedString(TableGuid ? TableGuid : "", EntryId);
}

}  // namespace zorv
