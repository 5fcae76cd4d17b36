#pragma once
// Arranges the active child RectTransforms of its object in a row (Horizontal) or a column (Vertical, top
// down), in sibling order, `spacing` apart inside the padding; the row or column as a whole is placed by
// childAlignment. Children keep their sizes; their anchors become the upper-left corner. Arranged before a child
// rectangle is read and after every update; an arrangement whose inputs (settings, the group's rectangle, the
// children and their sizes and pivots) are what it left last time is skipped. No allocation once warm.
#include <array>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace engine {

enum class LayoutDirection { Horizontal, Vertical };

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
};

class RectTransform;

class LayoutGroup : public Component {
public:
    // Settings.
    LayoutDirection direction = LayoutDirection::Vertical;
    float spacing = 0.0f;
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Grows or shrinks the group's own rectangle along its direction to hold its children and padding (the
    // content of a scroll view); its pivot stays where it is.
    bool fitToChildren = false;

    void Arrange();
    void OnLateUpdate() override { Arrange(); }

private:
    // One arranged child as the last arrangement left it.
    struct Placed {
        RectTransform* rect = nullptr;
        ObjectHandle handle;
        Vector2 size, pivot, anchoredPosition;
    };
    // The group's own inputs (settings, rectangle, scale), compared exactly with the last arrangement's.
    using Inputs = std::array<float, 16>;
    Inputs CurrentInputs(const RectTransform& own) const;
    // Whether the children and their sizes and pivots are those the last arrangement left.
    bool ChildrenUnchanged() const;

    bool m_arranging = false;  // reading a child's size asks this group to arrange again
    bool m_arranged = false;   // m_last and m_placed describe the last arrangement
    Inputs m_last;
    std::vector<Placed> m_placed;  // storage kept from arrangement to arrangement
};

}  // namespace engine
