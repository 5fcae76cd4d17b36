#pragma once
// Builds the runner's tunnel once, when it starts: lenghtRoad copies of the segment template partOfRoad laid
// end to end along z from z = -5, 10 units apart, as its children ("partOfRoad_0", ...); from the seventh
// segment on each gets a coin or an enemy. The segments then recycle themselves (PartOfRoadManager); posBegin
// is where the next one goes. It also swings the offset posX (between -20 and 20) that bends the tunnel's look.
// One per scene: a second RoadManager destroys its object at once.
#include "platform/engine/Engine.h"
#include "runner/FirstInstance.h"

namespace Skylane {

class RoadManager : public FirstInstance<RoadManager> {
public:
    engine::Ref<engine::GameObject> partOfRoad;  // segment template: a PartOfRoadManager, child 0 a PlaneController
    int lenghtRoad = 0;
    float tunnelWidth = 4.0f;
    float tunnelHeight = 4.0f;
    float posX = 0;
    float posY = 0;
    engine::Vector3 posBegin;
    bool flagX = true;
    bool flagY = true;
    float timeLast = 0;

    void CreateRoad();
    // The offset steps (only MovePosX* run, once per 0.03 s of game time while Playing).
    void MovePosXLeft();
    void MovePosXRight();
    void MovePosYTop();
    void MovePosYDow();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
};

}  // namespace Skylane
