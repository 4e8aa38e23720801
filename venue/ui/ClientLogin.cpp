/*
 * Fills a container with one button for each room in GameStateManager's roomList. Awake builds the
 * list at once and starts UpdateList, which later deletes and rebuilds the whole set instead of
 * comparing old and new rooms.
 */
#include "venue/ui/ClientLogin.h"

#include "core/GameStateManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "venue/ui/HandButtonUI.h"

VQ_DEFINE_TYPE(ClientLogin)

void ClientLogin::Register(engine::TypeInfo& type) {
    type.Field("loginButtonPrefab", &ClientLogin::loginButtonPrefab)
        .Field("loginButtonContainer", &ClientLogin::loginButtonContainer)
        .Field("bUpdateList", &ClientLogin::bUpdateList)
        .Method("CreateRoomsList", &ClientLogin::CreateRoomsList)
        .Method("RefreshRoomsList", &ClientLogin::RefreshRoomsList);
}

void ClientLogin::Awake() {
    CreateRoomsList();
    StartCoroutine(UpdateList());
}

void ClientLogin::CreateRoomsList() {
    GameStateManager* state = GameStateManager::Instance();
    if (!state || !loginButtonPrefab || !loginButtonContainer) return;
    for (const engine::RoomInfo& room : state->roomList) {
        engine::GameObject* button =
            engine::Object::Instantiate(loginButtonPrefab.get(), loginButtonContainer->transform());
        button->name = room.name;
        // The label is looked for on the first child only; a prefab without one still gives a
        // working button, as the room name is also stored on its HandButtonUI.
        if (button->transform()->childCount() > 0)
            if (auto* label = button->transform()->GetChild(0)->gameObject()->GetComponent<engine::Text>())
                label->SetText(room.name);
        if (auto* hand = button->GetComponent<HandButtonUI>()) hand->stringValue = room.name;
    }
}

void ClientLogin::DeleteButtons() {
    if (!loginButtonContainer) return;
    engine::Transform* container = loginButtonContainer->transform();
    // Counts down because unparenting a child shifts the ones after it; counting up would skip
    // every second button.
    for (int i = container->childCount() - 1; i >= 0; --i) {
        engine::GameObject* child = container->GetChild(i)->gameObject();
        // Unparenting takes the old button out of the container at once, whenever Destroy takes
        // effect, so the rebuilt list does not share it with old buttons.
        child->transform()->SetParent(nullptr, false);
        engine::Object::Destroy(child);
    }
}

void ClientLogin::RefreshRoomsList() {
    DeleteButtons();
    CreateRoomsList();
}

engine::Routine ClientLogin::UpdateList() {
    co_yield engine::WaitForSeconds(kFirstDelay);
    for (;;) {
        RefreshRoomsList();
        // Tested after the refresh, so with bUpdateList off the list is still built twice, in
        // Awake and 2 seconds later.
        if (!bUpdateList) co_return;
        co_yield engine::WaitForSeconds(kRefreshDelay);
    }
}
