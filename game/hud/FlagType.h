#pragma once

namespace brim {

// The kind of a screen-edge marker; cars and pickups name theirs with it.
enum class FlagType {
    SafePoint = 0,
    UnknownPoint = 1,
    Heart = 2,
    Pistol = 3,
    Shotgun = 4,
    MachineGun = 5,
    RPG = 6,
    TankGun = 7,
    AirportBus = 8,
    Ambo = 9,
    APC01 = 10,
    APC02 = 11,
    ArmorCar = 12,
    Cop = 13,
    DumpTruck = 14,
    FamilyVan = 15,
    FireTruck = 16,
    Forklift = 17,
    FuelTruck = 18,
    IcecreamTruck = 19,
    LargeTruck = 20,
    Limo = 21,
    MixerTruck = 22,
    OldCar = 23,
    RegularTruck = 24,
    Small4x4 = 25,
    SwatTruck = 26,
    Tank01 = 27,
    Tank02 = 28,
    Taxi = 29,
    TowAqua = 30,
    Troop = 31,
    TruckMedic = 32,
    TruckTroop = 33,
    Grenade = 34,
    AK47 = 35,
};

}  // namespace brim
