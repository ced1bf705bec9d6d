/*
 * Owns every live object and template as a tree and drives the components attached to them.
 * Objects arrive through CreateObject or as copies through Adopt, wake with Awake and OnEnable,
 * get Start from a queue, and then sit in per-hook lists that Tick walks each frame. Immediate
 * calls and deferred ones meet in shared flags: activeInHierarchy_, running_ and the load batch
 * decide which hooks may run. Destruction is queued and carried out near the end of Tick. Hooks
 * can change the scene at nearly any point, so loops re-read sizes, hold Refs and recheck state
 * after each call.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/CloneContext.h"
#include "engine/core/KeyValueStore.h"
#include "engine/core/Log.h"

namespace brim {

namespace {
// A frame never runs more physics steps than this; the rest of its time is dropped.
constexpr int kMaxFixedStepsPerFrame = 200;
// fixedDeltaTime is a float (0.1f is a hair above 0.1): a step due within a microsecond runs.
constexpr double kStepSlack = 1e-6;

// First active object of that name in pre-order. Called every frame by some, so no
// std::function on the way down.
GameObject* FindActive(GameObject& o, std::string_view name) {
    // An inactive object ends the search of its branch, since nothing below it can be active in
    // the hierarchy either.
    if (!o.activeInHierarchy()) return nullptr;
    if (o.name == name) return &o;
    for (const auto& child : o.children())
        if (GameObject* found = FindActive(*child, name)) return found;
    return nullptr;
}

// Visits a parent before its children. Adopt depends on that order, because a child's active flag
// is computed from its parent's.
template <class Fn>
void PreOrder(GameObject& root, Fn&& fn) {
    fn(root);
    for (std::size_t i = 0; i < root.children().size(); ++i) PreOrder(*root.children()[i], fn);
}
}  // namespace

// routines_ keeps a reference to time_, so time_ must stay declared before it in the class.
Scene::Scene() : routines_(time_) {}

// Each DestroyNow takes its object out of the vector, which is what ends these loops. Taking the
// back also avoids moving another root into the gap.
Scene::~Scene() {
    // Components may still talk to services while they go; layers are already gone.
    systems_.clear();
    while (!roots_.empty()) DestroyNow(*roots_.back());
    while (!templates_.empty()) DestroyNow(*templates_.back());
}

// ---------------------------------------------------------------- objects

void Scene::AddRoot(std::unique_ptr<GameObject> obj) {
    obj->parent_ = nullptr;
    if (obj->isTemplate_) {
        templates_.push_back(std::move(obj));
        return;
    }
    // The stored index lets DetachFromOwner find a live root without a search; templates get none
    // and are searched for.
    obj->rootIndex_ = roots_.size();
    roots_.push_back(std::move(obj));
}

// Hands ownership to the caller, so dropping the result frees the whole tree. Only the links
// change here: no hooks run and no active flags are updated.
std::unique_ptr<GameObject> Scene::DetachFromOwner(GameObject& obj) {
    std::unique_ptr<GameObject> held;
    if (GameObject* p = obj.parent_) {
        auto& siblings = p->children_;
        auto it = std::find_if(siblings.begin(), siblings.end(), [&](auto& c) { return c.get() == &obj; });
        held = std::move(*it);
        // Erasing keeps the remaining siblings in order, unlike the root case below.
        siblings.erase(it);
    } else if (obj.isTemplate_) {
        auto it = std::find_if(templates_.begin(), templates_.end(), [&](auto& c) { return c.get() == &obj; });
        held = std::move(*it);
        templates_.erase(it);
    } else {
        std::size_t i = obj.rootIndex_;
        held = std::move(roots_[i]);
        // The last root fills the gap: with four roots and obj at 1, root 3 moves to slot 1 and
        // its index becomes 1. Root order therefore changes, and with it the order Find searches.
        // When obj is itself last, the move must be skipped, or the slot would be null when its
        // index is written.
        if (i + 1 != roots_.size()) {
            roots_[i] = std::move(roots_.back());
            roots_[i]->rootIndex_ = i;
        }
        roots_.pop_back();
    }
    held->parent_ = nullptr;
    return held;
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // Empty unless a scene is being built.
    ref.sceneName = loadingName_;
    if (parent) {
        ref.isTemplate_ = parent->isTemplate_;
        ref.parent_ = parent;
        ref.activeInHierarchy_ = parent->activeInHierarchy_;
        parent->children_.push_back(std::move(obj));
    } else {
        ref.activeInHierarchy_ = true;
        AddRoot(std::move(obj));
    }
    // Templates stay out of the count, the tag index and the load list, so no lookup or wake-up
    // reaches them.
    if (!ref.isTemplate_) {
        ++objectCount_;
        IndexTag(ref);
        if (loading_) {
            // The batch number marks the object as part of the build in progress; WakeObject,
            // SetActive and AttachComponent hold its hooks back while the numbers match.
            ref.loadBatch_ = loadBatch_;
            loading_->push_back(&ref);
        }
    }
    return ref;
}

GameObject& Scene::CreateTemplate(std::string name) {
    auto obj = std::make_unique<GameObject>(*this, std::move(name));
    GameObject& ref = *obj;
    // CreateObject copies this flag from the parent, so everything added below the root becomes
    // part of the template as well.
    ref.isTemplate_ = true;
    ref.activeInHierarchy_ = false;
    AddRoot(std::move(obj));
    return ref;
}

// Registers the complete source tree, components included, before CloneTree copies the first
// object.
void Scene::Reserve(const GameObject& source, CloneContext& ctx) {
    ctx.Reserve(source);
    for (const auto& c : source.components_) ctx.Reserve(*c);
    for (const auto& child : source.children_) Reserve(*child, ctx);
}

// Builds only the ownership tree and its back pointers. Counting, tagging, active flags and waking
// are left to Adopt, which is why a PreparedCopy can wait without taking part in the scene.
std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& source, GameObject* parent, bool asRoot) {
    std::unique_ptr<GameObject> copy(new GameObject(*this, source));
    copy->parent_ = parent;
    if (asRoot) copy->name = source.name + "(Clone)";
    for (const auto& c : source.components_) {
        if (!c->IsAlive()) continue;
        std::unique_ptr<Component> cc = c->Clone();
        cc->gameObject_ = copy.get();
        copy->components_.push_back(std::move(cc));
    }
    for (const auto& child : source.children_) copy->children_.push_back(CloneTree(*child, copy.get(), false));
    return copy;
}

GameObject& Scene::Instantiate(const GameObject& original, GameObject* parent) {
    return Adopt(CopyOf(original), parent, original.sceneName, nullptr, nullptr);
}

GameObject& Scene::Instantiate(const GameObject& original, const Vector3& position, const Quaternion& rotation,
                               GameObject* parent) {
    return Adopt(CopyOf(original), parent, original.sceneName, &position, &rotation);
}

Scene::PreparedCopy::PreparedCopy() = default;
Scene::PreparedCopy::PreparedCopy(PreparedCopy&&) noexcept = default;
Scene::PreparedCopy& Scene::PreparedCopy::operator=(PreparedCopy&&) noexcept = default;
Scene::PreparedCopy::~PreparedCopy() = default;

Scene::PreparedCopy Scene::Prepare(const GameObject& original) {
    PreparedCopy copy;
    copy.tree_ = CopyOf(original);
    // Kept by value so that bringing the copy in later needs nothing from the original, which may
    // be gone by then.
    copy.sceneName_ = original.sceneName;
    return copy;
}

GameObject& Scene::Instantiate(PreparedCopy&& copy, const Vector3& position, const Quaternion& rotation,
                               GameObject* parent) {
    // Moving into a local empties the caller's copy before Adopt can run any hook, and keeps the
    // scene name alive for the reference passed on.
    PreparedCopy taken = std::move(copy);
    return Adopt(std::move(taken.tree_), parent, taken.sceneName_, &position, &rotation);
}

GameObject& Scene::Instantiate(PreparedCopy&& copy, GameObject* parent) {
    PreparedCopy taken = std::move(copy);
    return Adopt(std::move(taken.tree_), parent, taken.sceneName_, nullptr, nullptr);
}

std::unique_ptr<GameObject> Scene::CopyOf(const GameObject& original) {
    CloneContext ctx;
    Reserve(original, ctx);
    return CloneTree(original, nullptr, true);
}

// Brings a detached tree into the scene in a fixed order: pose, flags and indexes, ownership, then
// waking. Under a template parent the copy becomes template content and stays asleep.
GameObject& Scene::Adopt(std::unique_ptr<GameObject> copy, GameObject* parent, const std::string& originalScene,
                         const Vector3* position, const Quaternion* rotation) {
    GameObject& root = *copy;
    // Placed before anything wakes, so Awake and OnEnable see the final pose.
    root.parent_ = parent;
    if (position) root.transform().SetPosition(*position);
    if (rotation) root.transform().SetRotation(*rotation);
    const bool live = !parent || !parent->isTemplate_;
    PreOrder(root, [&](GameObject& o) {
        o.isTemplate_ = !live;
        // A copy made during a build belongs to the scene being built, otherwise to the scene of
        // its original.
        o.sceneName = loadingName_.empty() ? originalScene : loadingName_;
        bool parentActive = o.parent_ ? o.parent_->activeInHierarchy_ : true;
        // The parent's flag is already final here. If the copied root is switched off, a child
        // whose own switch is on still ends up inactive.
        o.activeInHierarchy_ = live && o.activeSelf_ && parentActive;
        if (!live) return;
        ++objectCount_;
        // Must follow the isTemplate_ assignment above, because IndexTag ignores templates.
        IndexTag(o);
        if (loading_) {
            o.loadBatch_ = loadBatch_;
            loading_->push_back(&o);
        }
    });
    if (parent) parent->children_.push_back(std::move(copy));
    else AddRoot(std::move(copy));
    // Waking comes last, when the scene owns the tree and lookups can find it. During a build,
    // BuildScene wakes the objects recorded in loading_ instead.
    if (live && !loading_ && root.activeInHierarchy_) Wake(root);
    return root;
}

// ---------------------------------------------------------------- lifecycle

void Scene::AttachComponent(GameObject& obj, std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.gameObject_ = &obj;
    obj.components_.push_back(std::move(c));
    // awoken_ stays false here, so WakeObject gives the component its Awake when the object first
    // becomes active.
    if (obj.isTemplate_ || !obj.activeInHierarchy_) return;
    if (loading_ && obj.loadBatch_ == loadBatch_) return;  // wakes with the rest of the load
    // Set before the call, so an Awake that switches its object off and on again does not get a
    // second Awake through WakeObject.
    ref.awoken_ = true;
    ref.Awake();
    // Awake may have destroyed or disabled the component, put its object to sleep, or already
    // caused it to run, so each condition is read again.
    if (ref.IsAlive() && ref.enabled_ && !ref.running_ && obj.activeInHierarchy_) BeginRunning(ref);
}

void Scene::WakeObject(GameObject& obj) {
    // Still being built by the running load (reached through an older parent or a
    // SetParent): it wakes with the rest of the load once the builder returns.
    if (loading_ && obj.loadBatch_ == loadBatch_) return;
    // Indexed because a hook may add components and reallocate the vector. One added on the way
    // has already been woken by AttachComponent, and the flags below make this loop pass over it.
    for (std::size_t i = 0; i < obj.components_.size(); ++i) {
        if (!obj.activeInHierarchy_) return;
        Component* c = obj.components_[i].get();
        if (!c->IsAlive()) continue;
        if (!c->awoken_) {
            c->awoken_ = true;
            c->Awake();
        }
        if (c->enabled_ && !c->running_ && obj.activeInHierarchy_) BeginRunning(*c);
    }
}

void Scene::Wake(GameObject& root) {
    // Collected up front as Refs, because hooks may destroy or move objects while the list is
    // worked through.
    std::vector<Ref<GameObject>> nodes;
    PreOrder(root, [&](GameObject& o) {
        if (o.activeInHierarchy_) nodes.emplace_back(&o);
    });
    for (auto& n : nodes)
        if (n && n->activeInHierarchy_) WakeObject(*n);
}

void Scene::Sleep(GameObject& root) {
    std::vector<Ref<GameObject>> nodes;
    PreOrder(root, [&](GameObject& o) { nodes.emplace_back(&o); });
    for (auto& n : nodes) {
        // The flags were cleared before this call, so an active node is one that an earlier hook
        // has switched on again.
        if (!n || n->activeInHierarchy_) continue;
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component* c = n->components_[i].get();
            if (c->running_) EndRunning(*c);
            // Outside the running_ test, so routines of disabled components stop too. Timers are
            // left alone; only TearDown cancels them.
            routines_.StopAll(*c);
        }
    }
}

void Scene::MarkActiveInHierarchy(GameObject& obj, bool parentActive) {
    const bool on = parentActive && obj.activeSelf_;
    obj.activeInHierarchy_ = on;
    for (auto& child : obj.children_) MarkActiveInHierarchy(*child, on);
}

void Scene::SetActive(GameObject& obj, bool active) {
    if (obj.activeSelf_ == active) return;
    obj.activeSelf_ = active;
    // A template only records the switch; Adopt reads it when a copy goes live.
    if (obj.isTemplate_) return;
    const bool parentActive = obj.parent_ ? obj.parent_->activeInHierarchy_ : true;
    const bool now = active && parentActive;
    // Switching on a child of an inactive parent ends here: its own switch changes, but its state
    // in the hierarchy stays false and no hook is due.
    if (now == obj.activeInHierarchy_) return;
    // Flags first, so hooks see the new state of the whole subtree.
    MarkActiveInHierarchy(obj, parentActive);
    if (loading_ && obj.loadBatch_ == loadBatch_) return;
    if (now) Wake(obj);
    else Sleep(obj);
}

void Scene::SetEnabled(Component& c, bool enabled) {
    if (c.enabled_ == enabled) return;
    c.enabled_ = enabled;
    GameObject& obj = *c.gameObject_;
    // Before Awake only the switch is stored, and WakeObject reads it later.
    if (obj.isTemplate_ || !obj.activeInHierarchy_ || !c.awoken_) return;
    if (enabled && !c.running_) BeginRunning(c);
    else if (!enabled && c.running_) EndRunning(c);
}

void Scene::Reparent(GameObject& obj, GameObject* newParent, bool worldPositionStays) {
    if (newParent == obj.parent_) return;
    if (newParent && newParent->isTemplate_ != obj.isTemplate_) {
        Log::Warning("'" + obj.name + "' cannot move between a template and the live scene");
        return;
    }
    // The walk begins at newParent itself, so making an object its own parent is refused as well.
    for (GameObject* p = newParent; p; p = p->parent_)
        if (p == &obj) {
            Log::Warning("'" + obj.name + "' cannot become a child of its own descendant");
            return;
        }
    // The world pose has to be read while the old parent is still linked.
    Vector3 pos = obj.transform_.position();
    Quaternion rot = obj.transform_.rotation();
    Vector3 scale = obj.transform_.lossyScale();
    auto held = DetachFromOwner(obj);
    if (newParent) {
        held->parent_ = newParent;
        newParent->children_.push_back(std::move(held));
    } else {
        AddRoot(std::move(held));
    }
    obj.transform_.Touch();
    if (worldPositionStays) {
        obj.transform_.SetPosition(pos);
        obj.transform_.SetRotation(rot);
        Vector3 ps = newParent ? newParent->transform_.lossyScale() : Vector3::one();
        auto div = [](float a, float b) { return b == 0.0f ? a : a / b; };
        // World scale 6 under a parent of scale 2 gives a local 3. Where the parent's scale is
        // zero on an axis, the world value is used undivided.
        obj.transform_.SetLocalScale({div(scale.x, ps.x), div(scale.y, ps.y), div(scale.z, ps.z)});
    }
    if (obj.isTemplate_) return;
    const bool was = obj.activeInHierarchy_;
    const bool now = obj.activeSelf_ && (newParent ? newParent->activeInHierarchy_ : true);
    if (was == now) return;
    // Wake and Sleep both select objects by these flags, so the flags must be updated first.
    MarkActiveInHierarchy(obj, newParent ? newParent->activeInHierarchy_ : true);
    if (now) Wake(obj);
    else Sleep(obj);
}

// First-time components queue for Start and join the frame lists only after it; those already
// started join at once.
void Scene::BeginRunning(Component& c) {
    c.running_ = true;
    c.OnEnable();
    // OnEnable may have disabled or destroyed the component; running_ was set beforehand so that
    // such a change shows here.
    if (!c.IsAlive() || !c.running_) return;
    if (!c.started_) {
        // Keeps a component that is disabled and enabled again before its Start from being queued
        // twice.
        if (!c.queuedForStart_) {
            c.queuedForStart_ = true;
            pendingStart_.emplace_back(&c);
        }
    } else {
        JoinFrameLists(c);
    }
}

void Scene::EndRunning(Component& c) {
    c.running_ = false;
    // Leaving first means that an OnDisable which enables the component again finds its slots free
    // to join.
    LeaveFrameLists(c);
    c.OnDisable();
}

void Scene::RunPendingStarts() {
    // Components queued by a Start are appended and handled in this same pass.
    for (std::size_t i = 0; i < pendingStart_.size(); ++i) {
        Component* c = pendingStart_[i].get();
        if (!c) continue;
        // Cleared even when Start is skipped, so a component disabled while waiting can queue
        // again once it is enabled.
        c->queuedForStart_ = false;
        if (c->started_ || !c->running_) continue;
        c->started_ = true;
        c->Start();
        // Harmless if Start already led to a join through BeginRunning, since JoinFrameLists skips
        // occupied slots.
        if (c->IsAlive() && c->running_) JoinFrameLists(*c);
    }
    pendingStart_.clear();
}

void Scene::JoinFrameLists(Component& c) {
    for (int i = 0; i < 3; ++i) {
        // Bit i of hooks_ stands for list i: a value of 5 joins FixedUpdate and LateUpdate but not
        // Update. A slot of -1 means not listed.
        if (!(c.hooks_ & (1u << i)) || c.frameSlots_[i] >= 0) continue;
        c.frameSlots_[i] = static_cast<std::ptrdiff_t>(frameLists_[i].size());
        frameLists_[i].push_back(&c);
    }
}

void Scene::LeaveFrameLists(Component& c) {
    for (int i = 0; i < 3; ++i) {
        if (c.frameSlots_[i] < 0) continue;
        // The slot is nulled rather than erased, so a ForEachRunning pass under way neither skips
        // nor repeats its neighbours.
        frameLists_[i][static_cast<std::size_t>(c.frameSlots_[i])] = nullptr;
        c.frameSlots_[i] = -1;
        frameListHoles_[i] = true;
    }
}

template <class Hook>
void Scene::ForEachRunning(int list, Hook hook) {
    // Re-reads the size so components started meanwhile take part; holes are skipped.
    auto& components = frameLists_[list];
    for (std::size_t i = 0; i < components.size(); ++i)
        if (Component* c = components[i]) hook(*c);
}

// Closes the gaps while keeping call order: A, null, C becomes A, C, and C's slot changes from 2
// to 1. It moves entries, so it must not run during a ForEachRunning pass.
void Scene::CompactFrameLists() {
    for (int list = 0; list < 3; ++list) {
        if (!frameListHoles_[list]) continue;
        auto& components = frameLists_[list];
        std::size_t out = 0;
        for (std::size_t i = 0; i < components.size(); ++i) {
            if (Component* c = components[i]) {
                c->frameSlots_[list] = static_cast<std::ptrdiff_t>(out);
                components[out++] = c;
            }
        }
        components.resize(out);
        frameListHoles_[list] = false;
    }
}

// ---------------------------------------------------------------- frame loop

void Scene::RunFixedSteps() {
    const double frameTime = time_.time;
    const float frameDelta = time_.deltaTime;
    int steps = 0;
    // With fixedTime 1.0, a step of 0.02 and frame time 1.05, steps run at 1.02 and 1.04; the
    // remaining 0.01 carries over to the next frame.
    while (time_.fixedTime + time_.fixedDeltaTime <= frameTime + kStepSlack) {
        // The cap also ends the loop when fixedDeltaTime is zero.
        if (++steps > kMaxFixedStepsPerFrame) {
            time_.fixedTime = frameTime;
            break;
        }
        const float dt = time_.fixedDeltaTime;
        time_.fixedTime += dt;
        // During a step, game code reads the step's own time and delta; the frame's values are put
        // back after the loop.
        time_.time = time_.fixedTime;
        time_.deltaTime = dt;
        time_.inFixedTimeStep = true;
        // Run in each step, so anything created by the previous one gets Start before its first
        // FixedUpdate.
        RunPendingStarts();
        ForEachRunning(0, [](Component& c) { c.FixedUpdate(); });
        for (SceneSystem* s : systems_) s->FixedStep(dt);
        time_.inFixedTimeStep = false;
    }
    time_.time = frameTime;
    time_.deltaTime = frameDelta;
}

void Scene::Tick(double realDeltaSeconds) {
    // Written as a negation so that NaN becomes zero along with negative values.
    if (!(realDeltaSeconds >= 0.0)) realDeltaSeconds = 0.0;
    inTick_ = true;
    ++time_.frameCount;
    time_.unscaledDeltaTime = static_cast<float>(realDeltaSeconds);
    time_.unscaledTime += realDeltaSeconds;
    // Only game time is capped and scaled. With a maximum of 0.1 and a timeScale of 0.5, a real
    // 0.3 gives a deltaTime of 0.05, while the unscaled clock advances by 0.3.
    const double capped = std::min(realDeltaSeconds, static_cast<double>(time_.maximumDeltaTime));
    // The clock advances by exactly the frame time game code sees, so sums of
    // deltaTime agree with it; the timers' slack absorbs the float rounding.
    time_.deltaTime = static_cast<float>(capped * time_.timeScale);
    time_.time += time_.deltaTime;

    RunPendingStarts();
    RunFixedSteps();
    // Covers components created during the fixed steps, so their Start precedes the first Update.
    RunPendingStarts();
    ForEachRunning(1, [](Component& c) { c.Update(); });
    // Timers run before FlushDestroyed, so an object whose delayed Destroy falls due is removed in
    // this same frame.
    timers_.RunDue(time_.time);
    routines_.Advance();
    ForEachRunning(2, [](Component& c) { c.LateUpdate(); });
    for (SceneSystem* s : systems_) s->EndOfFrame();
    FlushDestroyed();
    if (pendingSingleLoad_) {
        std::string name = std::move(*pendingSingleLoad_);
        pendingSingleLoad_.reset();
        // Must be lowered first, since LoadScene would otherwise only store the request again.
        inTick_ = false;
        LoadScene(name, false);
    }
    CompactFrameLists();
    inTick_ = false;
    // Headless frames are shown nowhere, so they end here; a drawn frame has waited before
    // its swap too, and this covers what was destroyed or loaded after it.
    WaitForSaves();
}

void Scene::WaitForSaves() {
    // A refused commit is reported by the store, which writes it again at the next flush.
    if (KeyValueStore* store = Get<KeyValueStore>()) store->WaitForFlushes();
}

void Scene::RemoveSystem(SceneSystem& system) { std::erase(systems_, &system); }

// ---------------------------------------------------------------- destruction

void Scene::Destroy(GameObject& obj, double delay) {
    if (delay > 0.0) {
        // The Ref makes the timer do nothing if the object is gone by then. With no owner given,
        // tearing down a component does not cancel it.
        timers_.Schedule(nullptr, "Destroy", time_.time + delay, -1.0, [this, r = Ref<GameObject>(&obj)] {
            if (r) Destroy(*r);
        });
        return;
    }
    if (obj.pendingDestroy_) return;
    obj.pendingDestroy_ = true;
    pendingDestroy_.emplace_back(&obj);
}

void Scene::Destroy(Component& component, double delay) {
    if (delay > 0.0) {
        timers_.Schedule(nullptr, "Destroy", time_.time + delay, -1.0, [this, r = Ref<Component>(&component)] {
            if (r) Destroy(*r);
        });
        return;
    }
    // No flag guards against repeats here: once the first entry is handled, the Ref of a second
    // one reads null and is skipped.
    pendingDestroy_.emplace_back(&component);
}

void Scene::FlushDestroyed() {
    // An OnDestroy may queue more objects; they are appended and destroyed in this pass.
    for (std::size_t i = 0; i < pendingDestroy_.size(); ++i) {
        Object* o = pendingDestroy_[i].get();
        if (!o) continue;
        if (auto* go = dynamic_cast<GameObject*>(o)) DestroyNow(*go);
        else if (auto* c = dynamic_cast<Component*>(o)) DestroyNow(*c);
    }
    pendingDestroy_.clear();
}

// Called after OnDestroy, so timers and routines started in that hook are dropped too.
void Scene::TearDown(Component& c) {
    timers_.CancelAll(c);
    routines_.StopAll(c);
    LeaveFrameLists(c);
}

void Scene::DestroyNow(Component& c) {
    if (!c.IsAlive()) return;
    if (c.running_) EndRunning(c);
    // A component that never had Awake gets no OnDestroy.
    if (c.awoken_) c.OnDestroy();
    TearDown(c);
    c.MarkDead();
    auto& list = c.gameObject_->components_;
    auto it = std::find_if(list.begin(), list.end(), [&](auto& p) { return p.get() == &c; });
    if (it != list.end()) list.erase(it);
}

// Works in passes over the whole tree: every OnDisable comes before the first OnDestroy, and
// memory is freed only after all hooks and system notices are done.
void Scene::DestroyNow(GameObject& obj) {
    if (!obj.IsAlive()) return;
    std::vector<GameObject*> nodes;
    PreOrder(obj, [&](GameObject& o) { nodes.push_back(&o); });
    for (GameObject* n : nodes)
        for (std::size_t i = 0; i < n->components_.size(); ++i)
            if (n->components_[i]->running_) EndRunning(*n->components_[i]);
    for (GameObject* n : nodes)
        for (std::size_t i = 0; i < n->components_.size(); ++i) {
            Component& c = *n->components_[i];
            if (!c.IsAlive()) continue;
            if (c.awoken_) c.OnDestroy();
            TearDown(c);
        }
    for (GameObject* n : nodes) {
        // Systems are told while the object and its components are still intact.
        for (SceneSystem* s : systems_) s->OnObjectDestroyed(*n);
        if (!n->isTemplate_) {
            UnindexTag(*n);
            --objectCount_;
        }
        for (auto& c : n->components_) c->MarkDead();
        n->MarkDead();
    }
    // The tree is freed when this goes out of scope.
    std::unique_ptr<GameObject> held = DetachFromOwner(obj);
}

// ---------------------------------------------------------------- lookup

void Scene::IndexTag(GameObject& obj) {
    if (obj.isTemplate_) return;
    TagList& list = tagged_[obj.tag_];
    obj.tagSlot_ = list.objects.size();
    list.objects.push_back(&obj);
}

void Scene::UnindexTag(GameObject& obj) {
    auto it = tagged_.find(obj.tag_);
    if (it == tagged_.end()) return;
    TagList& list = it->second;
    // Goes on only if the recorded slot really holds this object.
    if (obj.tagSlot_ >= list.objects.size() || list.objects[obj.tagSlot_] != &obj) return;
    list.objects[obj.tagSlot_] = nullptr;
    if (++list.holes == list.objects.size()) {
        tagged_.erase(it);
        return;
    }
    // In a list of eight, the first three departures just leave nulls; the fourth reaches half and
    // closes the gaps.
    if (list.holes * 2 < list.objects.size()) return;
    std::erase(list.objects, nullptr);
    list.holes = 0;
    // Survivors have shifted, so their slots must be renumbered or a later removal would miss
    // them.
    for (std::size_t i = 0; i < list.objects.size(); ++i) list.objects[i]->tagSlot_ = i;
}

GameObject* Scene::FindWithTag(std::string_view tag) const {
    auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end()) return nullptr;
    // The order is that of tagging, not of the tree; nulls are slots of objects that have left.
    for (GameObject* o : it->second.objects)
        if (o && o->activeInHierarchy_) return o;
    return nullptr;
}

std::vector<GameObject*> Scene::FindGameObjectsWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    auto it = tagged_.find(std::string(tag));
    if (it == tagged_.end()) return out;
    for (GameObject* o : it->second.objects)
        if (o && o->activeInHierarchy_) out.push_back(o);
    return out;
}

GameObject* Scene::Find(std::string_view name) const {
    for (const auto& r : roots_)
        if (GameObject* found = FindActive(*r, name)) return found;
    return nullptr;
}

GameObject* Scene::Find(GameObject& root, std::string_view name) { return FindActive(root, name); }

// ---------------------------------------------------------------- scenes by name

void Scene::RegisterScene(std::string name, SceneBuilder builder) { builders_[std::move(name)] = std::move(builder); }

bool Scene::LoadScene(std::string_view name, bool additive) {
    auto it = builders_.find(name);
    if (it == builders_.end()) {
        Log::Warning("no scene named '" + std::string(name) + "'");
        return false;
    }
    if (!additive) {
        // Tearing the world down under a running hook or builder would pull it from
        // under its feet: wait for the end of the frame.
        if (inTick_ || loading_) {
            // A later request replaces an earlier one, and true here means accepted, not yet
            // loaded. Additive loads are not postponed.
            pendingSingleLoad_ = std::string(name);
            return true;
        }
        // Templates belong to the scene that built them; the next one builds its own.
        while (!roots_.empty()) DestroyNow(*roots_.back());
        while (!templates_.empty()) DestroyNow(*templates_.back());
    }
    // Copied so that registering this name again while the builder runs cannot replace the
    // function being executed.
    SceneBuilder builder = it->second;
    BuildScene(name, builder);
    return true;
}

void Scene::BuildScene(std::string_view name, const SceneBuilder& builder) {
    std::vector<GameObject*> created;
    // The outer build's state is saved because a builder may load another scene additively: batch
    // 1 is set aside while batch 2 builds, then restored.
    auto* outerList = loading_;
    unsigned outerBatch = loadBatch_;
    std::string outerName = std::move(loadingName_);
    loading_ = &created;
    loadBatch_ = ++loadBatches_;
    loadingName_ = std::string(name);
    std::vector<Ref<GameObject>> refs;
    auto restore = [&] {
        loading_ = outerList;
        loadBatch_ = outerBatch;
        loadingName_ = std::move(outerName);
    };
    try {
        builder(*this);
    } catch (...) {
        // A builder that gives up (unusable content, say) leaves what it made asleep in
        // the scene, to be torn down with it; the scene itself stays consistent.
        restore();
        throw;
    }
    // Refs are taken before the first wake-up, since a hook may destroy objects later in the list.
    for (GameObject* o : created) refs.emplace_back(o);
    // The outer state must be back before waking, otherwise WakeObject would still hold these
    // objects as part of the build.
    restore();
    for (auto& r : refs) {
        if (!r) continue;
        r->loadBatch_ = 0;
        if (r->activeInHierarchy_) WakeObject(*r);
    }
    // A single load asked for by this build, outside any frame, happens now.
    if (pendingSingleLoad_ && !inTick_ && !loading_) {
        std::string next = std::move(*pendingSingleLoad_);
        pendingSingleLoad_.reset();
        LoadScene(next, false);
    }
}

}  // namespace brim
