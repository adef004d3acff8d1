/*
 * Orders two names in three steps: lower-cased code units over the length they share, then length,
 * then the exact units.
 */
#include "packages/codegenerator/CultureTextCompare.h"

#include <algorithm>
#include <string>

#include "packages/core/Utf16Text.h"

namespace zorv {

int CultureTextCompare(std::string_view a, std::string_view b) {
    const std::u16string ua = text::ToUtf16(a);
    const std::u16string ub = text::ToUtf16(b);
    const size_t n = std::min(ua.size(), ub.size());
    for (size_t i = 0; i < n; ++i) {
        const char16_t la = text::ToLowerInvariant(ua[i]);
        const char16_t lb = text::ToLowerInvariant(ub[i]);
        if (la != lb) return la < lb ? -1 : 1;
    }
    if (ua.size() != ub.size()) return ua.size() < ub.size() ? -1 : 1;
    // Only names of equal length that match once lower-cased get here: "ab" against "AB" gives 1,
    // because 'A' sorts below 'a'.
    const int ordinal = ua.compare(ub);
    return ordinal < 0 ? -1 : (ordinal > 0 ? 1 : 0);
}

}  // namespace zorv
