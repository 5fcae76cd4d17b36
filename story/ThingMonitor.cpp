/*
 * Drives the labels by polling and the clock by delayed calls. OnUpdate compares the set sizes
 * with the remembered ones and passes changes to ShowCount, while SecondElapsed books its own next
 * call until the time is up. The two paths meet in m_gameOver, which the clock sets and OnUpdate
 * reads before raising AllDead.
 */
#include "story/ThingMonitor.h"

#include <algorithm>

#include "platform/ui/Text.h"

namespace {
constexpr const char* k_Tick = "SecondElapsed";
}

int ThingMonitor::CheckpointCount() const { return Set ? Set->Count() : 0; }
int ThingMonitor::StarCount() const { return StarSet ? StarSet->Count() : 0; }

void ThingMonitor::OnEnable() { UpdateText(); }

void ThingMonitor::OnStart() { Init(); }

void ThingMonitor::Init() { CallLater(k_Tick, 1.0f); }

// The total only grows. With 5 members seen and 3 left the label reads "2 / 5"; if the set later
// holds 6, it reads "0 / 6".
void ThingMonitor::ShowCount(Core::Utilities::LabelLine& line, engine::Text* label, int count, int& total) {
    if (!showCollectedOfTotal) return line.Show(label, count);
    total = std::max(total, count);
    line.Show(label, total - count, " / ", total);
}

void ThingMonitor::UpdateText() {
    ShowCount(m_checkpointsLine, CheckpointsText.get(), CheckpointCount(), m_totalCheckpoints);
}

void ThingMonitor::UpdateStarsText() { ShowCount(m_starsLine, StarsText.get(), StarCount(), m_totalStars); }

void ThingMonitor::SecondElapsed() {
    // A paused tick books the next one without counting, so the clock can resume; returning
    // without that call would stop it for good.
    if (m_pause) {
        CallLater(k_Tick, 1.0f);
        return;
    }
    ++m_totalSeconds;
    // Minutes and seconds left; division truncates toward zero, so the seconds keep the sign ("0m -1s ").
    const int remaining = levelTime - m_totalSeconds;
    m_clockLine.Show(TimeText.get(), remaining / 60, "m ", remaining % 60, "s ");
    // The flag is set after TimeElapsed, so a listener of timeCompleted still reads gameOver() as
    // false. No further tick is booked from here.
    if (m_totalSeconds >= levelTime) {
        if (!m_gameOver) {
            TimeElapsed();
            m_gameOver = true;
        }
        return;
    }
    if (!m_gameOver) CallLater(k_Tick, 1.0f);
}

void ThingMonitor::TimeElapsed() { SafelyBroadcastWaveCompletedEvent(); }

void ThingMonitor::SafelyBroadcastWaveCompletedEvent() {
    if (CheckpointCount() > 0) timeCompleted.Invoke();
}

void ThingMonitor::OnUpdate() {
    int count = CheckpointCount();
    // The remembered count starts at -1, so the first update counts as a change even when the set
    // is empty or missing.
    if (count != m_previousCount) {
        UpdateText();
        m_previousCount = count;
        if (count <= 0 && !m_gameOver) AllDead.Invoke();
    }
    int stars = StarCount();
    if (stars != m_previousCountStars) {
        UpdateStarsText();
        m_previousCountStars = stars;
    }
}

BW_COMPONENT(ThingMonitor, "ThingMonitor") {
    t.Setting("Set", &ThingMonitor::Set);
    t.Setting("StarSet", &ThingMonitor::StarSet);
    t.Setting("showCollectedOfTotal", &ThingMonitor::showCollectedOfTotal);
    t.Setting("AllDead", &ThingMonitor::AllDead);
    t.Setting("timeCompleted", &ThingMonitor::timeCompleted);
    t.Setting("CheckpointsText", &ThingMonitor::CheckpointsText);
    t.Setting("StarsText", &ThingMonitor::StarsText);
    t.Setting("TimeText", &ThingMonitor::TimeText);
    t.Setting("levelTime", &ThingMonitor::levelTime);
    t.Property("previousCount", &ThingMonitor::previousCount);
    t.Property("previousCountStars", &ThingMonitor::previousCountStars);
    t.Property("totalSeconds", &ThingMonitor::totalSeconds);
    t.Property("gameOver", &ThingMonitor::gameOver);
    t.Property("pause", &ThingMonitor::pause);
    t.Method("Pause", &ThingMonitor::Pause);
    t.Method("SecondElapsed", &ThingMonitor::SecondElapsed);
}
