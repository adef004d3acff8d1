/*
 * Formats numbers for display by handing a format text and the value to CompositeFormat. The
 * grouped, coin and currency forms go through Current and so follow the culture set at the time of
 * the call, while the fixed-decimal forms use the invariant culture and read the same everywhere.
 * The text overloads skip formatting altogether.
 */
#include "packages/core/FormatExtension.h"

#include <stdexcept>

#include "packages/core/CompositeFormat.h"
#include "packages/core/Culture.h"

namespace zorv {

namespace {
std::string Current(std::string_view format, const FormatArg& value) {
    return CompositeFormat::Format(Culture::Current(), format, {value});
}
// Builds a format such as "F2" or "D5" from the kind letter and the number of places, after
// checking the range.
std::string Places(char kind, int dec) {
    if (dec < 0 || dec > 99) throw std::invalid_argument("ToFixedDecimal takes 0 to 99 places.");
    return std::string(1, kind) + std::to_string(dec);
}
}  // namespace

std::string FormatExtension::ToFormattedString(int i) { return Current("{0:###,###}", i); }
std::string FormatExtension::ToFormattedString(float i) { return Current("{0:###,###}", i); }
std::string FormatExtension::ToFormattedString(std::string_view i) { return std::string(i); }

// Zero is handled first because the grouping pattern writes nothing for it.
std::string FormatExtension::ToCoinFormattedString(int i) { return i == 0 ? "0" : ToFormattedString(i); }
std::string FormatExtension::ToCoinFormattedString(float i) { return i == 0 ? "0" : ToFormattedString(i); }
std::string FormatExtension::ToCoinFormattedString(std::string_view i) { return i == "0" ? "0" : ToFormattedString(i); }

std::string FormatExtension::ToCurrencyFormattedString(int i) { return Current("{0:C2}", i); }
std::string FormatExtension::ToCurrencyFormattedString(float i) { return Current("{0:C2}", i); }
std::string FormatExtension::ToCurrencyFormattedString(std::string_view i) { return std::string(i); }

std::string FormatExtension::ToFixedDecimal(float value, int dec) {
    return CompositeFormat::FormatValue(Culture::Invariant(), value, Places('F', dec));
}
std::string FormatExtension::ToFixedDecimal(int value, int dec) {
    return CompositeFormat::FormatValue(Culture::Invariant(), value, Places('D', dec));
}
// The second argument is ignored, so an out-of-range number of places raises no error here.
std::string FormatExtension::ToFixedDecimal(std::string_view value, int) { return std::string(value); }

}  // namespace zorv
