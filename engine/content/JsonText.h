#pragma once
// The one way JSON text is parsed here: content, input scripts, service settings, the progress record, the
// cloud copy of the record and the preference store all read through ParseJsonText.
#include <string_view>

#include "engine/core/FieldCodec.h"
#include "engine/core/Json.h"

namespace engine::content {

// Deeper nesting is refused before the parse: the JSON library's copies, comparisons and writers recurse, as
// do the scene builder and the record reader, so a deep enough file would overflow the stack. Shipped content
// nests about 15 levels.
constexpr int kMaxJsonDepth = 256;

// Parses JSON text; a UTF-8 byte order mark is skipped. Every failure is one ContentError starting with
// "<name>: " (nothing when name is empty): "broken JSON: <the library's message>" for any error of the JSON
// library (syntax, bad UTF-8, a number beyond a double), or "nested deeper than 256 levels (line L, column C)".
Json ParseJsonText(std::string_view text, std::string_view name);

}  // namespace engine::content
