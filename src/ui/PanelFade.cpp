/*
 * Walks the chosen levels of a panel and starts the motion helper of each object that has one.
 * Fading in and out share this walk and differ in the function they pass, which is told whether
 * the helper is the panel's own.
 */
#include "ui/PanelFade.h"

#include "platform/GameObject.h"

namespace {
// The levels are bit flags, tested in the order self, children, first child's children, so the
// helper returned comes from the last of these that had one.
template <class F>
UIObjectMove* ForEachHelper(GameObject& panel, int levels, F&& f) {
    UIObjectMove* last = nullptr;
    auto start = [&](UIObjectMove* move, bool self) {
        if (!move) return;
        f(*move, self);
        last = move;
    };
    auto children = [&](GameObject& parent) {
        for (Transform* child : parent.transform().children())
            start(child->gameObject().GetComponent<UIObjectMove>(), false);
    };
    if (levels & kPanelSelf) start(panel.GetComponent<UIObjectMove>(), true);
    if (levels & kPanelChildren) children(panel);
    const auto& kids = panel.transform().children();
    // The empty test must come first, as front() needs at least one child.
    if ((levels & kPanelFirstChildChildren) && !kids.empty()) children(kids.front()->gameObject());
    return last;
}
}  // namespace

UIObjectMove* PanelFadeIn(GameObject& panel, int levels) {
    return ForEachHelper(panel, levels, [](UIObjectMove& move, bool) { move.FadeIn(false, {}); });
}

UIObjectMove* PanelFadeOut(GameObject& panel, int levels, FadeInCallBack action) {
    // The action goes to the panel's own helper alone; without kPanelSelf, or when the panel has
    // no helper, it is not passed on.
    return ForEachHelper(panel, levels, [&](UIObjectMove& move, bool self) {
        if (self)
            move.FadeOut(true, action);
        else
            move.FadeOut(false, {});
    });
}
