#pragma once
// Plain records to JSON and back through their field tables: fields in declaration order, nested records as
// objects, lists as arrays, enumerations as integers, 64-bit integers exact, floats in their shortest form.
// Reading starts from the record's defaults; missing keys keep them, unknown keys are ignored, and a wrong
// value type or broken text throws JsonRecordError.
#include <string>
#include <string_view>

#include "engine/core/Reflection.h"

namespace engine {

class JsonRecordError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace detail {
std::string DumpJson(const Json& j, bool pretty);
Json ParseJson(std::string_view text);  // throws JsonRecordError
}  // namespace detail

template <class T>
Json RecordToJsonValue(const T& record) {
    return detail::WriteRecord(TypeOf<T>(), &record);
}

template <class T>
std::string RecordToJson(const T& record, bool pretty) {
    return detail::DumpJson(RecordToJsonValue(record), pretty);
}

template <class T>
void RecordFromJsonValue(const Json& value, T& record) {
    LoadContext ctx;
    ctx.unknownKeysAreErrors = false;
    try {
        detail::ReadRecord(TypeOf<T>(), &record, value, ctx);
    } catch (const ContentError& e) {
        throw JsonRecordError(e.what());
    }
}

// Reads into the given record, which should be freshly constructed (its defaults stand for missing keys).
template <class T>
void RecordFromJson(std::string_view text, T& record) {
    RecordFromJsonValue(detail::ParseJson(text), record);
}

}  // namespace engine
