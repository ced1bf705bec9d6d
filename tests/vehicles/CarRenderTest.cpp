#include <set>
#include <utility>

#include "engine/physics/PhysicsWorld.h"
#include "game/hud/HpUI.h"
#include "game/match/GameManager.h"
#include "game/scene/VehicleAssembly.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/CarUIs.h"
#include "tests/render/RenderTestKit.h"

namespace brim::rendertest {
namespace {

// The car models drawn by the renderer from above, as the follow camera sees them.
class CarRenderTest : public RenderFixture {
protected:
    void SetUp() override {
        RenderFixture::SetUp();
        if (HasFatalFailure()) return;
        physics = std::make_unique<PhysicsWorld>(*scene);
        GameObject& gm = scene->CreateObject("GameManager");
        gm.SetTag("GameManager");
        gm.AddComponent<GameManager>();
        GameObject& hp = scene->CreateObject("HpUIManager");
        hp.SetTag("HpUIManager");
        templates = VehicleAssembly::Build(*scene);
        camera->transform().SetEulerAngles({90, 0, 0});
        camera->transform().SetPosition({0, 60, 0});
    }
    void TearDown() override {
        physics.reset();
        RenderFixture::TearDown();
    }
    Car& Place(GameObject& t, const Vector3& at) {
        Car& car = *scene->Instantiate(t, at, Quaternion::identity()).GetComponent<Car>();
        car.Initialize(true, 100.0f);
        return car;
    }
    std::unique_ptr<PhysicsWorld> physics;
    VehicleAssembly::CarTemplates templates;
};

TEST_F(CarRenderTest, ACarShowsItsPaintItsHeartsAndItsShadow) {
    camera->orthographicSize = 6.0f;
    Car& car = Place(*templates.store[1], {0, 0.05f, 0});  // the yellow taxi
    for (int i = 0; i < 3; ++i) Frame();
    const Image& img = Frame();
    // The bonnet, in front of the cabin, shows the first paint.
    const std::uint8_t* bonnet = PixelOf(img, *camera, car.transform().position() + Vector3{0, 1.5f, 1.8f});
    EXPECT_GT(bonnet[0], 120);
    EXPECT_GT(bonnet[1], 100);
    EXPECT_LT(bonnet[2], bonnet[1] / 2) << "yellow";
    // Its hearts float above the car while a match is played, and stay off the menu and the
    // end screens, where a strong car's block would print over their titles.
    ASSERT_EQ(static_cast<int>(car.carUIs->hpUI->hearts.size()), car.maxHp);
    const Vector3 firstHeart = car.carUIs->hpUI->hearts[0]->transform().position();
    const GameState before = GameManager::gameState;
    for (const auto& [state, shown] : {std::pair{GameState::Start, true}, std::pair{GameState::Pause, true},
                                       std::pair{GameState::StandBy, false}, std::pair{GameState::End, false}}) {
        GameManager::gameState = state;
        Frame();
        const std::uint8_t* heart = PixelOf(Frame(), *camera, firstHeart);
        EXPECT_EQ(heart[0] > 150 && heart[1] < 80, shown) << static_cast<int>(state);
    }
    GameManager::gameState = before;
    // The light comes from the right, so the ground just left of the car lies in its shadow.
    ASSERT_LT(light->transform().forward().x, 0.0f);
    const Vector3 inShadow = car.transform().position() + Vector3{-1.25f, 0, 0};
    const Vector3 lit = car.transform().position() + Vector3{3.0f, 0, 0};
    EXPECT_LT(LumaOf(img, *camera, inShadow), LumaOf(img, *camera, lit) * 0.8f);
}

TEST_F(CarRenderTest, ModelsLookDifferentFromAbove) {
    camera->orthographicSize = 6.0f;
    std::set<GameObject*> models(templates.computer.begin(), templates.computer.end());
    models.insert(templates.store.begin(), templates.store.end());
    // Each model alone under the camera; its top view sampled on a grid over its footprint.
    std::set<std::vector<int>> views;
    for (GameObject* t : models) {
        Car& car = Place(*t, {0, 0.05f, 0});
        Frame();
        const Image& img = Frame();
        std::vector<int> view;
        for (int dz = -8; dz <= 8; ++dz)
            for (int dx = -2; dx <= 2; ++dx) {
                const std::uint8_t* p = PixelOf(img, *camera, Vector3{dx * 0.5f, 0, dz * 0.5f});
                for (int c = 0; c < 3; ++c) view.push_back(p[c] / 32);
            }
        EXPECT_TRUE(views.insert(view).second) << t->name << " looks like another model";
        car.ForceDestroyObj();
        Frame();
    }
}

}  // namespace
}  // namespace brim::rendertest
