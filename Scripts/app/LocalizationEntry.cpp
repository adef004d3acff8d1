/*
 * Looks up the entry's text; a null TableGuid becomes an empty string.
 */
#include "Scripts/app/LocalizationEntry.h"

#include "engine/Localization.h"

std::string LocalizationEntry::GetLocalizedString() const {
    return engine::Localization::GetLocalizedString(TableGuid ? TableGuid : "", EntryId);
}
