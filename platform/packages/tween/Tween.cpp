#include "platform/packages/tween/Tween.h"

#include <algorithm>

namespace tween {

BW_WORLD_SYSTEM(Tweener, 600);

float Evaluate(Ease ease, float t) {
    t = engine::Mathf::Clamp01(t);
    switch (ease) {
        case Ease::InBack: {
            // The usual back constant: about a 10% pull-back at its deepest.
            constexpr float k_c1 = 1.70158f;
            constexpr float k_c3 = k_c1 + 1.0f;
            return k_c3 * t * t * t - k_c1 * t * t;
        }
        case Ease::Linear:
            break;
    }
    return t;
}

namespace {
// Tweens running at once in a busy scene (a few panels opening and closing): room kept for the world's life, so
// starting one in play allocates nothing; more still work, growing the list once.
constexpr std::size_t k_TweensReserved = 32;
}  // namespace

Tweener::Tweener(engine::World&) { m_active.reserve(k_TweensReserved); }

float Tweener::Read(const engine::Transform& target, Axis axis) {
    engine::Vector3 s = target.localScale();
    return axis == Axis::X ? s.x : axis == Axis::Y ? s.y : s.z;
}

void Tweener::Apply(engine::Transform& target, Axis axis, float value) {
    engine::Vector3 s = target.localScale();
    (axis == Axis::X ? s.x : axis == Axis::Y ? s.y : s.z) = value;
    target.SetLocalScale(s);
}

TweenId Tweener::ScaleAxis(engine::Transform& target, Axis axis, float to, float duration, Ease ease) {
    std::erase_if(m_active, [&](const Active& a) { return a.target == &target && a.axis == axis; });
    if (duration <= 0) {
        Apply(target, axis, to);
        return {};
    }
    Active a;
    a.id = TweenId{m_nextId++};
    a.target = engine::Ref<engine::Transform>(&target);
    a.axis = axis;
    a.from = Read(target, axis);
    a.to = to;
    a.duration = duration;
    a.ease = ease;
    m_active.push_back(a);
    return a.id;
}

void Tweener::Cancel(TweenId id) {
    std::erase_if(m_active, [&](const Active& a) { return a.id == id; });
}

bool Tweener::IsRunning(TweenId id) const {
    return std::any_of(m_active.begin(), m_active.end(), [&](const Active& a) { return a.id == id; });
}

bool Tweener::IsTweening(const engine::Transform& target) const {
    return std::any_of(m_active.begin(), m_active.end(),
                       [&](const Active& a) { return a.target.get() == &target; });
}

void Tweener::AfterUpdate(float scaledDelta) {
    // Index loop: nothing called from here adds tweens, but a finished entry is removed in place.
    for (std::size_t i = 0; i < m_active.size();) {
        Active& a = m_active[i];
        engine::Transform* target = a.target.get();
        if (!target) {
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        a.elapsed += scaledDelta;
        // Frame deltas summed in float land a hair short of the duration; that still counts as the end.
        float t = a.elapsed / a.duration;
        if (t >= 1.0f - 1e-5f) {
            Apply(*target, a.axis, a.to);
            m_active.erase(m_active.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        Apply(*target, a.axis, engine::Mathf::LerpUnclamped(a.from, a.to, Evaluate(a.ease, t)));
        ++i;
    }
}

Tweener& Tweens() {
    Tweener* t = engine::World::Current().System<Tweener>();
    if (!t) throw engine::EngineError("no tweener in this world");
    return *t;
}

TweenId ScaleY(engine::GameObject& object, float to, float duration, Ease ease) {
    return Tweens().ScaleAxis(object.transform(), Axis::Y, to, duration, ease);
}

}  // namespace tween
