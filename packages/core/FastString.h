#pragma once
// The library's one shared, reusable character builder. Its buffer stays allocated between uses and only
// grows, and numbers go into it as digits, so building a short text allocates nothing but the final string.
// Characters are 16-bit code units; text given as std::string is UTF-8 and is converted on the way in and
// out. Main thread only: take the string out with ToString before anything else calls Get or Format.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace zorv {

// 100-nanosecond ticks, the unit the clock texts count in.
using TimeSpan = std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>;

class FastString {
public:
    static constexpr uint8_t START_SIGN = 123;  // '{'
    static constexpr uint8_t END_SIGN = 125;    // '}'
    static constexpr int32_t INITIAL_CAPACITY = 16;

    FastString();
    FastString(const FastString&) = delete;
    FastString& operator=(const FastString&) = delete;

    // The shared builder, created on first use and kept for the run.
    static FastString& Instance();
    // The shared builder, emptied (its capacity stays).
    static FastString& Get();

    int32_t Length() const { return Length_; }
    int32_t Capacity() const { return capacity_; }
    // Valid in 0 .. Length() - 1.
    const char16_t* Buffer() const { return Buffer_.get(); }

    FastString& Clear();
    // Room for `length` more characters, with at least one spare position beyond it.
    void EnsureCapacity(int length);

    FastString& Append(char16_t c);
    FastString& Append(char c);  // one code unit: pass char16_t for characters beyond Latin-1
    FastString& Append(std::u16string_view str);
    FastString& Append(std::string_view str);  // UTF-8
    FastString& Append(const char* str);       // none: an error, nothing appended
    FastString& Append(int i);
    FastString& Append(bool i);
    FastString& Append(float f);   // up to three decimals
    FastString& Append(double f);  // up to three decimals
    FastString& Append(double f, int precision);

    FastString& AppendSecondAsTime(int totalSeconds);         // MM:SS
    FastString& AppendTickAsTime(int64_t tick);               // MM:SS
    FastString& AppendTickAsTimeHH_MM_SS(int64_t tick);       // HH:MM:SS
    FastString& AppendTickAsTimeHH_MM_SS(TimeSpan span);      // HH:MM:SS of the span's components
    FastString& AppendStringEscaped(std::string_view str);    // between double quotes, nothing escaped
    FastString& AppendNull();
    FastString& AppendJsonKey(std::string_view str, bool firstCharacterToLower = false);
    FastString& AppendLine(std::string_view str);
    FastString& Random(int length);  // characters '0' + 0..19

    // Every "{n}" placeholder (n = formatIndex, 0 to 9) becomes the value.
    FastString& ReplaceFormat(int formatIndex, int replacingNumber);
    FastString& ReplaceFormat(int formatIndex, std::string_view replacingString);
    FastString& ReplaceFormat(int formatIndex, std::u16string_view replacingString);

    // Format through the shared builder: placeholder 0 takes the first value, 1 the second, 2 the third.
    static std::string Format(std::string_view input, std::string_view p0);
    static std::string Format(std::string_view input, std::string_view p0, std::string_view p1);
    static std::string Format(std::string_view input, std::string_view p0, int p1);
    static std::string Format(std::string_view input, std::string_view p0, std::string_view p1, std::string_view p2);
    static std::string Format(std::string_view input, std::string_view p0, int p1, std::string_view p2);
    static std::string Format(std::string_view input, std::string_view p0, std::string_view p1, int p2);
    static std::string Format(std::string_view input, int p0);
    static std::string Format(std::string_view input, int p0, int p1);
    static std::string Format(std::string_view input, int p0, std::string_view p1);
    static std::string Format(std::string_view input, int p0, int p1, int p2);

    // The text built so far.
    std::string ToString() const;
    std::u16string ToU16String() const;

    // Write inside the buffer without moving Length; a write that does not fit is refused with an error.
    void INTERNAL_SetString(std::u16string_view str, int startPosition, int length);
    void INTERNAL_SetStringLowerFirstChar(std::u16string_view str, int startPosition, int length);

    // Tests: a fresh shared builder (capacity 16).
    static void ResetStatics();

private:
    void writeUnits(const char16_t* units, int count);  // reserves, writes, advances
    void replaceUnits(int formatIndex, const char16_t* repl, int r);

    int32_t capacity_ = INITIAL_CAPACITY;
    std::unique_ptr<char16_t[]> Buffer_;
    int32_t Length_ = 0;

    static std::unique_ptr<FastString>& instanceSlot();
};

}  // namespace zorv
