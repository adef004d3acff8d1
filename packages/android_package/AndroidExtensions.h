#pragma once
// Small helpers of the Android package.
#include <string>

namespace zorv {

class AndroidExtensions {
public:
    // "1.2.3.45" -> "1.2.3": everything before the last point; an id without a point gives "".
    static std::string GetVersionNumberFromBuildID(const std::string& id);
};

}  // namespace zorv
