/*
 * Turns a data-described model piece into a mesh, and gives the asset loaders a text file reader
 * and a table of weapon names.
 */
#include "game/scene/ModelPiece.h"

#include <fstream>
#include <sstream>

#include "engine/render/Mesh.h"

namespace brim {

std::shared_ptr<Mesh> ModelPiece::BuildMesh(int segments) const {
    switch (shape) {
        case Shape::Cylinder: return Mesh::Cylinder(size.x * 0.5f, size.y, segments);
        case Shape::Cone: return Mesh::Cone(size.x * 0.5f, size.y, segments);
        // Rings follow the segments in whole numbers: 12 segments give 12 * 2 / 3 + 1 = 9 rings.
        // As in the round shapes above, size.x is the diameter.
        case Shape::Sphere: return Mesh::Sphere(size.x * 0.5f, segments, segments * 2 / 3 + 1);
        case Shape::Box: break;
    }
    return Mesh::Box(size);
}

namespace assetfile {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    // An unreadable file and an empty one both give an empty string.
    if (!in) return {};
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Built once on first use; std::less<> allows lookups without making a std::string.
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
