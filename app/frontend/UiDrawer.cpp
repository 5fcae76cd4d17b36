/*
 * Walks the shown canvases, turns each widget into painter calls and records what the frame
 * showed. Draw sets the per-frame state, DrawWidget picks a look by the widget's type, and texts
 * go through Label, which records a box and its owner before painting. Images with enough alpha
 * are noted as covers, which textBoxes later holds against the boxes to find the readable texts.
 * Expanded drop-downs are set aside and their lists drawn last. HandlePress takes its rows from
 * ListRows, as the drawing does, so a press meets the row seen there.
 */
#include "app/frontend/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "app/frontend/SpriteAtlas.h"
#include "app/frontend/TextRenderer.h"
#include "platform/math/Mathf.h"
#include "platform/engine/Engine.h"
#include "platform/render/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"

namespace app::frontend {
namespace {

using engine::Color;
using engine::Rect;
using engine::Vector2;


Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

void DrawFilledImage(UiPainter& paint, const engine::Image& image, Rect r, Color c, const Sprite* sprite) {
    const float amount = image.clampedFillAmount();
    if (amount <= 0) return;
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            // Origin 1 fills from the far edge: a rect from 0 to 100 with amount 0.25 shows 75 to
            // 100.
            float w = r.width * amount;
            paint.PicturePart(r, {origin == 1 ? r.xMax() - w : r.x, r.y, w, r.height}, sprite, c);
            break;
        }
        case engine::FillMethod::Vertical: {
            float h = r.height * amount;
            paint.PicturePart(r, {r.x, origin == 1 ? r.yMax() - h : r.y, r.width, h}, sprite, c);
            break;
        }
        case engine::FillMethod::Radial90: {
            // The pivot is the corner the origin names, counted from the bottom left through the
            // top left. Origin 0 runs from 90 degrees down to 0 when full, origin 1 from 0 to -90,
            // so the sweep stays inside the rect. The mask keeps the index within the table.
            const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
            paint.Pie(r, corners[origin & 3], 90.0f - 90.0f * static_cast<float>(origin & 3), -90.0f * amount, c, sprite);
            break;
        }
        case engine::FillMethod::Radial180: {
            // The pivot is the middle of an edge: origin 0 is the bottom edge, sweeping from 180
            // degrees to 0, and origin 1 the left edge, from 90 to -90.
            const Vector2 edges[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()},
                                      {r.xMax(), r.center().y}};
            paint.Pie(r, edges[origin & 3], 180.0f - 90.0f * static_cast<float>(origin & 3), -180.0f * amount, c, sprite);
            break;
        }
        case engine::FillMethod::Radial360:
            // The pivot is the centre, and the origin picks the start: -90 degrees for 0, 0 for 1,
            // 90 for 2.
            paint.Pie(r, r.center(), -90.0f + 90.0f * static_cast<float>(origin & 3), -360.0f * amount, c, sprite);
            break;
    }
}

// Sliders, toggles and drop-downs made of images in the scene draw as those images; bare ones get a look here.
bool HasOwnPictures(const engine::Selectable& widget) {
    return widget.gameObject().GetComponentInChildren<engine::Graphic>() != nullptr;
}

}  // namespace

std::vector<Rect> UiDrawer::ListRows(const engine::Dropdown& dropdown) {
    std::vector<Rect> rows;
    const Rect r = dropdown.screenRect();
    const float h = std::max(r.height, 1.0f);
    const auto n = static_cast<float>(dropdown.options.size());
    // The list goes below when it fits there, or when the room below is at least the room above.
    // With y 100, height 40, three options and a screen 800 high, below would end at -20 and the
    // room above is 660, so it goes above.
    const bool below = r.y - n * h >= 0 || r.y >= static_cast<float>(engine::Screen::height()) - r.yMax();
    for (std::size_t i = 0; i < dropdown.options.size(); ++i) {
        const float k = static_cast<float>(i);
        // Option 0 is the top row on either side. In the case above it lies at y 220 and the last
        // one at 140, touching the drop-down.
        rows.push_back(below ? Rect{r.x, r.y - (k + 1) * h, r.width, h} : Rect{r.x, r.yMax() + (n - 1 - k) * h, r.width, h});
    }
    return rows;
}

