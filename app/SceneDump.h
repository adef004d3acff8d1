#pragma once
// The live scene as one JSON document: the headless stand-in for looking at the screen.
//
// {"frame": 600, "realTime": 10, "time": 10, "scene": "Main_Menu", "buildIndex": 5,
//  "objects": [{"path": "Canvas/Panel", "active": true, "activeInHierarchy": true, "position": [x, y, z],
//               "scene": 5, "components": [{"type": "Image", "enabled": true, "fields": {...}}, ...]}, ...]}
// Objects come depth-first from the roots of the loaded scenes and the persistent set ("scene": -1), in
// creation order. Fields are the ones each type describes, written as the content and the record write them;
// references are paths. A list longer than kDumpListLimit shows its first entries as {"count": n, "first":
// [...]}; a longer string than kDumpTextLimit is cut and says how long it was.
#include <string>

#include "engine/core/FieldCodec.h"

namespace engine {
class Runtime;
}

constexpr size_t kDumpListLimit = 16;
constexpr size_t kDumpTextLimit = 200;

engine::Json DumpScene(engine::Runtime& rt);
// Cuts long lists and strings, at every depth.
engine::Json ShortenForDump(const engine::Json& v);
