/*
 * Stands in for a windowed platform by queueing events from code and delivering them in order.
 */
#include "engine/platform/HeadlessPlatform.h"

namespace brim {

HeadlessPlatform::HeadlessPlatform(int width, int height, std::string locale, PlatformKind kind) {
    SetScreenSize(width, height);
    SetLocale(std::move(locale));
    SetKind(kind);
}

void HeadlessPlatform::Resize(int width, int height) {
    InputEvent e = InputEvent::Of(InputEvent::Type::Resize);
    e.width = width;
    e.height = height;
    Push(e);
}

void HeadlessPlatform::CollectEvents() {
    std::vector<InputEvent> events;
    // Events pushed during delivery land in the emptied queue and wait for the next call.
    events.swap(pending_);
    for (const InputEvent& e : events) Deliver(e);
}

}  // namespace brim
