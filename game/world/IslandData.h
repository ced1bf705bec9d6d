#pragma once
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/render/Color.h"

namespace brim {

// The island as data (assets/island/island.json, written by tools/island, read by
// IslandReader): its tiles'
// ground cells and heights, their creation lists, the templates and the district volumes.
class IslandData {
public:
    struct Part {
        std::string shape;  // box, cylinder, cone, sphere, plane
        Vector3 size = Vector3::one();
        Vector3 center;
        Color color;
    };
    struct Box {
        Vector3 size = Vector3::one();
        Vector3 center;
    };
    struct Particles {
        Color color;
        int count = 0;       // a burst when above 0
        float rate = 0.0f;   // per second while playing
        float speed = 1.0f;
        float life = 1.0f;
        bool playOnAwake = true;
    };
    struct Template {
        std::vector<Part> parts;
        std::optional<Box> trigger;  // a plant's knock-down volume
        std::optional<Box> solid;
        std::optional<Box> volume;   // a trigger for water, rivers and bubbles
        std::optional<Particles> particles;
        bool plant = false;
        bool isPlant = true;
        std::string particle;        // a plant's own burst template
        std::string tag = "Untagged";
        int layer = 0;
        std::string component;       // "Water" or "QiPao"
        int renderQueue = 2000;
        bool castShadows = true;
        Vector3 euler;
    };
    struct Surface {
        std::string templateName;
        std::string tag;
        Color color;
        std::optional<Color> markings;  // a dashed centre line along straight runs
    };
    struct Entry {
        std::string templateName;
        Vector3 position;
        Vector3 euler;
        Vector3 size = Vector3::one();
    };
    struct Tile {
        int row = 0;
        int column = 0;
        Vector3 position;
        std::vector<std::string> cells;          // [z][x], one surface code per cell
        std::vector<std::vector<int>> heights;   // [z][x] at the cell corners, decimetres
        std::vector<Entry> objects;
    };
    struct District {
        std::string name;
        Vector3 center;
        Vector3 size;
    };

    float tileSize = 1000.0f;
    int rows = 0;
    int columns = 0;
    float cell = 25.0f;
    int groundLayer = 8;
    int volumeLayer = 2;
    std::map<char, Surface> surfaces;
    std::map<std::string, Template> templates;
    std::map<std::string, std::vector<std::string>> scatter;
    std::vector<District> districts;
    std::vector<Tile> tiles;  // row by row, columns in order

    // The island among the game's content.
    static std::string DefaultPath();
};

}  // namespace brim
