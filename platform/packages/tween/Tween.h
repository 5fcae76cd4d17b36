#pragma once
// Tweening of one local-scale axis of a transform towards a value over scaled game time, with an easing curve.
//
// Tweens advance in the world's update step (after every OnUpdate) by the scaled frame delta, so a time scale of
// 0 holds them. A tween whose transform has been destroyed ends quietly at its next step. A new tween on the same
// transform and axis replaces the running one, so two tweens never fight over one value. Running tweens live in
// one list whose room is reserved when the tweener is made, and finished entries leave it, so a tween started in
// play allocates nothing.
#include <cstdint>
#include <vector>

#include "platform/engine/Engine.h"

namespace tween {

enum class Ease { Linear, InBack };
enum class Axis { X, Y, Z };

// Eased progress for t in [0, 1]: 0 at 0, 1 at 1. InBack dips below 0 first (it pulls back before it goes).
float Evaluate(Ease ease, float t);

struct TweenId {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const TweenId&) const = default;
};

class Tweener : public engine::WorldSystem {
public:
    explicit Tweener(engine::World& world);

    // Tweens `axis` of target's local scale from its present value to `to` over `duration` seconds of scaled
    // time. A duration of 0 or less sets the value at once and returns an absent id.
    TweenId ScaleAxis(engine::Transform& target, Axis axis, float to, float duration, Ease ease = Ease::Linear);
    void Cancel(TweenId id);
    bool IsRunning(TweenId id) const;
    // Whether any tween is running on this transform.
    bool IsTweening(const engine::Transform& target) const;
    std::size_t activeCount() const { return m_active.size(); }

    void AfterUpdate(float scaledDelta) override;

private:
    struct Active {
        TweenId id;
        engine::Ref<engine::Transform> target;
        Axis axis = Axis::X;
        float from = 0;
        float to = 0;
        float duration = 0;
        float elapsed = 0;
        Ease ease = Ease::Linear;
    };
    static void Apply(engine::Transform& target, Axis axis, float value);
    static float Read(const engine::Transform& target, Axis axis);

    std::vector<Active> m_active;
    std::uint64_t m_nextId = 1;
};

// The running world's tweener.
Tweener& Tweens();
// LeanTween-style shorthand for the common case: the Y axis of an object's scale.
TweenId ScaleY(engine::GameObject& object, float to, float duration, Ease ease = Ease::Linear);

}  // namespace tween
