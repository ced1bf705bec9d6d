/*
 * Keeps inactive copies in a fixed-size vector used as a stack, with index as both the count and
 * the next free slot. Start fills it from the template, both Spawn forms take from the top through
 * Pop, and Recycle puts copies back. An empty stack makes Spawn instantiate instead, so the
 * capacity limits what is stored, not how many copies are in use.
 */
#include "game/match/GameObjectPool.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace brim {

void GameObjectPool::Start() {
    if (maxInitializationCount < 0) maxInitializationCount = 0;
    if (initializationCount > maxInitializationCount) {
        // Prefilling past the capacity would write beyond the stack.
        Log::Warning("pool '" + gameObject().name + "' prefill clamped to its capacity");
        initializationCount = maxInitializationCount;
    }
    gameObjects.assign(static_cast<std::size_t>(maxInitializationCount), Ref<GameObject>());
    if (!objTemplate) return;
    while (index < initializationCount) {
        GameObject& copy = scene().Instantiate(*objTemplate);
        gameObjects[static_cast<std::size_t>(index)] = &copy;
        ++index;
        copy.SetActive(false);
    }
}

GameObject* GameObjectPool::Pop() {
    while (index > 0) {
        --index;
        GameObject* obj = gameObjects[static_cast<std::size_t>(index)].get();
        // Cleared so that no slot above the top still refers to a copy that has been handed out.
        gameObjects[static_cast<std::size_t>(index)] = nullptr;
        if (obj) return obj;  // a copy destroyed while stored is skipped
    }
    return nullptr;
}

GameObject* GameObjectPool::Spawn() {
    if (GameObject* obj = Pop()) {
        obj->SetActive(true);
        tempObj = obj;
        return obj;
    }
    if (!objTemplate) return nullptr;
    GameObject& copy = scene().Instantiate(*objTemplate);
    tempObj = &copy;
    return &copy;
}

GameObject* GameObjectPool::Spawn(const Vector3& position, const Quaternion& rotation) {
    GameObject* obj = Pop();
    if (obj) {
        // Posed while still inactive, so a reused copy wakes at its new place and not where it was
        // recycled.
        obj->transform().SetPosition(position);
        obj->transform().SetRotation(rotation);
    } else {
        if (!objTemplate) return nullptr;
        // Placed before it wakes, so it never shows up at the template's pose.
        obj = &scene().Instantiate(*objTemplate, position, rotation);
    }
    obj->SetActive(true);
    tempObj = obj;
    return obj;
}

void GameObjectPool::Recycle(GameObject& obj) {
    // The max with 0 keeps a negative capacity from turning into a huge unsigned size.
    if (gameObjects.size() < static_cast<std::size_t>(std::max(maxInitializationCount, 0)))
        gameObjects.resize(static_cast<std::size_t>(maxInitializationCount));  // recycled before Start
    auto stored = gameObjects.begin() + std::min<std::ptrdiff_t>(index, static_cast<std::ptrdiff_t>(gameObjects.size()));
    // Storing a copy twice would let two later spawns hand out the same object. Only the slots
    // below index are searched.
    if (std::find(gameObjects.begin(), stored, &obj) != stored) return;  // already back: keep one slot per copy
    // With a capacity of 5, a copy returned at index 3 goes into slot 3, and one returned at index
    // 4 is destroyed.
    if (index >= maxInitializationCount - 1) {
        scene().Destroy(obj);
        return;
    }
    gameObjects[static_cast<std::size_t>(index)] = &obj;
    ++index;
    obj.SetActive(false);
}

}  // namespace brim
