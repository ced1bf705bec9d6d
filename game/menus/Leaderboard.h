#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace brim {

class GameObject;
class Label;
class LeaderboardPlayerInfo;
class Panel;

// One rank list. Opening it posts the player's total and shows the rows the server sends
// back; for 10 s after a success a reopening shows the same rows without asking again.
class Leaderboard : public Behaviour<Leaderboard> {
public:
    static constexpr float kRowStep = 74.5f;
    static constexpr double kUpdateWait = 10.0;
    // The server's hundred and the player's own row; an answer's further rows are not read.
    static constexpr int kMaxRows = 101;
    static constexpr const char* kConnecting = "Connecting...";
    static constexpr const char* kConnectionFails = "Connection fails，Please retry";

    // 0 total wins, 1 weekly wins, 2 total kills.
    int leaderboardNum = 0;
    Ref<GameObject> leaderboardPlayerInfo_Template;
    Ref<GameObject> instantiatePoint;
    Ref<LeaderboardPlayerInfo> myLeaderboardPlayerInfo;
    // Shown while loading; holds the connecting label.
    Ref<GameObject> bgs;
    Ref<Label> connecting_UILabel;
    Ref<Panel> uiPanel;

    Vector3 instantiatePoint_OriginLocalPosition;
    Vector2 uiPanel_Offset;
    bool wasInitialize = false;
    bool canUpdate = true;
    std::string playerNum;

    void Open();
    void Close();
    void GetPlayerInfoFromNetwork();
    void GetPlayerInfoFromNetworkSucceed(const std::string& playerInfoss);
    void GetPlayerInfoFromNetworkFailed();

private:
    void Initialize();
    void InstantiatePlayerInfos(const std::string& playerInfoss);
    void RemoveRows();
    void SetConnectingKey(const char* key);
};

}  // namespace brim
