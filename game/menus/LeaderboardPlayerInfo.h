#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace brim {

class Label;
class Sprite;

// One row of a rank list: a medal for the first three, the rank as text after that, the
// row's total, and a yellow tint for the player's own row.
class LeaderboardPlayerInfo : public Behaviour<LeaderboardPlayerInfo> {
public:
    static constexpr const char* kYouRank = "You rank";
    static constexpr const char* kUnranked = "Unranked";

    Ref<Sprite> num_UISprite;
    Ref<Label> num_UILabel;
    Ref<Label> count_UILabel;
    // Only the player's own row has a caption.
    Ref<Label> label_UILabel;
    Ref<Sprite> bg;

    void Initialize(const std::string& num, const std::string& count, bool isMine);
    // The fixed row under the list: captioned "You rank", or "Unranked" for a rank of "--".
    void Initialize_My(const std::string& num, const std::string& count, bool isMine);
    void Clear();

private:
    void ShowRank(const std::string& num);
};

}  // namespace brim
