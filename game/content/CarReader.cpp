#include "game/content/CarReader.h"

#include <map>

#include "engine/core/JsonIn.h"

namespace brim {

namespace {

// Names as the model files write them.
const std::map<std::string, FlagType, std::less<>>& FlagTypes() {
    static const std::map<std::string, FlagType, std::less<>> m = {
        {"AirportBus", FlagType::AirportBus}, {"Ambo", FlagType::Ambo}, {"APC01", FlagType::APC01},
        {"APC02", FlagType::APC02}, {"ArmorCar", FlagType::ArmorCar}, {"Cop", FlagType::Cop},
        {"DumpTruck", FlagType::DumpTruck}, {"FamilyVan", FlagType::FamilyVan}, {"FireTruck", FlagType::FireTruck},
        {"Forklift", FlagType::Forklift}, {"FuelTruck", FlagType::FuelTruck},
        {"IcecreamTruck", FlagType::IcecreamTruck}, {"LargeTruck", FlagType::LargeTruck}, {"Limo", FlagType::Limo},
        {"MixerTruck", FlagType::MixerTruck}, {"OldCar", FlagType::OldCar}, {"RegularTruck", FlagType::RegularTruck},
        {"Small4x4", FlagType::Small4x4}, {"SwatTruck", FlagType::SwatTruck}, {"Tank01", FlagType::Tank01},
        {"Tank02", FlagType::Tank02}, {"Taxi", FlagType::Taxi}, {"TowAqua", FlagType::TowAqua},
        {"Troop", FlagType::Troop}, {"TruckMedic", FlagType::TruckMedic}, {"TruckTroop", FlagType::TruckTroop},
    };
    return m;
}

const std::map<std::string, CarColor, std::less<>>& CarColors() {
    static const std::map<std::string, CarColor, std::less<>> m = {
        {"Red", CarColor::Red}, {"Yellow", CarColor::Yellow}, {"Blue", CarColor::Blue},
        {"Black", CarColor::Black}, {"White", CarColor::White}, {"Green", CarColor::Green},
    };
    return m;
}

}  // namespace

std::vector<ModelPiece> CarReader::Pieces(const JsonIn& list) {
    std::vector<ModelPiece> out;
    for (const JsonIn& p : list.Elements(4000)) {
        ModelPiece piece;
        const std::string shape = p.String("shape", "box");
        piece.shape = shape == "cylinder" ? ModelPiece::Shape::Cylinder
                      : shape == "cone"   ? ModelPiece::Shape::Cone
                      : shape == "sphere" ? ModelPiece::Shape::Sphere
                                          : ModelPiece::Shape::Box;
        piece.center = p.Vec3("center");
        piece.size = p.Vec3("size", {1, 1, 1});
        piece.rotation = p.Vec3("rotation");
        piece.material = p.String("material", "paint");
        const Vector3 rgb = p.Vec3("color", {piece.color.r, piece.color.g, piece.color.b});
        piece.color = {rgb.x, rgb.y, rgb.z, 1.0f};
        piece.glow = p.Bool("glow", false);
        out.push_back(piece);
    }
    return out;
}

CarModel CarReader::Read(const std::string& path) {
    return JsonIn::FromFile(path, FromDocument);
}

CarModel CarReader::Parse(std::string_view text, const std::string& file) {
    return JsonIn::FromText(text, file, FromDocument);
}

CarModel CarReader::FromDocument(const JsonIn& j) {
    CarModel m;
    m.rig = VehicleRig::Read(j);
    m.name = m.rig.name;
    const JsonIn c = j.Object("controller");
    m.maxSpeed = c.Real("maxSpeed", m.maxSpeed, 0, 1000);
    m.maxSteerAngle = c.Real("maxSteerAngle", m.maxSteerAngle, 0, 90);
    m.downForce = c.Int("downForce", m.downForce, 0, 10000000);
    const JsonIn car = j.Object("car");
    if (auto it = FlagTypes().find(car.String("flagType")); it != FlagTypes().end()) m.flagType = it->second;
    m.maxHp = car.Int("maxHp", m.maxHp, 1, 100000);
    m.hitRate = car.Int("hitRate", m.hitRate, 0, 100000);
    // Only weapons the depot can make again: a spent weapon is replaced by the default.
    auto mountable = [&](const char* key, WeaponType fallback, bool noneAllowed) {
        auto it = assetfile::WeaponTypeNames().find(car.String(key));
        if (it == assetfile::WeaponTypeNames().end() || it->second == WeaponType::TankGun ||
            (it->second == WeaponType::None && !noneAllowed))
            return fallback;
        return it->second;
    };
    m.defaultWeapon = mountable("defaultWeapon", m.defaultWeapon, false);
    m.disposableWeapon = mountable("disposableWeapon", m.disposableWeapon, true);
    const JsonIn tilt = car.Object("tilt");
    m.maxX = tilt.Real("maxX", m.maxX, -90, 90);
    m.minX = tilt.Real("minX", m.minX, -90, 90);
    m.maxZ = tilt.Real("maxZ", m.maxZ, -90, 90);
    m.minZ = tilt.Real("minZ", m.minZ, -90, 90);
    for (const JsonIn& w : car.Items("builtInWeapons", 8)) {
        auto it = assetfile::WeaponTypeNames().find(w.String("weapon"));
        if (it == assetfile::WeaponTypeNames().end() || it->second == WeaponType::None) continue;
        m.builtInWeapons.push_back({it->second, w.Vec3("mount")});
    }
    for (const JsonIn& col : j.Items("colors", 16)) {
        auto it = CarColors().find(col.String("carColor"));
        if (it == CarColors().end()) continue;
        const Vector3 rgb = col.Vec3("rgb", {1, 1, 1});
        m.colors.push_back({it->second, Color{rgb.x, rgb.y, rgb.z, 1}});
    }
    const JsonIn info = j.Object("info");
    m.carName = info.String("carName", m.name);
    m.stunt = info.String("stunt");
    m.infoHp = info.Int("hp", m.maxHp, 0, 100000);
    m.infoHitRate = info.Int("hitRate", m.hitRate, 0, 100000);
    m.money = info.Int("money", 0, 0, 1000000000);
    for (const auto& [code, table] : j.Object("texts").Members(16))
        for (const auto& [key, text] : table.Members(64)) m.texts[code].emplace_back(key, text.AsString());
    const JsonIn model = j.Object("model");
    if (model.Has("pieces")) m.pieces = Pieces(model.At("pieces"));
    const JsonIn turret = model.Object("turret");
    if (turret.Has("pieces")) m.turretPieces = Pieces(turret.At("pieces"));
    m.turretMount = turret.Vec3("mount");
    m.checkFront = model.Vec3("checkFront");
    m.ignition = model.Vec3("ignition");
    m.exhaust = model.Vec3("exhaust");
    return m;
}

CarRoster CarReader::ReadRoster(const std::string& path) {
    return JsonIn::FromFile(path, RosterFrom);
}

CarRoster CarReader::ParseRoster(std::string_view text, const std::string& file) {
    return JsonIn::FromText(text, file, RosterFrom);
}

CarRoster CarReader::RosterFrom(const JsonIn& j) {
    CarRoster roster;
    for (const JsonIn& n : j.At("computer").Elements(256)) roster.computer.push_back(n.AsFileName("model name", false));
    for (const JsonIn& n : j.At("store").Elements(256)) roster.store.push_back(n.AsFileName("model name", false));
    if (roster.computer.empty()) j.At("computer").Fail("the computer needs at least one car to drive");
    if (roster.store.empty()) j.At("store").Fail("the store needs at least one car, the player's first");
    return roster;
}

}  // namespace brim
