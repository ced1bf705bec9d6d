#pragma once
#include <string>
#include <string_view>

#include "game/ads/PublisherServices.h"

namespace brim {

class Scene;

// The publisher layer's Android side, as a phone build's glue reaches it.
class PhoneAdBridge {
public:
    virtual ~PhoneAdBridge() = default;
    // Its static "ShowWithCallbackName": the answer comes later as a message to the object
    // of that name (PhonePublisherServices::SendMessage). False when the ad class cannot
    // be reached.
    virtual bool ShowWithCallbackName(int position, const std::string& objectName) = 0;
    // Its static "jumpToGP"; false when the layer's user object does not exist.
    virtual bool JumpToGP() = 0;
};

// The phone form of the publisher layer: each request gets a temporary object
// "AdCallback_<ticks>" with a receiver, and the phone side's answer, sent to that object
// by name, reaches the request's result action.
class PhonePublisherServices final : public PublisherServices {
public:
    PhonePublisherServices(Scene& scene, PhoneAdBridge& bridge) : scene_(scene), bridge_(bridge) {}

    void ShowAdAndVideo(int position, AdResultAction resultAction) override;
    void jumpToGP() override { bridge_.JumpToGP(); }

    // A message from the phone side, between frames. False when no receiver has that
    // name or the message is not one of the receiver's.
    bool SendMessage(std::string_view objectName, std::string_view message, std::string_view argument);

private:
    std::string NewReceiverName() const;

    Scene& scene_;
    PhoneAdBridge& bridge_;
};

}  // namespace brim
