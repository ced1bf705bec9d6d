/*
 * Turns the JSON of weapons, pickups and projectiles into the structs of MunitionData.h. Each Read
 * and Parse pair hands the same From function to JsonIn, so files and in-memory text obey the same
 * rules. The From functions start with a default-built struct and pass its own values as
 * fallbacks, so most keys may be left out and the defaults live in one place. Enum values go
 * through Pick, which accepts only listed names, and model pieces go through CarReader.
 */
#include "game/content/MunitionReader.h"

#include <map>

#include "engine/core/JsonIn.h"
#include "game/content/CarReader.h"

namespace brim {

namespace {

using Names = std::map<std::string, WeaponType, std::less<>>;

const std::map<std::string, FlagType, std::less<>>& ItemFlags() {
    // Built on the first call and kept, so the returned reference stays valid.
    static const std::map<std::string, FlagType, std::less<>> m = {
        {"Heart", FlagType::Heart},           {"Pistol", FlagType::Pistol}, {"Shotgun", FlagType::Shotgun},
        {"MachineGun", FlagType::MachineGun}, {"RPG", FlagType::RPG},       {"TankGun", FlagType::TankGun},
        {"Grenade", FlagType::Grenade},       {"AK47", FlagType::AK47},
    };
    return m;
}

// The entry of `names` that the text at `j` names, else a ContentError listing the choices.
template <class Map>
typename Map::mapped_type Pick(const JsonIn& j, const Map& names) {
    const std::string text = j.AsString();
    const auto it = names.find(text);
    if (it != names.end()) return it->second;
    std::string choices;
    // Runs only for an unknown name. A std::map iterates in key order, so the choices come out
    // sorted: "Float, Rotate, RotateAndFloat" for the pickup effects.
    for (const auto& [name, value] : names) choices += (choices.empty() ? "" : ", ") + name;
    // Fail throws, which is why no return follows it.
    j.Fail("expected one of " + choices + ", got '" + text + "'");
}

// The weapon kinds a file may name; "None" arms nothing.
Names WeaponKinds() {
    // Erases from a copy: the shared table keeps "None", which ItemFrom still accepts for a
    // pickup.
    Names kinds = assetfile::WeaponTypeNames();
    kinds.erase("None");
    return kinds;
}

// A model without "pieces" gives an empty list rather than an error.
std::vector<ModelPiece> PiecesOf(const JsonIn& model) {
    return model.Has("pieces") ? CarReader::Pieces(model.At("pieces")) : std::vector<ModelPiece>{};
}

Color Rgb(const JsonIn& j, std::string_view key, const Color& fallback) {
    // The fallback passes through a Vector3, so its alpha is dropped and the result is opaque in
    // either case.
    const Vector3 v = j.Vec3(key, {fallback.r, fallback.g, fallback.b});
    return {v.x, v.y, v.z, 1.0f};
}

}  // namespace

WeaponData MunitionReader::ReadWeapon(const std::string& path, WeaponType expected) {
    return JsonIn::FromFile(path, [expected](const JsonIn& j) { return WeaponFrom(j, expected); });
}

WeaponData MunitionReader::ParseWeapon(std::string_view text, const std::string& file) {
    // None switches off the check on the expected kind, so text of any armed weapon is accepted.
    return JsonIn::FromText(text, file, [](const JsonIn& j) { return WeaponFrom(j, WeaponType::None); });
}

WeaponData MunitionReader::WeaponFrom(const JsonIn& j, WeaponType expected) {
    WeaponData w;
    const JsonIn kind = j.At("weaponType");
    w.weaponType = Pick(kind, WeaponKinds());
    // The table maps names to kinds, so the loop searches it backwards for the expected kind's
    // name, needed only for the message.
    if (expected != WeaponType::None && w.weaponType != expected)
        for (const auto& [name, type] : WeaponKinds())
            if (type == expected) kind.Fail("this file is the " + name + "'s, but names another weapon");
    w.damage = j.Int("damage", w.damage, 0, 1000);
    // The interval, the rounds per bandolier, the range and the bullet speed have lower bounds
    // above zero; damage, reloading time, accuracy and the bandolier count may be 0.
    w.shotInterval = j.Real("shotInterval", w.shotInterval, 0.01f, 60);
    w.ammunitionQuantityPerBandolier =
        j.Int("ammunitionQuantityPerBandolier", w.ammunitionQuantityPerBandolier, 1, 10000);
    w.maxBandolier = j.Int("maxBandolier", w.maxBandolier, 0, 100000);
    w.reloadingTime = j.Real("reloadingTime", w.reloadingTime, 0, 60);
    w.accuracy = j.Real("accuracy", w.accuracy, 0, 90);
    w.range = j.Int("range", w.range, 1, 1000);
    w.bulletSpeed = j.Real("bulletSpeed", w.bulletSpeed, 0.1f, 10000);
    // Without the key fireClip stays empty.
    if (j.Has("fireClip")) w.fireClip = j.At("fireClip").AsFileName("sound file name", true);
    w.flashColor = Rgb(j, "flashColor", w.flashColor);
    const JsonIn model = j.Object("model");
    w.pieces = PiecesOf(model);
    // The muzzle is read from inside "model", beside the pieces, not from the top level of the
    // file.
    w.muzzle = model.Vec3("muzzle", w.muzzle);
    return w;
}

ItemData MunitionReader::ReadItem(const std::string& path) {
    return JsonIn::FromFile(path, ItemFrom);
}

ItemData MunitionReader::ParseItem(std::string_view text, const std::string& file) {
    return JsonIn::FromText(text, file, ItemFrom);
}

ItemData MunitionReader::ItemFrom(const JsonIn& j) {
    static const std::map<std::string, GameItemType, std::less<>> kinds = {{"Heart", GameItemType::Heart},
                                                                          {"Weapon", GameItemType::Weapon}};
    static const std::map<std::string, int, std::less<>> effects = {{"Rotate", 0}, {"Float", 1}, {"RotateAndFloat", 2}};
    ItemData d;
    d.name = j.String("name", "Item");
    d.gameItemType = Pick(j.At("gameItemType"), kinds);
    if (j.Has("weaponType")) d.weaponType = Pick(j.At("weaponType"), assetfile::WeaponTypeNames());
    // Tested once both fields are read. It catches a weaponType left out as well as one given as
    // "None", since None is also the default; a heart passes with either.
    if (d.gameItemType == GameItemType::Weapon && d.weaponType == WeaponType::None)
        j.Fail("a weapon pickup needs the weaponType it gives");
    // Read without a Has test, so like gameItemType it must be given, even though ItemData holds a
    // default for it.
    d.flagType = Pick(j.At("flagType"), ItemFlags());
    // Stored as a plain int, 0 to 2; without the key it stays 2, which is "RotateAndFloat".
    if (j.Has("effect")) d.effect = Pick(j.At("effect"), effects);
    d.rotation = j.Vec3("rotation", d.rotation);
    d.rotateSpeed = j.Real("rotateSpeed", d.rotateSpeed, 0, 100);
    d.floatDuration = j.Real("floatDuration", d.floatDuration, 0.01f, 100);
    d.triggerRadius = j.Real("triggerRadius", d.triggerRadius, 0.1f, 100);
    d.pieces = PiecesOf(j.Object("model"));
    return d;
}

Projectiles MunitionReader::ReadProjectiles(const std::string& path) {
    return JsonIn::FromFile(path, ProjectilesFrom);
}

Projectiles MunitionReader::ParseProjectiles(std::string_view text, const std::string& file) {
    return JsonIn::FromText(text, file, ProjectilesFrom);
}

Projectiles MunitionReader::ProjectilesFrom(const JsonIn& j) {
    Projectiles p;
    // The pairs point into p, so writing through d fills p itself. Each kind falls back on its own
    // defaults: a rocket object giving only a duration keeps the speed 90, a grenade one 30.
    for (auto [key, d] : {std::pair{"bullet", &p.bullet}, std::pair{"rocket", &p.rocket}, std::pair{"grenade", &p.grenade}}) {
        const JsonIn o = j.Object(key);
        d->moveSpeed = o.Int("moveSpeed", d->moveSpeed, 1, 10000);
        d->duration = o.Int("duration", d->duration, 1, 60);
    }
    p.blastRadius = j.Object("blast").Real("radius", p.blastRadius, 0.1f, 1000);
    return p;
}

}  // namespace brim
