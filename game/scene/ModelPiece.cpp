#include "game/scene/ModelPiece.h"

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/render/Mesh.h"

namespace brim {

using nlohmann::json;

std::vector<ModelPiece> ModelPiece::ParseList(const json& list) {
    std::vector<ModelPiece> out;
    if (!list.is_array()) return out;
    for (const json& p : list) {
        if (!p.is_object()) continue;
        ModelPiece piece;
        const std::string shape = p.value("shape", "box");
        piece.shape = shape == "cylinder" ? Shape::Cylinder
                      : shape == "cone"   ? Shape::Cone
                      : shape == "sphere" ? Shape::Sphere
                                          : Shape::Box;
        piece.center = assetfile::Vec3(p.value("center", json()));
        piece.size = assetfile::Vec3(p.value("size", json()), {1, 1, 1});
        piece.rotation = assetfile::Vec3(p.value("rotation", json()));
        piece.material = p.value("material", "paint");
        const Vector3 rgb = assetfile::Vec3(p.value("color", json()), {piece.color.r, piece.color.g, piece.color.b});
        piece.color = {rgb.x, rgb.y, rgb.z, 1.0f};
        piece.glow = p.value("glow", false);
        out.push_back(piece);
    }
    return out;
}

std::shared_ptr<Mesh> ModelPiece::BuildMesh(int segments) const {
    switch (shape) {
        case Shape::Cylinder: return Mesh::Cylinder(size.x * 0.5f, size.y, segments);
        case Shape::Cone: return Mesh::Cone(size.x * 0.5f, size.y, segments);
        case Shape::Sphere: return Mesh::Sphere(size.x * 0.5f, segments, segments * 2 / 3 + 1);
        case Shape::Box: break;
    }
    return Mesh::Box(size);
}

namespace assetfile {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

Vector3 Vec3(const json& j, const Vector3& fallback) {
    if (!j.is_array() || j.size() != 3 || !j[0].is_number() || !j[1].is_number() || !j[2].is_number()) return fallback;
    return {j[0].get<float>(), j[1].get<float>(), j[2].get<float>()};
}

const std::map<std::string, WeaponType, std::less<>>& WeaponTypeNames() {
    static const std::map<std::string, WeaponType, std::less<>> names = {
        {"Pistol", WeaponType::Pistol}, {"Shotgun", WeaponType::Shotgun}, {"MachineGun", WeaponType::MachineGun},
        {"RPG", WeaponType::RPG},       {"TankGun", WeaponType::TankGun}, {"Grenade", WeaponType::Grenade},
        {"AK47", WeaponType::AK47},     {"None", WeaponType::None},
    };
    return names;
}

}  // namespace assetfile

}  // namespace brim
