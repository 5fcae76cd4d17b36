#include "app/frontend/UiDrawer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <string>

#include "app/frontend/DrawCalls.h"
#include "app/frontend/FlatFill.h"
#include "app/frontend/Gl.h"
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

void Outline(Rect r, Color c) {
    glColor4f(c.r, c.g, c.b, c.a);
    DrawCalls::Add();
    glBegin(GL_LINE_LOOP);
    glVertex2f(r.x + 0.5f, r.y + 0.5f);
    glVertex2f(r.xMax() - 0.5f, r.y + 0.5f);
    glVertex2f(r.xMax() - 0.5f, r.yMax() - 0.5f);
    glVertex2f(r.x + 0.5f, r.yMax() - 0.5f);
    glEnd();
}

// A corner of a sprite-covered rectangle: the texture coordinate follows the position within `r` (file rows
// run top-down, the screen bottom-up).
void TexturedVertex(Rect r, const Sprite* sprite, float x, float y) {
    if (sprite) glTexCoord2f(r.width > 0 ? (x - r.x) / r.width : 0, r.height > 0 ? 1 - (y - r.y) / r.height : 0);
    glVertex2f(x, y);
}

void BeginSprite(const Sprite* sprite, Color c) {
    if (sprite) {
        glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, sprite->texture);
    }
    glColor4f(c.r, c.g, c.b, c.a);
}

void EndSprite(const Sprite* sprite) {
    if (sprite) glDisable(GL_TEXTURE_2D);
}

// The part `part` of a rectangle `r` covered by a sprite (or flat without one), showing the matching part of it.
void SpritePart(Rect r, Rect part, const Sprite* sprite, Color c) {
    if (part.width <= 0 || part.height <= 0 || c.a <= 0) return;
    BeginSprite(sprite, c);
    DrawCalls::Add();
    glBegin(GL_QUADS);
    TexturedVertex(r, sprite, part.x, part.y);
    TexturedVertex(r, sprite, part.xMax(), part.y);
    TexturedVertex(r, sprite, part.xMax(), part.yMax());
    TexturedVertex(r, sprite, part.x, part.yMax());
    glEnd();
    EndSprite(sprite);
}

// Nine-slice: the corners keep their size, the edges stretch along one axis, the middle along both. `unit` is
// screen pixels per canvas unit; borders wider than the rectangle shrink to fit.
void DrawSliced(const Sprite& s, Rect r, Color c, float unit) {
    if (r.width <= 0 || r.height <= 0 || c.a <= 0) return;
    const float k = unit / s.pixelsPerUnit;
    float left = s.border[0] * k, bottom = s.border[1] * k, right = s.border[2] * k, top = s.border[3] * k;
    if (left + right > r.width) {
        const float f = r.width / (left + right);
        left *= f;
        right *= f;
    }
    if (bottom + top > r.height) {
        const float f = r.height / (bottom + top);
        bottom *= f;
        top *= f;
    }
    const float w = static_cast<float>(std::max(s.width, 1)), h = static_cast<float>(std::max(s.height, 1));
    const float xs[4] = {r.x, r.x + left, r.xMax() - right, r.xMax()};
    const float us[4] = {0, s.border[0] / w, 1 - s.border[2] / w, 1};
    const float ys[4] = {r.y, r.y + bottom, r.yMax() - top, r.yMax()};
    const float vs[4] = {1, 1 - s.border[1] / h, s.border[3] / h, 0};
    BeginSprite(&s, c);
    DrawCalls::Add();
    glBegin(GL_QUADS);
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            glTexCoord2f(us[i], vs[j]);
            glVertex2f(xs[i], ys[j]);
            glTexCoord2f(us[i + 1], vs[j]);
            glVertex2f(xs[i + 1], ys[j]);
            glTexCoord2f(us[i + 1], vs[j + 1]);
            glVertex2f(xs[i + 1], ys[j + 1]);
            glTexCoord2f(us[i], vs[j + 1]);
            glVertex2f(xs[i], ys[j + 1]);
        }
    glEnd();
    EndSprite(&s);
}

// The largest rectangle of the sprite's proportions centred in `r`.
Rect FitAspect(Rect r, const Sprite& s) {
    if (s.width <= 0 || s.height <= 0 || r.width <= 0 || r.height <= 0) return r;
    const float aspect = static_cast<float>(s.width) / static_cast<float>(s.height);
    if (r.width / r.height > aspect) {
        const float w = r.height * aspect;
        return {r.center().x - w / 2, r.y, w, r.height};
    }
    const float h = r.width / aspect;
    return {r.x, r.center().y - h / 2, r.width, h};
}

