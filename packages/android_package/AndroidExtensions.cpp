/*
 * Cuts the last dot-separated part off a build id by splitting it into views and joining the
 * others again.
 */
#include "packages/android_package/AndroidExtensions.h"

#include <string_view>
#include <vector>

#include "packages/core/FastString.h"

namespace zorv {

std::string AndroidExtensions::GetVersionNumberFromBuildID(const std::string& id) {
    std::vector<std::string_view> parts;
    size_t from = 0;
    for (;;) {
        size_t dot = id.find('.', from);
        if (dot == std::string::npos) {
            // A trailing dot leaves from equal to the length, which substr accepts: "1.2." ends in
            // an empty part and gives "1.2".
            parts.push_back(std::string_view(id).substr(from));
            break;
        }
        parts.push_back(std::string_view(id).substr(from, dot - from));
        from = dot + 1;
    }
    zorv::FastString& text = zorv::FastString::Get();
    for (size_t i = 0; i + 1 < parts.size(); ++i) {
        if (i > 0) text.Append('.');
        text.Append(parts[i]);
    }
    return text.ToString();
}

}  // namespace zorv
