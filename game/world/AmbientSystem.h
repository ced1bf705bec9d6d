#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/render/Color.h"
#include "game/match/MatchServices.h"

namespace brim {

// The island's mood: one of four lighting set-ups (morning, noon, sunset, night), each a
// scene object carrying its light, with the scene's ambient light to go with it.
class AmbientSystem : public Behaviour<AmbientSystem>, public AmbientSystemApi {
public:
    enum SetUp { MorningSetUp = 0, NoonSetUp = 1, SunsetSetUp = 2, NightSetUp = 3 };
    static constexpr Color NightAmbient{0.2274f, 0.3921f, 1.0f, 1.0f};
    static constexpr Color DayAmbient{0.5451f, 0.5451f, 0.5451f, 1.0f};

    std::vector<Ref<GameObject>> ambientlLights;  // morning, noon, sunset, night
    int current = -1;                             // the set-up shown, -1 before the first

    // A set-up drawn uniformly for the coming match.
    void RandomAmbientlLight() override;
    void Morning() { Use(MorningSetUp); }
    void Noon() { Use(NoonSetUp); }
    void Sunset() { Use(SunsetSetUp); }
    void Night() { Use(NightSetUp); }
    void CloseAll();

    static Color AmbientFor(int setUp) { return setUp == NightSetUp ? NightAmbient : DayAmbient; }
    // The scene's ambient light now (the renderer's setting; the last one set when headless).
    Color ambientLight() const;

    // The first match gets a drawn set-up too, not only those after a reset.
    void Start() override;

private:
    void Use(int setUp);
    Color ambient_ = DayAmbient;
};

}  // namespace brim
