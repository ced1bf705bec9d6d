#pragma once

namespace brim {

class Car;
class Collider;
class Component;

// What a projectile's trigger or path has touched, by the other collider's tag.
struct ProjectileContact {
    enum class Kind {
        OwnCar,       // "CarBody" of the car that fired it
        EnemyCar,     // "CarBody" of any other car
        Bullet,       // another bullet
        Rocket,       // another rocket
        PassThrough,  // pickups, grenades, sound and water volumes, other trigger volumes
        Solid,        // ground, rocks, trees, scenery
    };
    Kind kind = Kind::Solid;
    Car* car = nullptr;       // for OwnCar and EnemyCar
    bool sameOwner = false;   // for Bullet and Rocket: fired by the same car

    static ProjectileContact Classify(const Collider& other, int ownerId);
    // A projectile that ends on another bullet or rocket tells that one too: the other may
    // never see the touch once this one has gone back to its pool.
    static void Reciprocate(Collider& other, Component& self);
};

// The car whose rigid body carries `collider`, or null.
Car* CarOf(const Collider& collider);

}  // namespace brim
