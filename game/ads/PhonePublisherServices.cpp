#include "game/ads/PhonePublisherServices.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/platform/DateTime.h"
#include "game/ads/AdCallback.h"

namespace brim {

namespace {
constexpr std::string_view kPrefix = "AdCallback_";
}  // namespace

// The local date-time in 100 ns ticks since year 1. Two requests in one tick would share
// a name and one answer would go astray, so a taken name moves on by a tick.
std::string PhonePublisherServices::NewReceiverName() const {
    long long ticks = (DateTime::Now() - DateTime::MinValue()).ToDuration().count() * 10;
    std::string name;
    do {
        name = std::string(kPrefix) + std::to_string(ticks++);
    } while (scene_.Find(name) != nullptr);
    return name;
}

void PhonePublisherServices::ShowAdAndVideo(int position, AdResultAction resultAction) {
    const std::string name = NewReceiverName();
    GameObject& obj = scene_.CreateObject(name);
    obj.AddComponent<AdCallback>().resultAction = std::move(resultAction);
    // Nothing will ever answer a request the phone side did not take.
    if (!bridge_.ShowWithCallbackName(position, name)) scene_.Destroy(obj);
}

bool PhonePublisherServices::SendMessage(std::string_view objectName, std::string_view message,
                                         std::string_view argument) {
    if (objectName.substr(0, kPrefix.size()) != kPrefix) return false;
    GameObject* obj = scene_.Find(objectName);
    AdCallback* receiver = obj ? obj->GetComponent<AdCallback>() : nullptr;
    return receiver && receiver->Receive(message, argument);
}

}  // namespace brim