bool UiDrawer::HandlePress(engine::World& world, Vector2 p, const LineSender& send) {
    for (engine::Dropdown* d : world.FindObjectsOfType<engine::Dropdown>()) {
        // The first open and drawn drop-down decides the press; others are not looked at.
        if (!d->isExpanded() || !d->isDrawn()) continue;
        const std::string id = d->gameObject().fileId();
        auto call = [&](const char* method, std::optional<int> arg) {
            if (id.empty()) {
                // Without an id no line could name the drop-down, so the change is made at once,
                // under the world's guard. An argument means SetValue, none means Hide.
                world.Guard(d, method, [&] { arg ? d->SetValue(*arg) : d->Hide(); });
                return;
            }
            // Choosing the third option sends "SetValue" with arg 2, then "Hide" without an arg.
            engine::Json line = {{"call", "#" + id + "/Dropdown"}, {"method", method}};
            if (arg) line["arg"] = *arg;
            send("call", line);
        };
        const auto rows = ListRows(*d);
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (rows[i].Contains(p)) {
                call("SetValue", static_cast<int>(i));
                call("Hide", std::nullopt);
                return true;
            }
        // On the drop-down itself the press goes through: its own click closes the list.
        if (d->screenRect().Contains(p)) return false;
        call("Hide", std::nullopt);
        return true;
    }
    return false;
}

void UiDrawer::Label(std::string_view text, Rect r, int pixelSize, Color color, int anchor, Color outline) {
    // The anchor counts through a 3 by 3 grid from the top left: 5 gives column 2 and row 1, so
    // right-aligned and vertically centred.
    const int column = anchor % 3, row = anchor / 3;
    const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    // The wrap width is at least 1, because 0 would ask for unwrapped text.
    const TextTexture* t = m_text.Get(text, pixelSize, static_cast<int>(std::ceil(std::max(r.width, 1.0f))), align);
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = column == 0 ? r.x : column == 1 ? r.center().x - w / 2 : r.xMax() - w;
    // This is the text's upper edge with y pointing up, so row 2 adds the height to the rect's
    // bottom. The painter takes this edge, while the recorded box below starts at the lower one.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + h / 2 : r.y + h;
    // The boxes keep their strings from frame to frame, so a steady interface records them without allocating.
    if (m_boxCount == m_boxes.size()) m_boxes.emplace_back();
    TextBox& box = m_boxes[m_boxCount++];
    box.text.assign(text);
    // The box may hold an earlier frame's owner, so it is overwritten or cleared in each case. A
    // widget without a file id is known by its name.
    if (m_drawing) box.owner.assign(m_drawing->gameObject().fileId().empty() ? m_drawing->gameObject().name()
                                                                             : m_drawing->gameObject().fileId());
    else box.owner.clear();
    box.rect = {std::round(x), std::round(top) - h, w, h};
    box.color = color;
    // Pushed once per box, so that index i means the same text in both lists; textBoxes relies on
    // it.
    m_textOwners.push_back({m_drawing, m_drawn});
    // Multiplying by 31 before adding makes the order of texts count, not just the set of them.
    m_signature = m_signature * 31 + std::hash<std::string_view>{}(text) + static_cast<std::size_t>(std::lround(x * 7 + top));
    // The outline is part of what lies behind the text: drawn in both passes of the contrast check.
    if (outline.a > 0) {
        // Eight copies, 45 degrees apart, form the outline. Its distance is 3 pixels for a size of
        // 42 and never below 1. Their alpha is scaled by the text's own, so the outline fades with
        // it.
        const float ring = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 14.0f));
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.7853982f;
            m_paint->Label(*t, std::round(x + ring * std::cos(angle)), std::round(top + ring * std::sin(angle)),
                           {outline.r, outline.g, outline.b, outline.a * color.a});
        }
    }
    // Only this call depends on the flag; the box and the signature are recorded either way.
    if (m_drawTexts) m_paint->Label(*t, std::round(x), std::round(top), color);
}