// The part of a rectangle swept from `startDeg` by `sweepDeg` (negative: clockwise) around `centre`.
void FillPie(Rect r, Vector2 centre, float startDeg, float sweepDeg, Color c, const Sprite* sprite) {
    const int steps = std::max(2, static_cast<int>(std::fabs(sweepDeg) / 3));
    BeginSprite(sprite, c);
    DrawCalls::Add();
    glBegin(GL_TRIANGLE_FAN);
    TexturedVertex(r, sprite, centre.x, centre.y);
    for (int i = 0; i <= steps; ++i) {
        float a = (startDeg + sweepDeg * static_cast<float>(i) / static_cast<float>(steps)) * engine::Mathf::PI / 180.0f;
        float dx = std::cos(a), dy = std::sin(a);
        // Walk from the centre along the angle to the rectangle's edge.
        float sx = dx > 1e-6f ? (r.xMax() - centre.x) / dx : dx < -1e-6f ? (r.x - centre.x) / dx : 1e9f;
        float sy = dy > 1e-6f ? (r.yMax() - centre.y) / dy : dy < -1e-6f ? (r.y - centre.y) / dy : 1e9f;
        float s = std::max(0.0f, std::min(sx, sy));
        TexturedVertex(r, sprite, centre.x + dx * s, centre.y + dy * s);
    }
    glEnd();
    EndSprite(sprite);
}

void DrawFilledImage(const engine::Image& image, Rect r, Color c, const Sprite* sprite) {
    const float amount = image.clampedFillAmount();
    if (amount <= 0) return;
    const int origin = image.fillOrigin;
    switch (image.fillMethod) {
        case engine::FillMethod::Horizontal: {
            float w = r.width * amount;
            SpritePart(r, {origin == 1 ? r.xMax() - w : r.x, r.y, w, r.height}, sprite, c);
            break;
        }
        case engine::FillMethod::Vertical: {
            float h = r.height * amount;
            SpritePart(r, {r.x, origin == 1 ? r.yMax() - h : r.y, r.width, h}, sprite, c);
            break;
        }
        case engine::FillMethod::Radial90: {
            const Vector2 corners[4] = {{r.x, r.y}, {r.x, r.yMax()}, {r.xMax(), r.yMax()}, {r.xMax(), r.y}};
            FillPie(r, corners[origin & 3], 90.0f - 90.0f * static_cast<float>(origin & 3), -90.0f * amount, c, sprite);
            break;
        }
        case engine::FillMethod::Radial180: {
            const Vector2 edges[4] = {{r.center().x, r.y}, {r.x, r.center().y}, {r.center().x, r.yMax()},
                                      {r.xMax(), r.center().y}};
            FillPie(r, edges[origin & 3], 180.0f - 90.0f * static_cast<float>(origin & 3), -180.0f * amount, c, sprite);
            break;
        }
        case engine::FillMethod::Radial360:
            FillPie(r, r.center(), -90.0f + 90.0f * static_cast<float>(origin & 3), -360.0f * amount, c, sprite);
            break;
    }
}

// Sliders, toggles and drop-downs made of images in the scene draw as those images; bare ones get a look here.
bool HasOwnPictures(const engine::Selectable& widget) {
    return !widget.gameObject().GetComponentsInChildren<engine::Graphic>().empty();
}

}  // namespace

std::vector<Rect> UiDrawer::ListRows(const engine::Dropdown& dropdown) {
    std::vector<Rect> rows;
    const Rect r = dropdown.screenRect();
    const float h = std::max(r.height, 1.0f);
    const auto n = static_cast<float>(dropdown.options.size());
    const bool below = r.y - n * h >= 0 || r.y >= static_cast<float>(engine::Screen::height()) - r.yMax();
    for (std::size_t i = 0; i < dropdown.options.size(); ++i) {
        const float k = static_cast<float>(i);
        rows.push_back(below ? Rect{r.x, r.y - (k + 1) * h, r.width, h} : Rect{r.x, r.yMax() + (n - 1 - k) * h, r.width, h});
    }
    return rows;
}

