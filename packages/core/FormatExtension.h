#pragma once
// Numbers for display in the current culture: grouped thousands, coin amounts and currency. The text forms
// hand their text back as it is: number formats do not apply to text.
#include <string>
#include <string_view>

namespace zorv {

class FormatExtension {
public:
    // "{0:###,###}": groups of three, no leading zeros, a float rounded to a whole number; zero is empty.
    static std::string ToFormattedString(int i);
    static std::string ToFormattedString(float i);
    static std::string ToFormattedString(std::string_view i);

    // As ToFormattedString, but zero (0, 0.0, "0") is "0".
    static std::string ToCoinFormattedString(int i);
    static std::string ToCoinFormattedString(float i);
    static std::string ToCoinFormattedString(std::string_view i);

    // "{0:C2}": the culture's currency form with two decimals.
    static std::string ToCurrencyFormattedString(int i);
    static std::string ToCurrencyFormattedString(float i);
    static std::string ToCurrencyFormattedString(std::string_view i);

    // A float with `dec` decimals, an int zero-padded to `dec` digits, a text unchanged. A negative `dec` (or
    // more than 99) is the argument error.
    static std::string ToFixedDecimal(float value, int dec);
    static std::string ToFixedDecimal(int value, int dec);
    static std::string ToFixedDecimal(std::string_view value, int dec);
};

}  // namespace zorv
