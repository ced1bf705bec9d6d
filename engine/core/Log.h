#pragma once
#include <functional>
#include <string_view>

namespace brim {

// Warnings about bad input or skipped work; they never stop the game.
namespace Log {
void Warning(std::string_view message);
void Info(std::string_view message);
// Tests and tools may capture the lines; an empty function restores stderr.
void SetSink(std::function<void(std::string_view level, std::string_view message)> sink);
}  // namespace Log

}  // namespace brim
