/*
 * Writes a small set of JSON scenes to a temporary folder and hands out its path. Content() is the
 * way in: its first call makes the folder and fills it from the scene builders, and later calls
 * return the same path. The builders share one camera fragment and return complete JSON documents
 * as strings. Object names and layout numbers in them are what the tests look up and calculate
 * with, so a change here changes expected values there.
 */
#pragma once
#include <cstdlib>
// Scenes for the left-handed mode tests, written to a folder of their own: the logo, the main menu, a level
// with a HUD and a world-space sign, and a scene that is only ever loaded on top of another.
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

namespace mirrortest {

// Each constant equals the number that starts its scene's file name in Content(); change the two
// together.
constexpr int kLogo = 0;
constexpr int kMainMenu = 1;
constexpr int kLevel = 2;
constexpr int kOverlay = 3;

// A single object with no comma after it. The scenes that use it put it first in their "objects"
// array and add the comma themselves when more objects follow.
inline const char* kCamera = R"({"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
    "components": [{"type": "Camera", "fields": {"fieldOfView": 60}}]})";

// The HUD covers one case per element: Panel has a pivot at its left edge, Label has unequal side
// margins, Coins starts with a sprite and Legacy uses the older text component. Panel has no text
// of its own but carries a marker, while its child has text and no marker. WorldSign differs from
// the HUD in renderMode, 2 instead of 0.
inline std::string LevelScene() {
    return std::string(R"({"objects": [)") + kCamera + R"(,
  {"name": "Side Camera", "position": [5, 0, -10], "components": [{"type": "Camera"}]},
  {"name": "Overlay Camera", "position": [0, 5, -10],
   "components": [{"type": "Camera"}, {"type": "MirrorViewExclude"}]},
  {"name": "HUD", "components": [{"type": "Canvas", "fields": {"renderMode": 0}}],
   "children": [
     {"name": "Panel", "components": [
        {"type": "RectTransform", "fields": {"pivot": [0, 0.5], "sizeDelta": [100, 50], "anchoredPosition": [-300, 100]}},
        {"type": "MirrorUIKeep"}],
      "children": [
        {"name": "PanelLabel", "components": [
           {"type": "RectTransform", "fields": {"sizeDelta": [100, 50]}},
           {"type": "Text", "fields": {"text": "Quest", "fontSize": 20}}]}]},
     {"name": "Label", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [400, 60], "anchoredPosition": [-500, -200]}},
        {"type": "Text", "fields": {"text": "Hello", "fontSize": 36, "horizontalAlignment": 0, "margin": [10, 0, 40, 0]}}]},
     {"name": "Coins", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [300, 60], "anchoredPosition": [600, 300]}},
        {"type": "Text", "fields": {"text": "<sprite=0>12", "fontSize": 36, "horizontalAlignment": 0}}]},
     {"name": "Legacy", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [200, 40], "anchoredPosition": [100, -100]}},
        {"type": "LegacyText", "fields": {"text": "Old", "alignment": 3}}]}]},
  {"name": "Hidden HUD", "active": false, "components": [{"type": "Canvas", "fields": {"renderMode": 0}}],
   "children": [{"name": "HiddenText", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "x"}}]}]},
  {"name": "WorldSign", "position": [3, 1, 0], "components": [{"type": "Canvas", "fields": {"renderMode": 2}}],
   "children": [
     {"name": "Sign", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Shop"}},
                                     {"type": "MirrorUIExclude", "fields": {"_worldSpace": true}}]},
     {"name": "Plain", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Sign"}}]},
     {"name": "Unmarked", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Hi"}},
                                         {"type": "MirrorUIExclude"}]}]}
]})";
}

inline std::string MenuScene() {
    // The first literal is made a std::string because two plain character pointers cannot be
    // joined with +.
    return std::string(R"({"objects": [)") + kCamera + R"(,
  {"name": "MenuCanvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "Title", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"text": "Menu"}}]}]}
]})";
}

// Has no camera, as it is added to a scene that already has one. Its text is authored with
// alignment 0 so that a turn to the right is visible.
inline std::string OverlayScene() {
    return R"({"objects": [
  {"name": "OverlayCanvas", "components": [{"type": "Canvas"}],
   "children": [{"name": "OverlayText", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [200, 40], "anchoredPosition": [-400, 0]}},
      {"type": "Text", "fields": {"text": "Added", "horizontalAlignment": 0}}]}]}
]})";
}

// Replaces a file that already exists, but creates no folders, so the parent has to be there
// first. The stream flushes and closes when the function returns.
inline void WriteFile(const std::filesystem::path& p, const std::string& text) {
    std::ofstream out(p);
    out << text;
}

// A content folder with the four scenes; made once per test program.
inline std::string Content() {
    // A function-local static is initialised once, even with several threads calling, so the
    // folder is made on the first call and not at program start.
    static const std::string dir = [] {
        namespace fs = std::filesystem;
        // One folder per test process: ctest runs tests in parallel processes.
        std::string pattern = (fs::path(testing::TempDir()) / "mirror_content_XXXXXX").string();
        // mkdtemp overwrites the six X characters in place with a unique ending and creates the
        // folder, which is why the pattern is a modifiable string.
        fs::path root = mkdtemp(pattern.data());
        fs::create_directories(root / "scenes");
        WriteFile(root / "scenes" / "0_Logo.json", std::string(R"({"objects": [)") + kCamera + "]}");
        WriteFile(root / "scenes" / "1_Main_Menu.json", MenuScene());
        WriteFile(root / "scenes" / "2_Goblins_Cave.json", LevelScene());
        WriteFile(root / "scenes" / "3_Overlay.json", OverlayScene());
        return root.string();
    }();
    return dir;
}

}  // namespace mirrortest
