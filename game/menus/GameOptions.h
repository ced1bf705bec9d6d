#pragma once
#include "engine/core/Component.h"
#include "game/match/MatchServices.h"

namespace brim {

// The two player options. Their values are process-wide; the component is the scene's way
// to them (scene service GameOptionsApi) and writes each change to the scene's store.
class GameOptions : public Behaviour<GameOptions>, public GameOptionsApi {
public:
    static constexpr const char* BGMKey = "BGM";
    static constexpr const char* ShadowKey = "Shadow";

    static inline int _bgm = 1;
    static inline int _shadow = 1;
    static inline bool wasInitialized = false;

    // Loads the stored values once per process.
    void Initialize() override;
    int BGM() const override { return _bgm; }
    int Shadow() const override { return _shadow; }
    // Store the value and write its key.
    void SetBGM(int value);
    void SetShadow(int value);

    // Back to the values before loading, so the next Initialize reads the store again.
    static void ForgetInitialized();

private:
    void Write(const char* key, int value);
};

}  // namespace brim
