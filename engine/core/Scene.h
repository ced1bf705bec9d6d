#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/Time.h"
#include "engine/core/TimerQueue.h"

namespace brim {

// An engine layer (physics, renderer, audio) that the frame loop drives.
class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // After every FixedUpdate of one physics step.
    virtual void FixedStep(float /*dt*/) {}
    // After LateUpdate, before deferred destruction: drawing, sound positions.
    virtual void EndOfFrame() {}
    // An object is about to be freed; drop anything that points at it.
    virtual void OnObjectDestroyed(GameObject& /*obj*/) {}
};

// All loaded content and the frame loop that drives it.
class Scene {
public:
    Scene();
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // --- objects ---
    // A new active root object (or child of `parent`). During a scene load its components
    // wake only when the whole scene has been built.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // An inactive tree used only as a source for Instantiate; it never runs.
    // Children are added with CreateObject(name, &templateRoot).
    GameObject& CreateTemplate(std::string name);

    // Copies `original` with its children and components; the copy's root is named
    // "<name>(Clone)", keeps the original's active switch, and wakes at once if active.
    GameObject& Instantiate(const GameObject& original, GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);

    // A copy made ahead of need and brought in later by Instantiate: making it runs nothing
    // and puts it in no index, so the copying leaves the frame that needs the object.
    class PreparedCopy {
    public:
        PreparedCopy();
        PreparedCopy(PreparedCopy&&) noexcept;
        PreparedCopy& operator=(PreparedCopy&&) noexcept;
        ~PreparedCopy();
        explicit operator bool() const { return tree_ != nullptr; }

    private:
        friend class Scene;
        std::unique_ptr<GameObject> tree_;
        std::string sceneName_;
    };
    // A copy of `original` as it is now.
    PreparedCopy Prepare(const GameObject& original);
    // What Instantiate(original, position, rotation, parent) would have made when `copy` was
    // prepared. `copy` must hold one; it is empty afterwards.
    GameObject& Instantiate(PreparedCopy&& copy, const Vector3& position, const Quaternion& rotation,
                            GameObject* parent = nullptr);
    // The same for Instantiate(original, parent): the copy keeps the pose it was made with.
    GameObject& Instantiate(PreparedCopy&& copy, GameObject* parent = nullptr);

    // Destroyed at the end of this frame (or after `delay` seconds of game time).
    void Destroy(GameObject& obj, double delay = 0.0);
    void Destroy(Component& component, double delay = 0.0);

    // First active object with the tag, or null.
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag) const;
    // First active root or descendant with the name.
    GameObject* Find(std::string_view name) const;
    // The same within one object's tree, itself included.
    static GameObject* Find(GameObject& root, std::string_view name);
    std::size_t objectCount() const { return objectCount_; }
    const std::vector<std::unique_ptr<GameObject>>& roots() const { return roots_; }
    const std::vector<std::unique_ptr<GameObject>>& templates() const { return templates_; }

    // --- scenes by name ---
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(std::string name, SceneBuilder builder);
    // Single: everything loaded so far is destroyed first. Additive: added beside it.
    // False when no scene has that name.
    bool LoadScene(std::string_view name, bool additive = false);
    // Build objects outside LoadScene with the same deferred wake-up (tests, tools).
    void BuildScene(std::string_view name, const SceneBuilder& builder);

    // --- time and the frame loop ---
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    // One frame that took `realDeltaSeconds` of real time. It ends with WaitForSaves.
    void Tick(double realDeltaSeconds);
    // Waits until what the provided store was handed is safe from a sudden end, so that
    // nothing the player has been shown can be lost. Called before a frame is shown.
    void WaitForSaves();
    TimerQueue& timers() { return timers_; }
    RoutineRunner& routines() { return routines_; }

    // --- engine layers and services ---
    void AddSystem(SceneSystem& system) { systems_.push_back(&system); }
    void RemoveSystem(SceneSystem& system);
    // Services (store, audio device, HTTP) are owned elsewhere and found here by type.
    template <class T>
    void Provide(T* service) { services_[std::type_index(typeid(T))] = service; }
    template <class T>
    T* Get() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }

private:
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void AddRoot(std::unique_ptr<GameObject> obj);
    std::unique_ptr<GameObject> DetachFromOwner(GameObject& obj);
    void AttachComponent(GameObject& obj, std::unique_ptr<Component> c);
    void SetActive(GameObject& obj, bool active);
    void MarkActiveInHierarchy(GameObject& obj, bool parentActive);
    void SetEnabled(Component& c, bool enabled);
    void Reparent(GameObject& obj, GameObject* newParent, bool worldPositionStays);
    std::uint64_t NextTransformStamp() { return ++transformStamps_; }
    void Wake(GameObject& root);
    void WakeObject(GameObject& obj);
    void Sleep(GameObject& root);
    void BeginRunning(Component& c);
    void EndRunning(Component& c);
    void RunPendingStarts();
    void RunFixedSteps();
    void JoinFrameLists(Component& c);
    void LeaveFrameLists(Component& c);
    template <class Hook>
    void ForEachRunning(int list, Hook hook);
    void CompactFrameLists();
    void FlushDestroyed();
    void DestroyNow(GameObject& obj);
    void DestroyNow(Component& c);
    void TearDown(Component& c);
    void IndexTag(GameObject& obj);
    void UnindexTag(GameObject& obj);
    std::unique_ptr<GameObject> CopyOf(const GameObject& original);
    GameObject& Adopt(std::unique_ptr<GameObject> copy, GameObject* parent, const std::string& originalScene,
                      const Vector3* position, const Quaternion* rotation);
    std::unique_ptr<GameObject> CloneTree(const GameObject& source, GameObject* parent, bool asRoot);
    void Reserve(const GameObject& source, class CloneContext& ctx);

    Time time_;
    TimerQueue timers_;
    RoutineRunner routines_;
    std::vector<std::unique_ptr<GameObject>> roots_;
    std::vector<std::unique_ptr<GameObject>> templates_;
    // Objects by tag in the order they were tagged. Leaving clears a slot instead of closing
    // the gap, so destroying a tree costs no walk over the thousands of untagged objects; the
    // list closes its gaps once they are half of it.
    struct TagList {
        std::vector<GameObject*> objects;
        std::size_t holes = 0;
    };
    std::unordered_map<std::string, TagList> tagged_;
    // Running, started components by the frame hook they override: FixedUpdate, Update, LateUpdate.
    std::vector<Component*> frameLists_[3];
    bool frameListHoles_[3] = {false, false, false};
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Object>> pendingDestroy_;
    std::vector<SceneSystem*> systems_;
    std::unordered_map<std::type_index, void*> services_;
    std::map<std::string, SceneBuilder, std::less<>> builders_;
    // Objects built by a scene load that has not finished yet.
    std::vector<GameObject*>* loading_ = nullptr;
    unsigned loadBatch_ = 0;
    unsigned loadBatches_ = 0;  // loads so far; each gets its own batch number
    std::string loadingName_;
    std::optional<std::string> pendingSingleLoad_;
    std::uint64_t transformStamps_ = 0;
    bool inTick_ = false;
    std::size_t objectCount_ = 0;
};

}  // namespace brim