bool UiDrawer::HandlePress(engine::World& world, Vector2 p, const LineSender& send) {
    for (engine::Dropdown* d : world.FindObjectsOfType<engine::Dropdown>()) {
        if (!d->isExpanded() || !d->isDrawn()) continue;
        const std::string id = d->gameObject().fileId();
        auto call = [&](const char* method, std::optional<int> arg) {
            if (id.empty()) {
                world.Guard(d, method, [&] { arg ? d->SetValue(*arg) : d->Hide(); });
                return;
            }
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

void UiDrawer::Label(const std::string& text, Rect r, int pixelSize, Color color, int anchor, Color outline) {
    const int column = anchor % 3, row = anchor / 3;
    const TextAlign align = column == 0 ? TextAlign::Left : column == 1 ? TextAlign::Center : TextAlign::Right;
    const TextTexture* t = m_text.Get(text, pixelSize, static_cast<int>(std::ceil(std::max(r.width, 1.0f))), align);
    if (!t) return;
    const float w = static_cast<float>(t->width), h = static_cast<float>(t->height);
    float x = column == 0 ? r.x : column == 1 ? r.center().x - w / 2 : r.xMax() - w;
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + h / 2 : r.y + h;
    const std::string owner = m_drawing ? (m_drawing->gameObject().fileId().empty() ? m_drawing->gameObject().name()
                                                                                     : m_drawing->gameObject().fileId())
                                        : std::string();
    m_textBoxes.push_back({text, owner, {std::round(x), std::round(top) - h, w, h}, color});
    m_textOwners.push_back({m_drawing, m_drawn});
    m_signature = m_signature * 31 + std::hash<std::string>{}(text) + static_cast<std::size_t>(std::lround(x * 7 + top));
    // The outline is part of what lies behind the text: drawn in both passes of the contrast check.
    if (outline.a > 0) {
        const float ring = std::max(1.0f, std::round(static_cast<float>(pixelSize) / 14.0f));
        for (int k = 0; k < 8; ++k) {
            const float angle = static_cast<float>(k) * 0.7853982f;
            TextRenderer::Draw(*t, std::round(x + ring * std::cos(angle)), std::round(top + ring * std::sin(angle)),
                               outline.r, outline.g, outline.b, outline.a * color.a);
        }
    }
    if (m_drawTexts) TextRenderer::Draw(*t, std::round(x), std::round(top), color.r, color.g, color.b, color.a);
}

void UiDrawer::DrawWidget(engine::Widget& widget, Rect r) {
    const float alpha = widget.groupAlpha();
    auto* selectable = widget.gameObject().GetComponent<engine::Selectable>();
    // Interactable and pressed looks, as a colour tint of the widget's pictures.
    Color tint = Color::white();
    if (selectable) {
        // A slider nobody can move is a gauge (progress, ability bars), not a disabled control.
        const bool gauge = dynamic_cast<engine::Slider*>(selectable) != nullptr;
        if (!selectable->IsInteractable()) {
            if (!gauge) tint = {0.78f, 0.78f, 0.78f, 0.5f};
        } else if (selectable->screenRect().Contains(m_pointer)) {
            engine::Widget* hit = engine::EventSystem::Current().RaycastWidget(m_pointer);
            bool onTop = hit && hit->gameObject().GetComponentInParent<engine::Selectable>() == selectable;
            if (onTop) tint = m_held ? Color{0.7f, 0.7f, 0.7f, 1} : Color{0.93f, 0.93f, 0.93f, 1};
        }
    }
    tint.a *= alpha;
    const float scale = widget.rectTransform() ? widget.rectTransform()->canvasScale() : 1.0f;

    if (auto* image = dynamic_cast<engine::Image*>(&widget)) {
        Color c = Times(image->color, tint);
        if (c.a >= 0.5f) m_covers.push_back({&widget, m_drawn, r});
        const Sprite* sprite = m_sprites.Find(image->sprite);
        if (sprite && image->preserveAspect) r = FitAspect(r, *sprite);
        if (image->type == engine::ImageType::Filled) DrawFilledImage(*image, r, c, sprite);
        else if (sprite && sprite->sliced()) DrawSliced(*sprite, r, c, scale);
        else SpritePart(r, r, sprite, c);
    } else if (auto* text = dynamic_cast<engine::Text*>(&widget)) {
        Color c = text->color;
        c.a *= alpha;
        int px = std::max(1, static_cast<int>(std::lround(static_cast<float>(text->fontSize) * scale)));
        Label(text->plainText(), r, px, c, static_cast<int>(text->alignment), text->outlineColor);
    } else if (auto* slider = dynamic_cast<engine::Slider*>(&widget)) {
        if (HasOwnPictures(*slider)) return;
        const bool vertical = slider->direction == engine::SliderDirection::BottomToTop ||
                              slider->direction == engine::SliderDirection::TopToBottom;
        const bool reversed = slider->direction == engine::SliderDirection::RightToLeft ||
                              slider->direction == engine::SliderDirection::TopToBottom;
        const float v = std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        Rect track = vertical ? Rect{r.center().x - r.width * 0.2f, r.y, r.width * 0.4f, r.height}
                              : Rect{r.x, r.center().y - r.height * 0.2f, r.width, r.height * 0.4f};
        FillRect(track, Times({0.25f, 0.25f, 0.28f, 1}, tint));
        Rect fill = track;
        if (vertical) {
            fill.height = track.height * v;
            if (reversed) fill.y = track.yMax() - fill.height;
        } else {
            fill.width = track.width * v;
            if (reversed) fill.x = track.xMax() - fill.width;
        }
        FillRect(fill, Times({0.33f, 0.6f, 0.95f, 1}, tint));
        if (!slider->IsInteractable()) return;
        const float side = vertical ? r.width : r.height;
        const float at = reversed ? 1 - v : v;
        Vector2 c = vertical ? Vector2{r.center().x, r.y + r.height * at} : Vector2{r.x + r.width * at, r.center().y};
        FillRect({c.x - side / 2, c.y - side / 2, side, side}, Times({0.95f, 0.95f, 0.95f, 1}, tint));
    } else if (auto* toggle = dynamic_cast<engine::Toggle*>(&widget)) {
        if (HasOwnPictures(*toggle)) return;
        const float side = std::min(r.width, r.height);
        Rect box{r.x, r.center().y - side / 2, side, side};
        FillRect(box, Times({0.95f, 0.95f, 0.95f, 1}, tint));
        Outline(box, Times({0.3f, 0.3f, 0.3f, 1}, tint));
        if (toggle->isOn())
            FillRect({box.x + side * 0.22f, box.y + side * 0.22f, side * 0.56f, side * 0.56f}, Times({0.2f, 0.55f, 0.25f, 1}, tint));
    } else if (auto* dropdown = dynamic_cast<engine::Dropdown*>(&widget)) {
        if (HasOwnPictures(*dropdown)) return;
        FillRect(r, Times({0.95f, 0.95f, 0.95f, 1}, tint));
        Outline(r, Times({0.3f, 0.3f, 0.3f, 1}, tint));
        const int px = std::max(8, static_cast<int>(r.height * 0.5f));
        const int value = dropdown->value();
        if (!dropdown->captionText && value >= 0 && value < static_cast<int>(dropdown->options.size()))
            Label(dropdown->options[static_cast<std::size_t>(value)], {r.x + 8, r.y, r.width - r.height - 8, r.height},
                  px, Times({0.1f, 0.1f, 0.1f, 1}, tint), static_cast<int>(engine::TextAnchor::MiddleLeft));
        Label(dropdown->isExpanded() ? "\u25B2" : "\u25BC", {r.xMax() - r.height, r.y, r.height, r.height}, px,
              Times({0.2f, 0.2f, 0.2f, 1}, tint), static_cast<int>(engine::TextAnchor::MiddleCenter));
    } else if (auto* scroll = dynamic_cast<engine::ScrollRect*>(&widget)) {
        if (!scroll->content) return;
        Rect view = scroll->viewport ? scroll->viewport->screenRect() : r;
        Rect content = scroll->content->screenRect();
        if (scroll->vertical && content.height > view.height + 0.5f) {
            // A thin bar on the right shows where the view is along the content.
            float length = std::max(12.0f, view.height * view.height / content.height);
            float top = view.yMax() - (1 - scroll->verticalNormalizedPosition()) * (view.height - length);
            FillRect({view.xMax() - 6, top - length, 4, length}, {0.1f, 0.1f, 0.1f, 0.45f * alpha});
        }
        if (scroll->horizontal && content.width > view.width + 0.5f) {
            float length = std::max(12.0f, view.width * view.width / content.width);
            float left = view.x + scroll->horizontalNormalizedPosition() * (view.width - length);
            FillRect({left, view.y + 2, length, 4}, {0.1f, 0.1f, 0.1f, 0.45f * alpha});
        }
    } else if (dynamic_cast<engine::Button*>(&widget) && !widget.gameObject().GetComponent<engine::Graphic>()) {
        // A button without a picture of its own still needs a face to press.
        if (const Sprite* face = m_sprites.Find("button")) {
            DrawSliced(*face, r, Times({0.88f, 0.88f, 0.88f, 1}, tint), scale);
        } else {
            FillRect(r, Times({0.88f, 0.88f, 0.88f, 1}, tint));
            Outline(r, Times({0.35f, 0.35f, 0.35f, 1}, tint));
        }
    }
}

void UiDrawer::DrawDropdownList(engine::Dropdown& dropdown) {
    const auto rows = ListRows(dropdown);
    const float alpha = dropdown.groupAlpha();
    const int px = std::max(8, static_cast<int>(dropdown.screenRect().height * 0.5f));
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const bool chosen = static_cast<int>(i) == dropdown.value();
        const bool hovered = rows[i].Contains(m_pointer);
        Color bg = chosen ? Color{0.78f, 0.86f, 1, 1} : hovered ? Color{0.9f, 0.93f, 1, 1} : Color{1, 1, 1, 1};
        bg.a *= alpha;
        FillRect(rows[i], bg);
        Outline(rows[i], {0.6f, 0.6f, 0.6f, alpha});
        Label(dropdown.options[i], {rows[i].x + 8, rows[i].y, rows[i].width - 8, rows[i].height}, px,
              {0.1f, 0.1f, 0.1f, alpha}, static_cast<int>(engine::TextAnchor::MiddleLeft));
    }
}

// A text under a picture drawn after it (a dimmed page behind a question, say) is not meant to be read.
void UiDrawer::DropCoveredTexts() {
    std::vector<TextBox> kept;
    for (std::size_t i = 0; i < m_textBoxes.size(); ++i) {
        const auto [owner, order] = m_textOwners[i];
        const Rect box = m_textBoxes[i].rect;
        bool covered = false;
        for (const Cover& c : m_covers) {
            if (c.order <= order || !owner) continue;
            const engine::Transform& over = c.widget->transform();
            if (&over == &owner->transform() || owner->transform().IsChildOf(over)) continue;
            covered = c.rect.x <= box.x && c.rect.y <= box.y && c.rect.xMax() >= box.xMax() && c.rect.yMax() >= box.yMax();
            if (covered) break;
        }
        if (!covered) kept.push_back(m_textBoxes[i]);
    }
    m_textBoxes = std::move(kept);
}

void UiDrawer::Draw(engine::World&, int screenWidth, int screenHeight, Vector2 pointer, bool pointerHeld, bool texts) {
    m_pointer = pointer;
    m_held = pointerHeld;
    m_drawTexts = texts;
    m_textBoxes.clear();
    m_textOwners.clear();
    m_covers.clear();
    m_drawn = 0;
    m_signature = 0;
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glOrtho(0, screenWidth, 0, screenHeight, -1, 1);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

    std::vector<engine::Dropdown*> open;
    for (engine::Canvas* canvas : engine::Canvas::AllInDrawOrder()) {
        for (const auto& item : canvas->DrawList()) {
            std::optional<Rect> clip = item.widget->clipRect();
            if (clip) {
                glEnable(GL_SCISSOR_TEST);
                glScissor(static_cast<GLint>(std::floor(clip->x)), static_cast<GLint>(std::floor(clip->y)),
                          static_cast<GLsizei>(std::ceil(clip->width)), static_cast<GLsizei>(std::ceil(clip->height)));
            }
            m_drawing = item.widget;
            m_signature = m_signature * 31 + std::hash<const void*>{}(item.widget) +
                          static_cast<std::size_t>(std::lround(item.rect.x * 3 + item.rect.y * 5 + item.rect.width));
            DrawWidget(*item.widget, item.rect);
            m_drawing = nullptr;
            ++m_drawn;
            if (clip) glDisable(GL_SCISSOR_TEST);
            if (auto* d = dynamic_cast<engine::Dropdown*>(item.widget); d && d->isExpanded()) open.push_back(d);
        }
    }
    // An open list lies over every canvas, as it would on a phone.
    for (engine::Dropdown* d : open) {
        m_drawing = d;
        DrawDropdownList(*d);
        m_drawing = nullptr;
    }
    DropCoveredTexts();
}

}  // namespace app::frontend
