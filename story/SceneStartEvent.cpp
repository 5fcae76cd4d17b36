/*
 * Exposes the event as a setting, so scene data can bind its calls.
 */
#include "story/SceneStartEvent.h"

BW_COMPONENT(SceneStartEvent, "SceneStartEvent") { t.Setting("OnSceneStart", &SceneStartEvent::OnSceneStart); }
