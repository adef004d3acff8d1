/*
 * Turns JSON values into text and text into JSON values for the record templates. Writing goes
 * through DumpRecord, which searches the value for numbers that JSON cannot express before handing
 * it to DumpJson; reading goes through ParseJson, which lets the shared parser do the work and
 * changes its error type.
 */
#include "engine/content/JsonRecord.h"

#include <cmath>

#include "engine/content/JsonText.h"
#include "engine/core/Json.h"

namespace engine::detail {

std::string DumpJson(const Json& j, bool pretty) {
    // The replace handler swaps invalid UTF-8 for U+FFFD where the library's default would throw.
    return pretty ? j.dump(4, ' ', false, Json::error_handler_t::replace)
                  : j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

namespace {
// The key of the first number that JSON text cannot hold ("" when all can).
bool FindNonFinite(const Json& j, std::string& key) {
    if (j.is_number_float()) return !std::isfinite(j.get<double>());
    if (j.is_object()) {
        for (auto it = j.begin(); it != j.end(); ++it)
            if (FindNonFinite(it.value(), key)) {
                // The path is built from the inside out as the recursion returns: infinity in
                // {"a":[1,inf]} gives "[1]", then "a[1]".
                key = key.empty() ? it.key() : it.key() + (key[0] == '[' ? "" : ".") + key;
                return true;
            }
    } else if (j.is_array()) {
        for (size_t i = 0; i < j.size(); ++i)
            if (FindNonFinite(j[i], key)) {
                key = "[" + std::to_string(i) + "]" + (key.empty() || key[0] == '[' ? "" : ".") + key;
                return true;
            }
    }
    return false;
}
}  // namespace

std::string DumpRecord(const Json& j, bool pretty) {
    std::string key;
    if (FindNonFinite(j, key))
        throw JsonRecordError("the record cannot store " + key + ": it is not a finite number; nothing written");
    return DumpJson(j, pretty);
}

Json ParseJson(std::string_view text) {
    try {
        return content::ParseJsonText(text, "");
    } catch (const ContentError& e) {
        throw JsonRecordError(e.what());
    }
}

}  // namespace engine::detail
