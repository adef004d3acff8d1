#pragma once
// Floating-point numbers as text, fast: a cached fraction text and digit fills with up to three (or a given
// number of) decimals into a caller's array of 16-bit characters.
#include <span>
#include <string>

namespace zorv {

class FloatExtension {
public:
    // The whole part and `precision` (a power of ten: 10, 100, ...) worth of decimals, cut and not rounded,
    // from the float's own shortest decimal text (so 0.7 is "0.70", not the 0.69... of its double widening).
    // ".0" when those decimals are all zero; the sign follows the number. A precision that is not a power of
    // ten is the argument error.
    static std::string ToStringFast(float number, double precision = 100.0);
    // ".n" from the cache for 0 to 999.
    static std::string ToDecimalStringFast(int number);

    // Up to three decimals, rounded half to even in the argument's own precision, trailing zeros dropped (no
    // point when none is left). A fraction that rounds up to a whole unit carries: 1.9996 gives "2". NaN and
    // the infinities write "NaN", "Infinity" and "-Infinity"; whole parts past the int range write its largest
    // value. Returns the position after the text; a text that does not fit the array is the index error.
    static int Fill(float number, std::span<char16_t> table, int index = 0);
    // The same in double precision, with up to `precision` decimals (0 to 9; 0 or less: the whole part only;
    // more than 9 is the argument error).
    static int Fill(double number, std::span<char16_t> table, int index = 0, int precision = 3);

    static const std::string& Cached(int number);  // 0 to 999
};

}  // namespace zorv
