#pragma once
// Small builders for interface tests: canvases and widgets made in code with their screen rectangles.
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "support/TestWorld.h"

namespace ui_test {

inline engine::Canvas* MakeCanvas(testing_support::TestWorld& w, const std::string& name, int sortOrder) {
    engine::GameObject* go = w.Create(name);
    go->AddComponent<engine::RectTransform>();
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->sortOrder = sortOrder;
    return canvas;
}

// A child of `parent` covering the screen rectangle `r` (parent: a root canvas, so the screen).
inline engine::GameObject* MakeBox(testing_support::TestWorld& w, const std::string& name, engine::Component& parent,
                                   engine::Rect r) {
    engine::GameObject* go = w.Create(name, &parent.transform());
    auto* rt = go->AddComponent<engine::RectTransform>();
    rt->anchorMin = rt->anchorMax = {0, 0};
    rt->pivot = {0, 0};
    rt->sizeDelta = {r.width, r.height};
    rt->anchoredPosition = {r.x, r.y};
    return go;
}

template <typename T = engine::Image>
T* MakeWidget(testing_support::TestWorld& w, const std::string& name, engine::Component& parent, engine::Rect r) {
    return MakeBox(w, name, parent, r)->AddComponent<T>();
}

}  // namespace ui_test
