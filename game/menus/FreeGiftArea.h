#pragma once

namespace brim {

class FreeGiftTimer;
class GameObject;
class Label;

// What a free-gift area shows, from the gift timer: "Connecting" until the network date
// is in, then the countdown, then the get-gift control. `state` (one of the values below)
// remembers what is shown, so only a change redraws; the countdown text is rewritten on
// every call while it counts.
namespace FreeGiftArea {
constexpr int Connecting = 0;
constexpr int CountingDown = 1;
constexpr int Ready = 2;
constexpr int NothingShown = 99;

void Refresh(const FreeGiftTimer* timer, int& state, Label* leftTime, GameObject* waitForTime, GameObject* getGift);
}  // namespace FreeGiftArea

}  // namespace brim
