#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/audio/AudioClip.h"
#include "engine/physics/VehicleRig.h"
#include "engine/render/Color.h"
#include "game/hud/FlagType.h"
#include "game/match/PlayerInformation.h"
#include "game/match/WeaponType.h"
#include "game/content/CarModel.h"
#include "game/scene/CombatAssembly.h"
#include "game/scene/ModelPiece.h"

namespace brim {

class GameObject;
class GameObjectPool;
class Scene;

// Builds the car templates from the model files of assets/cars (written by tools/cars):
// physics rig, game numbers, store texts, paints and a low-poly model of boxes, cylinders
// and cones; plus the heart blocks the cars show.
class VehicleAssembly {
public:
    // Layer of the car cores, the only thing the gunners' detection spheres meet.
    static constexpr int CarCoreLayer = 9;
    // Spare magazines of a built-in gun, whatever its data says: hours of firing.
    static constexpr int BuiltInMagazines = 100000;

    using Piece = ModelPiece;
    using CarModel = brim::CarModel;
    using WeaponMount = CarModel::WeaponMount;
    struct CarTemplates {
        std::vector<GameObject*> computer;  // CarCreater's order, ordinary to strongest
        std::vector<GameObject*> store;     // store index order
        GameObjectPool* hpUIPool = nullptr;
    };

    // What every car template shares: the wreck's fire and the clips.
    struct Shared {
        GameObject* fire_Template = nullptr;
        AudioClip turboStartSound, turboSound, brakeSound;
        CombatAssembly::CarClips carClips;
    };

    static std::string DefaultAssetsRoot();

    // The inactive template of one model, ready for Instantiate and Car.Initialize.
    static GameObject& BuildTemplate(Scene& scene, const CarModel& model, const Shared& shared);
    static GameObject& BuildTemplate(Scene& scene, const CarModel& model);
    // Every model of roster.json as templates, and the heart blocks under the object tagged
    // "HpUIManager". A ContentError when the roster or a model it names cannot be used.
    static CarTemplates Build(Scene& scene, const std::string& assetsRoot = DefaultAssetsRoot());
    // The heart-block template and its pool, registered as the heart-block pool.
    static GameObjectPool& BuildHeartBlocks(Scene& scene, GameObject& hpUIManager);
};

}  // namespace brim