void UiDrawer::DrawWidget(engine::Widget& widget, Rect r) {
    const float alpha = widget.groupAlpha();
    // The tint comes from a Selectable on the widget's own object, so a label on a child object
    // keeps its colour.
    auto* selectable = widget.gameObject().GetComponent<engine::Selectable>();
    // Interactable and pressed looks, as a colour tint of the widget's pictures.
    Color tint = Color::white();
    if (selectable) {
        // A slider nobody can move is a gauge (progress, ability bars), not a disabled control.
        const bool gauge = dynamic_cast<engine::Slider*>(selectable) != nullptr;
        if (!selectable->IsInteractable()) {
            if (!gauge) tint = {0.78f, 0.78f, 0.78f, 0.5f};
        } else if (selectable->screenRect().Contains(m_pointer)) {
            // The raycast is made only when the pointer is inside the rect. What it hits may be a
            // child of the control, so the Selectable above the hit is compared; if something else
            // lies on top, there is no hover or pressed tint.
            engine::Widget* hit = engine::EventSystem::Current().RaycastWidget(m_pointer);
            bool onTop = hit && hit->gameObject().GetComponentInParent<engine::Selectable>() == selectable;
            if (onTop) tint = m_held ? Color{0.7f, 0.7f, 0.7f, 1} : Color{0.93f, 0.93f, 0.93f, 1};
        }
    }
    tint.a *= alpha;
    const float scale = widget.rectTransform() ? widget.rectTransform()->canvasScale() : 1.0f;

    if (auto* image = dynamic_cast<engine::Image*>(&widget)) {
        Color c = Times(image->color, tint);
        // The alpha tested includes tint and group: an opaque image on a disabled control has 0.5
        // and still counts as a cover, but in a group at 0.9 it has 0.45 and does not.
        if (c.a >= 0.5f) m_covers.push_back({&widget, m_drawn, r});
        const Sprite* sprite = m_sprites.Find(image->sprite);
        if (sprite && image->preserveAspect) r = FitAspect(r, *sprite);
        // The filled type is tested first, so a sprite with borders is not nine-sliced when its
        // image is filled.
        if (image->type == engine::ImageType::Filled) DrawFilledImage(*m_paint, *image, r, c, sprite);
        else if (sprite && sprite->sliced()) m_paint->Sliced(*sprite, r, c, scale);
        else m_paint->PicturePart(r, r, sprite, c);
    } else if (auto* text = dynamic_cast<engine::Text*>(&widget)) {
        Color c = text->color;
        c.a *= alpha;
        // A font size of 14 at canvas scale 1.5 gives 21 pixels. The floor of 1 matters because
        // the text renderer returns nothing for a size of 0.
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
        // A text without markup is shown as it stands, without a copy.
        const bool plain = text->text.find('<') == std::string::npos;
        // The stripped text is kept in a member because Label takes only a view of it, and the
        // member's memory can be reused.
        if (!plain) m_plain = text->plainText();
        Label(plain ? text->text : m_plain, r, px, c, static_cast<int>(text->alignment), text->outlineColor);
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&widget)) {
        // The images are widgets of their own in the draw list, so drawing a look here would
        // double them.
        if (HasOwnPictures(*slider)) return;
        const bool vertical = slider->direction == engine::SliderDirection::BottomToTop ||
                              slider->direction == engine::SliderDirection::TopToBottom;
        const bool reversed = slider->direction == engine::SliderDirection::RightToLeft ||
                              slider->direction == engine::SliderDirection::TopToBottom;
        // Clamping keeps the fill inside the track and the knob's centre on it.
        const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        // The track takes the middle 40 percent of the widget's thickness.
        Rect track = vertical ? Rect{r.center().x - r.width * 0.2f, r.y, r.width * 0.4f, r.height}
                              : Rect{r.x, r.center().y - r.height * 0.2f, r.width, r.height * 0.4f};
        m_paint->Fill(track, Times({0.25f, 0.25f, 0.28f, 1}, tint));
        Rect fill = track;
        if (vertical) {
            fill.height = track.height * v;
            if (reversed) fill.y = track.yMax() - fill.height;
        } else {
            fill.width = track.width * v;
            // A reversed slider fills from its far end: a track 100 wide at value 0.25 is filled
            // from 75 to 100.
            if (reversed) fill.x = track.xMax() - fill.width;
        }
        m_paint->Fill(fill, Times({0.33f, 0.6f, 0.95f, 1}, tint));
        // A slider that cannot be moved is shown as a gauge, without a knob.
        if (!slider->IsInteractable()) return;
        const float side = vertical ? r.width : r.height;
        // The knob's place is measured from the left or bottom, so a reversed slider at 0.25 has
        // it at 0.75, where its fill ends.
        const float at = reversed ? 1 - v : v;
        Vector2 c = vertical ? Vector2{r.center().x, r.y + r.height * at} : Vector2{r.x + r.width * at, r.center().y};
        m_paint->Fill({c.x - side / 2, c.y - side / 2, side, side}, Times({0.95f, 0.95f, 0.95f, 1}, tint));
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&widget)) {
        if (HasOwnPictures(*toggle)) return;
        const float side = std::min(r.width, r.height);
        // The box is a square at the left end, centred vertically. The mark inside leaves 22
        // percent on each side of its 56.
        Rect box{r.x, r.center().y - side / 2, side, side};
        m_paint->Fill(box, Times({0.95f, 0.95f, 0.95f, 1}, tint));
        m_paint->Outline(box, Times({0.3f, 0.3f, 0.3f, 1}, tint));
        if (toggle->isOn())
            m_paint->Fill({box.x + side * 0.22f, box.y + side * 0.22f, side * 0.56f, side * 0.56f}, Times({0.2f, 0.55f, 0.25f, 1}, tint));
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&widget)) {
        if (HasOwnPictures(*dropdown)) return;
        m_paint->Fill(r, Times({0.95f, 0.95f, 0.95f, 1}, tint));
        m_paint->Outline(r, Times({0.3f, 0.3f, 0.3f, 1}, tint));
        const int px = std::max(8, static_cast<int>(r.height * 0.5f));
        const int value = dropdown->value();
        // The caption is drawn here only when no captionText is set and the value is a valid
        // index. Its rect stops where the arrow's square begins: a drop-down 200 by 40 has the
        // caption from 8 to 160 and the arrow from 160 to 200.
        if (!dropdown->captionText && value >= 0 && value < static_cast<int>(dropdown->options.size()))
            Label(dropdown->options[static_cast<std::size_t>(value)], {r.x + 8, r.y, r.width - r.height - 8, r.height},
                  px, Times({0.1f, 0.1f, 0.1f, 1}, tint), static_cast<int>(engine::TextAnchor::MiddleLeft));
        Label(dropdown->isExpanded() ? "\u25B2" : "\u25BC", {r.xMax() - r.height, r.y, r.height, r.height}, px,
              Times({0.2f, 0.2f, 0.2f, 1}, tint), static_cast<int>(engine::TextAnchor::MiddleCenter));
    } else if (auto* scroll = dynamic_cast<engine::ScrollRect*>(&widget)) {
        if (!scroll->content) return;
        // Without a viewport the scroll view's own rect serves as the window on the content.
        Rect view = scroll->viewport ? scroll->viewport->screenRect() : r;
        Rect content = scroll->content->screenRect();
        // The half pixel of slack keeps rounding from showing a bar for content that just fits.
        if (scroll->vertical && content.height > view.height + 0.5f) {
            // A thin bar on the right shows where the view is along the content.
            float length = std::max(12.0f, view.height * view.height / content.height);
            // The bar's length is to the view as the view is to the content: 200 over 800 gives
            // 50, with a floor of 12. Position 1 puts it at the top and position 0 drops it by
            // 150, so that it ends at the bottom.
            float top = view.yMax() - (1 - scroll->verticalNormalizedPosition()) * (view.height - length);
            m_paint->Fill({view.xMax() - 6, top - length, 4, length}, {0.1f, 0.1f, 0.1f, 0.45f * alpha});
        }
        if (scroll->horizontal && content.width > view.width + 0.5f) {
            float length = std::max(12.0f, view.width * view.width / content.width);
            // Position 0 is the left end here, so the offset is not inverted as it is for the
            // vertical bar.
            float left = view.x + scroll->horizontalNormalizedPosition() * (view.width - length);
            m_paint->Fill({left, view.y + 2, length, 4}, {0.1f, 0.1f, 0.1f, 0.45f * alpha});
        }
    } else if (dynamic_cast<engine::Button*>(&widget) && !widget.gameObject().GetComponent<engine::Graphic>()) {
        // A button without a picture of its own still needs a face to press.
        if (const Sprite* face = m_sprites.Find("button")) {
            m_paint->Sliced(*face, r, Times({0.88f, 0.88f, 0.88f, 1}, tint), scale);
        } else {
            m_paint->Fill(r, Times({0.88f, 0.88f, 0.88f, 1}, tint));
            m_paint->Outline(r, Times({0.35f, 0.35f, 0.35f, 1}, tint));
        }
    }
}

