#pragma once
// The number conventions of a culture, for the library's "current culture" members. Every other member
// formats in the invariant culture. The current culture is the invariant one until a test or the app sets it.
#include <string>

namespace zorv {

struct Culture {
    std::string groupSeparator = ",";
    std::string decimalSeparator = ".";
    std::string currencySymbol = "\xC2\xA4";  // the generic currency sign
    // Where the symbol ("$") and the number ("n") go, with any spacing or signs around them.
    std::string currencyPositivePattern = "$n";
    std::string currencyNegativePattern = "($n)";
    // Date and time texts (day and month names are English): dddd, dd, d, MMMM, MM, M, yyyy, HH, H, hh, h, mm, ss, tt.
    std::string longDatePattern = "dddd, dd MMMM yyyy";
    std::string longTimePattern = "HH:mm:ss";

    static const Culture& Invariant();
    static const Culture& Current();
    static void SetCurrent(const Culture& culture);
    // Tests: back to the invariant culture.
    static void ResetStatics();
};

}  // namespace zorv
