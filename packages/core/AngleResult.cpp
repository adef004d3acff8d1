/*
 * Formats both angles as degrees / radians pairs in one line, printing the numbers even when
 * HasResult is false, so the flag must be read first.
 */
#include "packages/core/AngleResult.h"

#include "engine/core/NumberText.h"

namespace zorv {

std::string AngleResult::ToString() const {
    using engine::text::FloatToString;
    return "Has Result: " + engine::text::BoolToString(HasResult) + ", which lower component is: " +
           FloatToString(AngleLower) + " / " + FloatToString(AngleLowerRadian) +
           " , higher component is: " + FloatToString(AngleHigher) + " / " + FloatToString(AngleHigherRadian);
}

}  // namespace zorv