void UiDrawer::DrawDropdownList(engine::Dropdown& dropdown) {
    // Runs after the canvas walk, when the draw count is higher than the order of any cover, so
    // the list's texts are never counted as hidden.
    const auto rows = ListRows(dropdown);
    const float alpha = dropdown.groupAlpha();
    const int px = std::max(8, static_cast<int>(dropdown.screenRect().height * 0.5f));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == dropdown.value();
        const bool hovered = rows[i].Contains(m_pointer);
        // The chosen row keeps its colour under the pointer, as that test comes first.
        Color bg = chosen ? Color{0.78f, 0.86f, 1, 1} : hovered ? Color{0.9f, 0.93f, 1, 1} : Color{1, 1, 1, 1};
        bg.a *= alpha;
        m_paint->Fill(rows[i], bg);
        m_paint->Outline(rows[i], {0.6f, 0.6f, 0.6f, alpha});
        Label(dropdown.options[i], {rows[i].x + 8, rows[i].y, rows[i].width - 8, rows[i].height}, px,
              {0.1f, 0.1f, 0.1f, alpha}, static_cast<int>(engine::TextAnchor::MiddleLeft));
    }
}

// A text under a picture drawn after it (a dimmed page behind a question, say) is not meant to be read.
const std::vector<TextBox>& UiDrawer::textBoxes() {
    // The result is rebuilt on each call and stays valid until the next one. The owners and covers
    // are plain pointers, so the widgets of the last Draw must still exist.
    m_readable.clear();
    for (std::size_t i = 0; i < m_boxCount; ++i) {
        const auto [owner, order] = m_textOwners[i];
        const Rect box = m_boxes[i].rect;
        bool covered = false;
        for (const Cover& c : m_covers) {
            // A picture drawn before the text, or as part of the same widget, lies behind it. A
            // text without an owner is taken as readable.
            if (c.order <= order || !owner) continue;
            const engine::Transform& over = c.widget->transform();
            // A picture on the text's own object or on one of its parents is its background, not
            // something laid over it.
            if (&over == &owner->transform() || owner->transform().IsChildOf(over)) continue;
            // One cover has to contain the whole box; a text only partly under a picture stays in
            // the list.
            covered = c.rect.x <= box.x && c.rect.y <= box.y && c.rect.xMax() >= box.xMax() && c.rect.yMax() >= box.yMax();
            if (covered) break;
        }
        if (!covered) m_readable.push_back(m_boxes[i]);
    }
    return m_readable;
}

