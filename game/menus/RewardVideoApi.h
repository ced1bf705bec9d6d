#pragma once
#include <functional>

namespace brim {

// The ad layer's reward videos: `rewarded` runs only when the video was watched through.
class RewardVideoApi {
public:
    virtual ~RewardVideoApi() = default;
    virtual void ShowVideo(int position, std::function<void()> rewarded) = 0;
};

}  // namespace brim
