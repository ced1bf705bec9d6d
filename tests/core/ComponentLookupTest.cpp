// GetComponent finds a class by its key where it has one: it must still answer exactly as a
// dynamic_cast over the components would, for subclasses, classes derived without
// Behaviour<>, interfaces and components already destroyed.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Widget.h"

namespace brim {
namespace {

class Vehicle : public Behaviour<Vehicle> {};
class Truck : public Behaviour<Truck, Vehicle> {};
// Derived without Behaviour<>: it carries Truck's key, so only a cast can tell it apart.
class Wreck : public Truck {
public:
    std::unique_ptr<Component> Clone() const override { return std::make_unique<Wreck>(*this); }
};
struct Noisy {
    virtual ~Noisy() = default;
};
class Horn : public Behaviour<Horn>, public Noisy {};

template <class T>
T* FirstByCast(const GameObject& obj) {
    for (const auto& c : obj.components())
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) return t;
    return nullptr;
}

template <class T>
void ExpectSameAsCast(const std::vector<GameObject*>& objects, const char* type) {
    for (const GameObject* obj : objects) {
        EXPECT_EQ(obj->GetComponent<T>(), FirstByCast<T>(*obj)) << type << " on " << obj->name;
        std::vector<T*> byCast;
        for (const auto& c : obj->components())
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) byCast.push_back(t);
        EXPECT_EQ(obj->GetComponentsInChildren<T>(true), byCast) << type << " on " << obj->name;
    }
}

void ExpectAllSameAsCast(const std::vector<GameObject*>& objects) {
    ExpectSameAsCast<Vehicle>(objects, "Vehicle");
    ExpectSameAsCast<Truck>(objects, "Truck");
    ExpectSameAsCast<Wreck>(objects, "Wreck");
    ExpectSameAsCast<Horn>(objects, "Horn");
    ExpectSameAsCast<Noisy>(objects, "Noisy");
    ExpectSameAsCast<Widget>(objects, "Widget");
    ExpectSameAsCast<Panel>(objects, "Panel");
    ExpectSameAsCast<Label>(objects, "Label");
    ExpectSameAsCast<Component>(objects, "Component");
}

TEST(ComponentLookupTest, FindsWhatACastOverTheComponentsFinds) {
    Scene scene;
    std::vector<GameObject*> objects;
    auto make = [&](const std::string& name) -> GameObject& {
        objects.push_back(&scene.CreateObject(name));
        return *objects.back();
    };
    make("Empty");
    make("Vehicle").AddComponent<Vehicle>();
    make("Truck").AddComponent<Truck>();
    make("Wreck").AddComponent<Wreck>();
    GameObject& convoy = make("VehicleThenTruck");
    convoy.AddComponent<Vehicle>();
    convoy.AddComponent<Truck>();
    GameObject& wreckFirst = make("WreckThenTruck");
    wreckFirst.AddComponent<Wreck>();
    wreckFirst.AddComponent<Truck>();
    GameObject& loud = make("HornThenTruck");
    loud.AddComponent<Horn>();
    loud.AddComponent<Truck>();
    make("Panel").AddComponent<Panel>();
    make("Label").AddComponent<Label>();
    GameObject& mixed = make("TruckThenLabel");
    mixed.AddComponent<Truck>();
    mixed.AddComponent<Label>();
    ExpectAllSameAsCast(objects);

    EXPECT_EQ(scene.Find("Wreck")->GetComponent<Truck>(), scene.Find("Wreck")->GetComponent<Wreck>());
    EXPECT_EQ(scene.Find("Truck")->GetComponent<Wreck>(), nullptr);
    EXPECT_NE(scene.Find("Panel")->GetComponent<Widget>(), nullptr);
    EXPECT_EQ(scene.Find("Label")->GetComponent<Panel>(), nullptr);

    // Destroyed components: marked in the frame, then gone after it.
    scene.Destroy(*convoy.GetComponent<Vehicle>());
    scene.Destroy(*wreckFirst.GetComponent<Wreck>());
    ExpectAllSameAsCast(objects);
    EXPECT_NE(convoy.GetComponent<Vehicle>(), nullptr);  // the Truck is a Vehicle too
    scene.Tick(0.02);
    ExpectAllSameAsCast(objects);
}

}  // namespace
}  // namespace brim
