/*
 * Emits, ages and moves particles on the CPU. Update hands the frame time to Simulate, which first
 * moves and expires what is already out, then walks through the cycle in steps, letting EmitUntil
 * send the bursts and the steady rate due in each. cycleTime_ and emitDebt_ carry the place in the
 * cycle and the unsent fraction of a particle between frames. Emission can end well before playing
 * does, since playing_ holds until the last particle has gone.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace brim {

float ParticleSystem::Random01() {
    // Its own generator: particles must not move the game's random sequence.
    if (rng_ == 0) rng_ = randomSeed ? randomSeed : 1u;
    // Xorshift maps zero to zero for ever, so the state has to be nonzero by here.
    rng_ ^= rng_ << 13;
    rng_ ^= rng_ >> 17;
    rng_ ^= rng_ << 5;
    // The top 24 bits fit a float exactly, so the result stays below 1.
    return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

// No effect while emission runs; after a Stop it restarts the cycle and keeps the particles still
// out.
void ParticleSystem::Play() {
    if (playing_ && emitting_) return;
    playing_ = emitting_ = true;
    cycleTime_ = 0.0f;
    emitDebt_ = 0.0f;
    EmitUntil(0.0f);  // bursts at time 0 go out at once
}

void ParticleSystem::Stop(bool clear) {
    emitting_ = false;
    if (clear) particles_.clear();
    if (particles_.empty()) playing_ = false;
}

void ParticleSystem::OnEnable() {
    if (playOnAwake) {
        particles_.clear();
        playing_ = emitting_ = false;
        Play();
    }
}

void ParticleSystem::OnDisable() {
    // A pooled effect comes back clean.
    particles_.clear();
    playing_ = emitting_ = false;
}

void ParticleSystem::Update() { Simulate(time().deltaTime); }

void ParticleSystem::Emit(int count) {
    for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
    if (static_cast<int>(particles_.size()) >= maxParticles) return;
    Particle p;
    // A direction inside the cone about +z, and a start point on the disc.
    const float angle = shapeAngle * Mathf::Deg2Rad * std::sqrt(Random01());
    const float around = 2.0f * Mathf::PI * Random01();
    const Vector3 dir{std::sin(angle) * std::cos(around), std::sin(angle) * std::sin(around), std::cos(angle)};
    // The square root spreads start points evenly over the disc's area; a plain random radius
    // would crowd the centre.
    const float r = shapeRadius * std::sqrt(Random01());
    const Vector3 offset{r * std::cos(around), r * std::sin(around), 0.0f};
    const float speed = Pick(startSpeed);
    p.lifetime = std::max(0.001f, Pick(startLifetime));
    p.size = Pick(startSize);
    p.color = startColor;
    if (simulationSpace == ParticleSpace::World) {
        const Transform& t = transform();
        const Quaternion q = t.rotation();
        p.position = t.position() + q * offset;
        p.velocity = q * dir * speed;
    } else {
        p.position = offset;
        p.velocity = dir * speed;
    }
    particles_.push_back(p);
}

// The start of the interval is excluded and its end included, so a burst on a step's edge goes out
// once: from 0.2 to 0.4, one at 0.4 fires now and not in the next step.
void ParticleSystem::EmitUntil(float newTime) {
    for (const ParticleBurst& b : bursts) {
        const bool due = (cycleTime_ == 0.0f && newTime == 0.0f) ? b.time <= 0.0f
                                                                  : (b.time > cycleTime_ && b.time <= newTime);
        if (due) Emit(b.count);
    }
    // At 10 per second, a 0.25 s step adds 2.5: two go out and 0.5 waits.
    emitDebt_ += rateOverTime * (newTime - cycleTime_);
    while (emitDebt_ >= 0.9999f) {  // float steps of a second add up to a hair under 1
        EmitOne();
        // Paid off even when EmitOne refuses at maxParticles, so a full system builds up no
        // backlog.
        emitDebt_ -= 1.0f;
    }
    cycleTime_ = newTime;
}

void ParticleSystem::Simulate(float dt) {
    if (dt <= 0.0f) return;
    // Age and move what is out already.
    Vector3 gravity{0, -9.81f * gravityModifier, 0};
    // Local velocities are in the object's axes, so the world's down is turned into them.
    if (simulationSpace == ParticleSpace::Local) gravity = Quaternion::Inverse(transform().rotation()) * gravity;
    for (Particle& p : particles_) {
        p.age += dt;
        p.velocity += gravity * dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

    if (emitting_) {
        float remaining = dt;
        while (remaining > 0.0f && emitting_) {
            // Stops at the cycle's end: with duration 1, cycleTime_ 0.9 and dt 0.3, the steps are
            // 0.1 and then 0.2 of the next cycle.
            const float step = std::min(remaining, std::max(duration, 0.01f) - cycleTime_);
            EmitUntil(cycleTime_ + step);
            remaining -= step;
            if (cycleTime_ >= std::max(duration, 0.01f) - 1e-6f) {
                if (looping) {
                    cycleTime_ = 0.0f;
                    // Bursts at 0 repeat at the start of each new cycle.
                    for (const ParticleBurst& b : bursts)
                        if (b.time <= 0.0f) Emit(b.count);
                } else {
                    emitting_ = false;
                }
            }
            if (step <= 0.0f) break;
        }
    }
    if (!emitting_ && particles_.empty()) playing_ = false;
}

}  // namespace brim
