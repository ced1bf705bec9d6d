/*
 * Sends each log line to a single replaceable sink, or to stderr as "level: message" while that
 * sink is empty.
 */
#include "engine/core/Log.h"

#include <iostream>

namespace brim::Log {

namespace {
std::function<void(std::string_view, std::string_view)>& Sink() {
    // Built on first use, so a call made during static initialisation still finds a constructed
    // function.
    static std::function<void(std::string_view, std::string_view)> sink;
    return sink;
}
void Write(std::string_view level, std::string_view message) {
    if (Sink()) Sink()(level, message);
    else std::cerr << level << ": " << message << '\n';
}
}  // namespace

void Warning(std::string_view message) { Write("warning", message); }
void Info(std::string_view message) { Write("info", message); }
void SetSink(std::function<void(std::string_view, std::string_view)> sink) { Sink() = std::move(sink); }

}  // namespace brim::Log
