/*
 * Switches an object between two complete placements. Apply compares the screen's shape with the
 * one last placed and returns at once if they match; otherwise Place writes the stored placement
 * for the new shape. Before the first placement, Capture reads the object's live values as
 * portrait and fills the gaps in the landscape settings from them. NaN marks a setting that was
 * not given.
 */
#include "platform/ui/LandscapeLayout.h"

#include <cmath>

#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/ui/RectTransform.h"

namespace engine {

BW_COMPONENT(LandscapeLayout, "LandscapeLayout") {
    t.Setting("anchorMin", &LandscapeLayout::anchorMin);
    t.Setting("anchorMax", &LandscapeLayout::anchorMax);
    t.Setting("pivot", &LandscapeLayout::pivot);
    t.Setting("sizeDelta", &LandscapeLayout::sizeDelta);
    t.Setting("anchoredPosition", &LandscapeLayout::anchoredPosition);
    t.Setting("viewport", &LandscapeLayout::viewport);
    t.Setting("fieldOfView", &LandscapeLayout::fieldOfView);
    t.Setting("position", &LandscapeLayout::position);
    t.Setting("rotation", &LandscapeLayout::rotation);
    t.Setting("placed", &LandscapeLayout::placed);
    t.Method("Apply", &LandscapeLayout::Apply);
}

namespace {

// NaN is unequal even to itself, so a comparison with k_Keep could not find the settings left out.
float LandscapeOr(float landscape, float portrait) { return std::isnan(landscape) ? portrait : landscape; }

// Merged per component: a landscape (NaN, 200) over a portrait (300, 100) gives (300, 200).
Vector2 LandscapeOr(Vector2 landscape, Vector2 portrait) {
    return {LandscapeOr(landscape.x, portrait.x), LandscapeOr(landscape.y, portrait.y)};
}

Vector3 LandscapeOr(Vector3 landscape, Vector3 portrait) {
    return {LandscapeOr(landscape.x, portrait.x), LandscapeOr(landscape.y, portrait.y), LandscapeOr(landscape.z, portrait.z)};
}

bool LandscapeGives(Vector3 v) { return !std::isnan(v.x) || !std::isnan(v.y) || !std::isnan(v.z); }

}  // namespace

// A square screen counts as portrait.
bool LandscapeLayout::ScreenIsLandscape() { return Screen::width() > Screen::height(); }

// Has to run before the first Place, which overwrites the values read here. Later changes to the
// landscape settings have no effect on the placement stored here.
void LandscapeLayout::Capture() {
    if (const auto* rt = GetComponent<RectTransform>()) {
        m_portrait.anchorMin = rt->anchorMin;
        m_portrait.anchorMax = rt->anchorMax;
        m_portrait.pivot = rt->pivot;
        m_portrait.sizeDelta = rt->sizeDelta;
        m_portrait.anchoredPosition = rt->anchoredPosition;
    }
    if (const auto* camera = GetComponent<Camera>()) {
        m_portrait.viewport = camera->rect;
        m_portrait.fieldOfView = camera->fieldOfView;
    }
    m_portrait.position = transform().localPosition();
    m_portrait.rotation = transform().localEulerAngles();
    // These flags are kept because the merged placement no longer shows which values were given.
    m_movesCamera = !std::isnan(fieldOfView);
    m_movesPosition = LandscapeGives(position);
    m_movesRotation = LandscapeGives(rotation);
    m_landscape.anchorMin = LandscapeOr(anchorMin, m_portrait.anchorMin);
    m_landscape.anchorMax = LandscapeOr(anchorMax, m_portrait.anchorMax);
    m_landscape.pivot = LandscapeOr(pivot, m_portrait.pivot);
    m_landscape.sizeDelta = LandscapeOr(sizeDelta, m_portrait.sizeDelta);
    m_landscape.anchoredPosition = LandscapeOr(anchoredPosition, m_portrait.anchoredPosition);
    const Rect& pv = m_portrait.viewport;
    m_landscape.viewport = Rect(LandscapeOr(viewport.x, pv.x), LandscapeOr(viewport.y, pv.y),
                                LandscapeOr(viewport.width, pv.width), LandscapeOr(viewport.height, pv.height));
    m_landscape.fieldOfView = LandscapeOr(fieldOfView, m_portrait.fieldOfView);
    m_landscape.position = LandscapeOr(position, m_portrait.position);
    m_landscape.rotation = LandscapeOr(rotation, m_portrait.rotation);
    m_captured = true;
}

void LandscapeLayout::Place(const Placement& p) {
    if (auto* rt = GetComponent<RectTransform>()) {
        rt->anchorMin = p.anchorMin;
        rt->anchorMax = p.anchorMax;
        rt->pivot = p.pivot;
        rt->sizeDelta = p.sizeDelta;
        rt->anchoredPosition = p.anchoredPosition;
    }
    if (auto* camera = GetComponent<Camera>()) {
        camera->rect = p.viewport;
        if (m_movesCamera) camera->fieldOfView = p.fieldOfView;
    }
    // One given component is enough to write all three: a position of (NaN, 5, NaN) also puts x
    // and z back to their captured values.
    if (m_movesPosition) transform().SetLocalPosition(p.position);
    if (m_movesRotation) transform().SetLocalEulerAngles(p.rotation);
}

void LandscapeLayout::Apply() {
    const int shape = ScreenIsLandscape() ? 1 : 0;
    // m_shape starts at -1, which matches neither shape, so the first call goes through.
    if (shape == m_shape) return;
    // The portrait placement is the one the object has before its first landscape placement.
    if (!m_captured) Capture();
    const bool first = m_shape < 0;
    Place(shape == 1 ? m_landscape : m_portrait);
    // Set before the event, so a listener that calls Apply again returns at once instead of
    // placing twice.
    m_shape = shape;
    if (!(first && shape == 0)) placed.Invoke();
}

}  // namespace engine
