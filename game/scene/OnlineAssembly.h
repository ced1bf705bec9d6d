#pragma once

namespace brim {

class GameLeaderboardMenu;
class GameObject;
class MenuKeys;
class GameMainMenu;
class Scene;
class TavimoInternalADAndNotice;

// The online side of the game scene: the ranking client on the object tagged
// "GameNetwork", the rank screen the main menu opens, and the in-house ad and notice with
// its window.
class OnlineAssembly {
public:
    // The ranking client, before the start-up asks it for an id.
    static void Build(Scene& scene);

    struct Screens {
        GameLeaderboardMenu* leaderboard = nullptr;
        TavimoInternalADAndNotice* inHouse = nullptr;
    };
    // The rank screen and the in-house window under the UI root, the rank screen opened by
    // the main menu's rank-list control; keys go to `keys` when there are any.
    static Screens BuildScreens(Scene& scene, GameObject& ui, GameMainMenu* mainMenu, MenuKeys* keys);
};

}  // namespace brim
