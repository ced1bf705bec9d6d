#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"
#include "game/match/WeaponType.h"

namespace brim {

class Mesh;

// One primitive of a model described in data (cars, weapons, pickups): its shape, place,
// size and look. The files write {"shape": "box", "center": [..], "size": [..],
// "rotation": [..], "material": "paint", "color": [r, g, b], "glow": false}.
struct ModelPiece {
    enum class Shape { Box, Cylinder, Cone, Sphere };
    Shape shape = Shape::Box;
    Vector3 center;
    Vector3 size{1, 1, 1};
    Vector3 rotation;  // Euler degrees
    Color color{0.5f, 0.5f, 0.5f, 1};
    bool glow = false;     // self-illuminated
    std::string material;  // a car's "paint" or one of its fixed looks

    std::shared_ptr<Mesh> BuildMesh(int segments) const;
};

// Small readers the asset loaders share.
namespace assetfile {
// The whole file, or empty when it cannot be read.
std::string ReadText(const std::string& path);
// The weapon kinds by the names the data files use ("Pistol" ... "AK47", "None").
const std::map<std::string, WeaponType, std::less<>>& WeaponTypeNames();
}  // namespace assetfile

}  // namespace brim