void UiDrawer::Draw(UiPainter& paint, Vector2 pointer, bool pointerHeld, bool texts) {
    m_paint = &paint;
    m_pointer = pointer;
    m_held = pointerHeld;
    m_drawTexts = texts;
    // Only the count is reset, not the boxes, so their strings keep their memory.
    m_boxCount = 0;
    m_textOwners.clear();
    m_covers.clear();
    m_open.clear();
    m_drawn = 0;
    m_signature = 0;

    engine::Canvas::ShownInDrawOrder(m_canvases);
    for (engine::Canvas* canvas : m_canvases) {
        canvas->DrawList(m_items);
        for (const auto& item : m_items) {
            UiClip clip;
            if (std::optional<Rect> r = item.widget->clipRect())
                clip = {static_cast<int>(std::floor(r->x)), static_cast<int>(std::floor(r->y)),
                        static_cast<int>(std::ceil(r->width)), static_cast<int>(std::ceil(r->height)), true};
            // Set before the widget is drawn, because the batch compares the clip when it opens a
            // run. A widget without a clip rect switches clipping off again.
            paint.batch().SetClip(clip);
            m_drawing = item.widget;
            // The widget's address and rounded place go in before its texts do, so another widget
            // or a move of a pixel alters the sum even where no text is drawn.
            m_signature = m_signature * 31 + std::hash<const void*>{}(item.widget) +
                          static_cast<std::size_t>(std::lround(item.rect.x * 3 + item.rect.y * 5 + item.rect.width));
            DrawWidget(*item.widget, item.rect);
            m_drawing = nullptr;
            // Raised after the widget is done, so its cover and its texts share one order number.
            ++m_drawn;
            if (auto* d = dynamic_cast<engine::Dropdown*>(item.widget); d && d->isExpanded()) m_open.push_back(d);
        }
    }
    // The lists below would otherwise be cut by the last widget's clip.
    paint.batch().SetClip({});
    // An open list lies over every canvas, as it would on a phone.
    for (engine::Dropdown* d : m_open) {
        // Lets Label record the drop-down as the owner of its option texts.
        m_drawing = d;
        DrawDropdownList(*d);
        m_drawing = nullptr;
    }
    // The painter belongs to the caller and is not kept beyond this call.
    m_paint = nullptr;
}

}  // namespace app::frontend
