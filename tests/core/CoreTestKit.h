#pragma once
// Small helpers shared by the core tests: a component that writes its hooks into a
// journal, a bare host for timers and routines, and a warning catcher.
#include <algorithm>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace brim::testkit {

// Declare a journal before the scene that writes to it: tearing a scene down still
// calls OnDisable/OnDestroy.
using Journal = std::vector<std::string>;

// Appends "<object name>.<Hook>" for every hook. Per-frame hooks are written only when
// `frames` is set, so lifecycle journals stay short. The optional functions let a test
// act from inside a hook (find another object, deactivate itself, ...).
class Recorder : public Behaviour<Recorder> {
public:
    explicit Recorder(Journal& j, bool recordFrames = false) : journal(&j), frames(recordFrames) {}

    Journal* journal;
    bool frames;
    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;

    void Awake() override { Hook("Awake", onAwake); }
    void OnEnable() override { Hook("OnEnable", onEnable); }
    void Start() override { Hook("Start", onStart); }
    void FixedUpdate() override {
        if (frames) Note("FixedUpdate");
    }
    void Update() override {
        if (frames) Note("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override {
        if (frames) Note("LateUpdate");
    }
    void OnDisable() override { Hook("OnDisable", onDisable); }
    void OnDestroy() override { Hook("OnDestroy", onDestroy); }

    void Note(std::string_view what) { journal->push_back(gameObject().name + "." + std::string(what)); }

private:
    void Hook(std::string_view what, const std::function<void(Recorder&)>& fn) {
        Note(what);
        if (fn) fn(*this);
    }
};

// A component with no behaviour of its own: something to hang timers and routines on.
class Host : public Behaviour<Host> {};

// Collects warnings for the lifetime of the object instead of printing them.
struct WarningCatcher {
    std::vector<std::string> lines;
    WarningCatcher() {
        Log::SetSink([this](std::string_view level, std::string_view msg) {
            if (level == "warning") lines.emplace_back(msg);
        });
    }
    ~WarningCatcher() { Log::SetSink({}); }
    WarningCatcher(const WarningCatcher&) = delete;
    WarningCatcher& operator=(const WarningCatcher&) = delete;
};

inline void Frames(Scene& scene, int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) scene.Tick(dt);
}

// Position of `entry` in the journal, or -1.
inline long IndexOf(const Journal& j, std::string_view entry) {
    auto it = std::find(j.begin(), j.end(), entry);
    return it == j.end() ? -1 : static_cast<long>(it - j.begin());
}

inline long Count(const Journal& j, std::string_view entry) {
    return static_cast<long>(std::count(j.begin(), j.end(), entry));
}

}  // namespace brim::testkit
