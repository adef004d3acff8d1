#pragma once
// Plain records to JSON and back through their field tables: fields in declaration order, nested records as
// objects, lists as arrays, enumerations as integers, 64-bit integers exact, floats in their shortest form.
// Reading starts from the record's defaults; missing keys keep them, unknown keys are ignored, and a wrong
// value type or broken text throws JsonRecordError. A value no field can hold is mended when the reader
// asks for it (RecordMend), else refused.
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/Json.h"
#include "engine/core/Reflection.h"

namespace engine {

class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Hears of each stored value no field can hold (a number beyond the float range): the key, and what was
// stored and what is used instead (the record's default).
using RecordMend = std::function<void(const std::string& key, const std::string& what)>;

namespace detail {
std::string DumpJson(const Json& j, bool pretty);
// The record's text; a number JSON cannot hold (infinity, not-a-number) throws JsonRecordError naming its
// key, so the writer never makes a file its own reader would refuse.
std::string DumpRecord(const Json& j, bool pretty);
Json ParseJson(std::string_view text);  // throws JsonRecordError
}  // namespace detail

template <class T>
Json RecordToJsonValue(const T& record) {
    Json out;
    detail::WriteRecord(TypeOf<T>(), &record, out);
    return out;
}

template <class T>
std::string RecordToJson(const T& record, bool pretty) {
    return detail::DumpRecord(RecordToJsonValue(record), pretty);
}

// Without a mend, a value no field can hold makes the record unreadable.
template <class T>
void RecordFromJsonValue(const Json& value, T& record, const RecordMend& mend = {}) {
    LoadContext ctx;
    ctx.unknownKeysAreErrors = false;
    if (mend) ctx.mend = [&mend](const LoadContext& at, const std::string& what) { mend(at.key, what); };
    try {
        detail::ReadRecord(TypeOf<T>(), &record, value, ctx);
    } catch (const ContentError& e) {
        throw JsonRecordError(e.what());
    }
}

// Reads into the given record, which should be freshly constructed (its defaults stand for missing keys).
template <class T>
void RecordFromJson(std::string_view text, T& record, const RecordMend& mend = {}) {
    RecordFromJsonValue(detail::ParseJson(text), record, mend);
}

}  // namespace engine
