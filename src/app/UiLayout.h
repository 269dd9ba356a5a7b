// Interface screens built from assets/ui/<file>.json: a tree of parts with their rects,
// pictures, texts, buttons, toggles, groups, anchors, glows and motion helpers. Scene code then
// finds the parts by name and wires the panels and buttons to them.
//
// A part:
//   {"name": "BtnPlay", "pos": [x, y], "size": [w, h], "pivot": [px, py], "scale": [sx, sy],
//    "fill": true, "margin": m,            the rect follows the canvas size
//    "anchor": [ax, ay],                   keeps the part at that point of the canvas
//    "active": false,
//    "image": {"sprite": "ui/icon_play", "color": "#RRGGBBAA", "radius": r, "border": w,
//              "borderColor": "#..", "raycast": true, "preserveAspect": true},
//    "text": {"text": "PLAY", "size": 40, "color": "#..", "align": "left|center|right",
//             "valign": "top|middle|bottom", "shadow": false},
//    "button": true, "toggle": {"graphic": "CheckName"}, "group": {"alpha": 1},
//    "scroll": {"content": "ChildName", "horizontal": true, "vertical": false},
//    "move": {"from": [dx, dy], "in": s, "out": s, "alpha": true,
//             "hidden": "#RRGGBBAA", "shown": "#RRGGBBAA"},
//    "glow": {"rotation": true, "scale": true, "alpha": true, "speed": 1},
//    "scroll": {"content": "ChildName", "vertical": true},   a list dragged by the finger
//    "children": [...]}
// "move" adds a motion helper whose shown marker is the part's place and whose hidden marker
// lies "from" away; both markers are placed after the part's siblings, so they never become a
// panel's first child.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

class PanelQuestControl;
class Transform;
class World;

// Builds the file's tree under a new canvas root; null (and an error in the log) when the
// file is missing or broken.
GameObject* BuildUi(World& world, std::string_view file);

// One part (and its children) from a layout entry, built under parent.
GameObject& BuildUiPart(GameObject& parent, const nlohmann::json& part);
// A part built from the file's "templates" object (rows of a list, one per entry), under
// parent; null (and an error in the log) when there is no such template.
// One part (and its children) from a layout entry, built under parent.
GameObject& BuildUiPart(GameObject& parent, const class AssetJson& part);

GameObject* BuildUiTemplate(World& world, std::string_view file, std::string_view name,
                            Transform& parent);

// A layout that lacks what its scene needs cannot be played: ends the game (AssetError)
// naming the layout file and its "children", and what is missing.
[[noreturn]] void UiLayoutLacks(const GameObject& root, const std::string& what);

// The layout's entry that gives a part each kind of component.
template <class T>
constexpr const char* kUiLayoutKey = "a component";
template <>
inline constexpr const char* kUiLayoutKey<UIText> = "text";
template <>
inline constexpr const char* kUiLayoutKey<UIImage> = "image";
template <>
inline constexpr const char* kUiLayoutKey<UIButton> = "button";
template <>
inline constexpr const char* kUiLayoutKey<UIToggle> = "toggle";
template <>
inline constexpr const char* kUiLayoutKey<UIScrollView> = "scroll";
template <>
inline constexpr const char* kUiLayoutKey<CanvasGroup> = "group";

// The part of that name below root; a missing part ends the game (UiLayoutLacks).
GameObject& UiPart(GameObject& root, std::string_view name);
// A component of that part; a part the layout did not give one ends the game.
template <class T>
T& UiPart(GameObject& root, std::string_view name) {
    GameObject& part = UiPart(root, name);
    if (T* c = part.GetComponent<T>()) return *c;
    UiLayoutLacks(root, "the part \"" + std::string(name) + "\" has no \"" + kUiLayoutKey<T> +
                            "\", which the screen needs");
}

// The message box every scene carries ("PanelQuest" with "txtDescription", "BtnQuestOk" and
// "BtnQuestClose"), wired.
PanelQuestControl& WireMessageBox(GameObject& canvas);

// Binds a part's button to an action.
template <class F>
void OnClick(GameObject& root, std::string_view name, F&& action) {
    UiPart<UIButton>(root, name).onClick.AddListener(std::forward<F>(action));
}
