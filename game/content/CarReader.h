#pragma once
#include <string>
#include <string_view>

#include "game/content/CarModel.h"

namespace brim {

class JsonIn;

// Reads the car model files and roster.json of assets/cars. Throws a ContentError naming
// the file, the place and the reason when one is missing, garbled, of the wrong kinds or
// larger than the game can hold.
class CarReader {
public:
    static CarModel Read(const std::string& path);
    static CarModel Parse(std::string_view text, const std::string& file);
    // A roster needs at least one computer car and one for sale; names are file stems.
    static CarRoster ReadRoster(const std::string& path);
    static CarRoster ParseRoster(std::string_view text, const std::string& file);
    // The pieces of a model array, checked the same way (weapons and pickups use them too).
    static std::vector<ModelPiece> Pieces(const JsonIn& list);

private:
    static CarModel FromDocument(const JsonIn& j);
    static CarRoster RosterFrom(const JsonIn& j);
};

}  // namespace brim
