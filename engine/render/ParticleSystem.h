#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "engine/render/Texture.h"

namespace brim {

enum class ParticleSpace { Local, World };

struct ParticleBurst {
    float time = 0.0f;  // seconds into each cycle
    int count = 10;
};

struct Particle {
    Vector3 position;  // in the system's space
    Vector3 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;
    Color color;
};

// Camera-facing particles sent out along the object's forward in a cone. Simulated on the
// scaled clock in Update, so headless runs and pauses see the same particles as a window.
class ParticleSystem : public Behaviour<ParticleSystem> {
public:
    struct Range {
        float min = 1.0f, max = 1.0f;
    };

    // --- what a cycle does ---
    float duration = 1.0f;
    bool looping = true;
    bool playOnAwake = true;
    Range startLifetime{1.0f, 1.0f};
    Range startSpeed{5.0f, 5.0f};
    Range startSize{1.0f, 1.0f};
    Color startColor = Color::white();
    // Alpha falls to 0 over each particle's life.
    bool fadeOut = true;
    // Size at the end of life, as a multiple of the start size.
    float endSizeScale = 1.0f;
    float gravityModifier = 0.0f;
    // World: particles stay where they were sent out (smoke trails); Local: they move with the object.
    ParticleSpace simulationSpace = ParticleSpace::Local;
    int maxParticles = 1000;
    // --- emission ---
    float rateOverTime = 10.0f;  // particles per second while emitting
    std::vector<ParticleBurst> bursts;
    // --- shape: a cone about the forward axis from a disc ---
    float shapeAngle = 25.0f;  // degrees from the axis
    float shapeRadius = 0.0f;
    // --- look ---
    std::shared_ptr<Texture> texture;  // none: a soft disc
    bool additive = false;             // fire and sparks add light
    int renderQueue = 3000;
    std::uint32_t randomSeed = 0x9E3779B9u;

    void Play();
    // Ends emission; particles already out live on unless `clear`.
    void Stop(bool clear = false);
    void Clear() { particles_.clear(); }
    // Sends out `count` particles now.
    void Emit(int count);
    bool isPlaying() const { return playing_; }
    bool isEmitting() const { return emitting_; }
    int particleCount() const { return static_cast<int>(particles_.size()); }
    const std::vector<Particle>& particles() const { return particles_; }
    // Advances by `dt` seconds of game time; Update calls it with the frame time.
    void Simulate(float dt);

    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    float Random01();
    float Pick(const Range& r) { return r.min + (r.max - r.min) * Random01(); }
    void EmitOne();
    void EmitUntil(float newTime);

    std::vector<Particle> particles_;
    bool playing_ = false;
    bool emitting_ = false;
    float cycleTime_ = 0.0f;
    float emitDebt_ = 0.0f;
    std::uint32_t rng_ = 0;
};

}  // namespace brim
