#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/CopyReserve.h"
#include "engine/core/Object.h"
#include "game/hud/GameBroadcastEventType.h"
#include "game/match/MatchServices.h"
#include "game/spawning/SpawnServices.h"
#include "game/vehicles/CarServices.h"
#include "game/world/WorldServices.h"

namespace brim {

class GameObject;
class Transform;

// The feed of one-line announcements (tag "BroadcastSystem"): each post makes a label from
// the template under this object and stacks the lines, newest at the bottom.
class BroadcastSystem : public Behaviour<BroadcastSystem>,
                        public CarBroadcastApi,
                        public BroadcastFeedApi,
                        public BroadcastResetApi,
                        public BroadcastSystemApi {
public:
    static constexpr float LineSpacing = 40.0f;
    // Lines are copied ahead, as a death's line comes in the frame that already pays for the
    // death: this many at load, and one at a time TopUpDelay after one is taken.
    static constexpr std::size_t ReadyLines = 3;
    static constexpr double TopUpDelay = 1.0;

    // Oldest first; entries read null once their label has removed itself.
    std::vector<Ref<GameObject>> messageList;
    Ref<GameObject> broadcastMessage_Template;

    // The line is worded now and shown in a later frame (LaterFrames).
    void AddNewBroadcastMessage(GameBroadcastEventType gameBroadcastEventType, const std::string& whoOrWhere) override;
    void AddNewBroadcastMessage(const std::string& message) override;
    // The line of the kind in the current language; death lines count the survivors left.
    static std::string CombineContent(GameBroadcastEventType gameBroadcastEventType, const std::string& whoOrWhere);

    // Posts nothing; the match start calls it.
    void Welcome() override;
    // Posts the goal of the match.
    void Welcome1();
    void Reset() override;
    void ClearAll();
    void ClearNull();
    // A restarted line under this object, or null without a template.
    Transform* InstanitateBroadcastMessage(const std::string& message);
    void SetBroadcastMessagePosition();

    // The copies are made at load; a feed given its template only after waking makes them
    // before its first frame.
    void Awake() override;
    void Start() override;
    std::size_t ReadyLineCount() const;

private:
    void KeepReady();

    CopyReserve ready_;
    // Clearings so far: a line worded before one is not shown after it.
    unsigned clears_ = 0;
};

}  // namespace brim
