/*
 * Turns floating-point numbers into text in two ways: ToStringFast builds a string by cutting the
 * number's shortest decimal text, while the Fill overloads write rounded digits into the caller's
 * array. Both Fill forms go through FillReal, which deals with NaN, infinities, sign and range
 * first, then splits off the whole part, scales and rounds the fraction, and leaves the digits to
 * FillWholeAndDecimals. The index is handed from step to step and comes back as the position after
 * the text. The only state kept here is a table of fraction texts, built on first use.
 */
#include "packages/core/FloatExtension.h"

#include <array>
#include <charconv>
#include <cmath>
#include <stdexcept>

#include "packages/core/IntExtension.h"
#include "packages/core/LibrarySupport.h"

namespace zorv {

namespace {

constexpr double kMaxWhole = 2147483647.0;

// A position outside the array is the index error; characters written before the failing one stay
// in the array.
void Put(std::span<char16_t> table, long long position, char16_t c) {
    if (position < 0 || position >= static_cast<long long>(table.size()))
        detail::ThrowIndex(position, static_cast<long long>(table.size()));
    table[static_cast<size_t>(position)] = c;
}

int PutText(const char* text, std::span<char16_t> table, int index) {
    for (; *text; ++text) Put(table, index++, static_cast<char16_t>(*text));
    return index;
}

// Nearest integer, ties to even; x is finite and not negative.
int64_t RoundHalfEven(double x) {
    double f = std::floor(x);
    const double d = x - f;
    if (d > 0.5 || (d == 0.5 && std::fmod(f, 2.0) != 0.0)) f += 1.0;
    return static_cast<int64_t>(f);
}

// The whole part, then '.' and the decimals down to the last non-zero one (none when they are all zero).
int FillWholeAndDecimals(int64_t whole, int64_t decimals, int digits, std::span<char16_t> table, int index) {
    // p is the position after the whole part, where the point goes, so decimal k belongs at p + k.
    const int p = detail::FillDecimal(whole, table, index);
    int last = 0;  // how many decimals are written
    int64_t t = decimals;
    // Runs from the last decimal to the first, because t % 10 yields the lowest digit. For 1.250,
    // k = 3 is skipped as a trailing zero, 5 goes to p + 2, 2 to p + 1, and the result is p + 3.
    for (int k = digits; k >= 1; --k) {
        const int d = static_cast<int>(t % 10);
        t /= 10;
        if (last == 0 && d != 0) last = k;
        if (last != 0) Put(table, static_cast<long long>(p) + k, static_cast<char16_t>(u'0' + d));
    }
    if (last == 0) return p;
    Put(table, p, u'.');
    return p + last + 1;
}

// Up to `digits` decimals, computed in the precision of T.
template <class T>
int FillReal(T number, int digits, std::span<char16_t> table, int index) {
    if (std::isnan(number)) return PutText("NaN", table, index);
    if (std::isinf(number)) return PutText(number < 0 ? "-Infinity" : "Infinity", table, index);
    if (number < 0) {
        Put(table, index++, u'-');
        number = -number;
    }
    // Must come before the cast below, which is undefined for a value too large for int64_t. No
    // decimals are written in this case.
    if (static_cast<double>(number) >= kMaxWhole + 1.0) return detail::FillDecimal(static_cast<int64_t>(kMaxWhole), table, index);
    const int64_t whole = static_cast<int64_t>(number);  // truncation
    if (digits <= 0) return detail::FillDecimal(whole, table, index);
    int64_t multiplier = 1;
    for (int k = 0; k < digits; ++k) multiplier *= 10;
    // For 0.0625 and three digits this is 62.5, which rounds to the even 62 and is written as
    // 0.062.
    const T fraction = (number - static_cast<T>(whole)) * static_cast<T>(multiplier);
    int64_t decimals = RoundHalfEven(static_cast<double>(fraction));
    int64_t w = whole;
    if (decimals >= multiplier) {  // the fraction rounded up to a whole unit: carry
        decimals -= multiplier;
        ++w;
    }
    return FillWholeAndDecimals(w, decimals, digits, table, index);
}

// Zeros of a power of ten at or above 1, or -1.
int PowerOfTen(double precision) {
    // The comparison is exact: 100 gives 2, while 50, 0.1 and NaN give -1.
    double p = 1;
    for (int k = 0; k <= 30; ++k, p *= 10)
        if (precision == p) return k;
    return -1;
}

}  // namespace

const std::string& FloatExtension::Cached(int number) {
    static const std::array<std::string, 1000> decimalCache = [] {
        std::array<std::string, 1000> cache;
        for (int i = 0; i < 1000; ++i) cache[static_cast<size_t>(i)] = "." + std::to_string(i);
        return cache;
    }();
    // A negative number becomes a huge size_t, so at() throws std::out_of_range for it just as for
    // 1000 and above.
    return decimalCache.at(static_cast<size_t>(number));
}

std::string FloatExtension::ToDecimalStringFast(int number) {
    if (number >= 0 && number < 1000) return Cached(number);
    return "." + IntExtension::ToStringFast(number);
}

std::string FloatExtension::ToStringFast(float number, double precision) {
    const int digits = PowerOfTen(precision);
    if (digits < 0) throw std::invalid_argument("ToStringFast takes a precision of 1, 10, 100, ...");
    if (std::isnan(number)) return "NaN";
    if (std::isinf(number)) return number < 0 ? "-Infinity" : "Infinity";
    // The float's shortest decimal text in plain digits: what the float reads as, not its binary expansion.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(number), std::chars_format::fixed);
    const std::string plain(buffer, result.ptr);
    const size_t point = plain.find('.');
    const std::string whole = plain.substr(0, point);
    std::string fraction = point == std::string::npos ? "" : plain.substr(point + 1);
    fraction.resize(static_cast<size_t>(digits), '0');  // cut, or pad to the precision

    std::string text = number < 0 ? "-" : "";
    // Up to three digits means at most 999, which the cache covers; a longer whole part can exceed
    // int, so it stays text.
    text += whole.size() <= 3 ? IntExtension::Cached(std::stoi(whole)) : whole;
    if (fraction.find_first_not_of('0') == std::string::npos) return text + ".0";
    // std::stoi drops leading zeros and would turn "05" into ".5", so such a fraction is appended
    // as text below. So is one of more than three digits, which could exceed int.
    if (fraction[0] != '0' && digits <= 3) return text + ToDecimalStringFast(std::stoi(fraction));
    return text + "." + fraction;
}

int FloatExtension::Fill(float number, std::span<char16_t> table, int index) { return FillReal<float>(number, 3, table, index); }

int FloatExtension::Fill(double number, std::span<char16_t> table, int index, int precision) {
    // The limit also keeps the power of ten in FillReal well inside int64_t.
    if (precision > 9) throw std::invalid_argument("Fill takes at most 9 decimals.");
    return FillReal<double>(number, precision, table, index);
}

}  // namespace zorv
