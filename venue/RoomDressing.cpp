/*
 * Turns a loaded room model into a working room by walking its direct children and choosing what
 * to add from words in their names. Chairs, sofas and podiums get a marker, a trigger and a
 * behaviour on their first child, the seat; boards get pictures and pages; platforms and walls get
 * colliders. The steps are independent calls that share no stored state, though MeetingSeatStep
 * also fills the meeting room loader's chair list. A null room makes the child-walking steps do
 * nothing.
 */
#include "venue/RoomDressing.h"

#include "core/MainScene.h"
#include "core/Utilities.h"
#include "core/web/WebCallsUtil.h"
#include "engine/assets/Resources.h"
#include "engine/core/Debug.h"
#include "engine/core/TypeInfo.h"
#include "engine/media/VideoPlayer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "venue/IxoSitInChair.h"
#include "venue/IxoSitInSofa.h"
#include "venue/IxoStandAtPodium.h"
#include "venue/MeetingRoomLoader.h"
#include "venue/VenueSettings.h"

namespace {

// A case-sensitive substring test, so "Chair" also matches "Meeting_Chair501".
bool Contains(std::string_view name, std::string_view word) { return name.find(word) != std::string_view::npos; }

// Copy of the children list: dressing adds markers below them, never beside them.
std::vector<engine::Transform*> Children(engine::Transform* room) {
    return room ? room->children() : std::vector<engine::Transform*>{};
}

// The seat is the first child by position, whatever its name. Without one the piece is skipped
// with a warning and the rest of the room is still dressed.
engine::Transform* SeatOf(engine::Transform* child) {
    if (child->childCount() == 0) {
        engine::Debug::LogWarning("Room dressing: '" + child->gameObject()->name + "' has no seat object");
        return nullptr;
    }
    return child->GetChild(0);
}

// Callers ignore the result: a missing template costs the marker, while the seat still gets its
// trigger and behaviour.
bool PutMarker(engine::Transform* seat, const char* marker) {
    engine::GameObject* m = RoomDressing::Instance(marker, "Room dressing");
    if (!m) return false;
    Utilities::SetAtOriginOfParent(m->transform(), seat);
    return true;
}

// Returns the box so that callers can resize or move it.
engine::BoxCollider* TriggerBox(engine::GameObject* seat) {
    auto* box = seat->AddComponent<engine::BoxCollider>();
    if (box) box->SetIsTrigger(true);
    return box;
}

void Sofa(engine::Transform* child, RoomLoader::ROOMS room) {
    engine::Transform* seat = SeatOf(child);
    if (!seat) return;
    PutMarker(seat, "TeleportToSofa");
    TriggerBox(seat->gameObject());
    if (auto* sofa = seat->gameObject()->AddComponent<IxoSitInSofa>()) sofa->Init(room);
}

// The space above a meeting chair's seat box, up to a seated attendee's head:
// a presence rides at the head, so another instance's attendee sitting here
// marks the chair taken. Out of the mouse's and the gaze's reach ("Ignore Raycast").
void HeadSpace(engine::Transform* seat) {
    engine::GameObject* space = engine::GameObject::Create(RoomDressing::kHeadSpaceName);
    space->transform()->SetParent(seat, false);
    space->SetLayer(RoomDressing::kIgnoreRaycastLayer);
    if (auto* box = TriggerBox(space)) {
        // Centre 1.025 with height 1.55 spans 0.25 to 1.8 above the seat's origin, so it begins
        // where a box of height 0.5 centred on that origin ends.
        box->SetSize({0.5f, 1.55f, 0.5f});
        box->SetCenter({0.0f, 1.025f, 0.0f});
    }
}

// The board's button sends its text to the board's LaunchWebpage: it gets
// the sponsor's page as scene data would give it (by field name).
void GivePage(engine::GameObject* board, const std::string& page) {
    for (const auto& c : board->components()) {
        const engine::FieldInfo* text = c->GetType().FindField("stringValue");
        const engine::FieldInfo* sendText = c->GetType().FindField("bSendString");
        // Both fields must exist and be writable, otherwise the component is left untouched; this
        // is what singles out the right one without knowing its type.
        if (!text || !sendText || !text->set || !sendText->set) continue;
        text->set(*c, engine::Value(page));
        sendText->set(*c, engine::Value(true));
    }
}

bool HasCollider(engine::GameObject* go) { return go->GetComponent<engine::Collider>() != nullptr; }

} // namespace

engine::Transform* RoomDressing::Jobsite(std::string_view keyword) {
    engine::GameObject* jobsite = engine::GameObject::Find(MainScene::kJobsiteObject);
    if (!jobsite) engine::Debug::LogError(std::string(keyword) + ": there is no Jobsite object");
    return jobsite ? jobsite->transform() : nullptr;
}

// The keyword only labels the error message, telling the log which caller lacked the template.
engine::GameObject* RoomDressing::Instance(std::string_view templateName, std::string_view keyword) {
    engine::GameObject* source = engine::Resources::LoadTemplate(templateName);
    if (!source) {
        engine::Debug::LogError(std::string(keyword) + ": no template " + std::string(templateName));
        return nullptr;
    }
    return engine::Object::Instantiate(source);
}

void RoomDressing::SeatStep(engine::Transform* room, RoomLoader::ROOMS sofaRoom, bool couches) {
    for (engine::Transform* child : Children(room)) {
        const std::string& name = child->gameObject()->name;
        if (Contains(name, "Chair")) {
            if (engine::Transform* seat = SeatOf(child)) {
                PutMarker(seat, "TeleportToSeat");
                TriggerBox(seat->gameObject());
                seat->gameObject()->AddComponent<IxoSitInChair>();
            }
        }
        // Tested separately rather than as an else, so a name with several of the words gets each
        // treatment. Couches are always set up for the lobby, whatever sofaRoom says.
        if (Contains(name, "Sofa")) Sofa(child, sofaRoom);
        if (couches && Contains(name, "Couch")) Sofa(child, RoomLoader::ROOMS::LOBBY);
    }
}

void RoomDressing::MeetingSeatStep(engine::Transform* room) {
    // Without a loader the chairs are still dressed and usable, but none is listed for automatic
    // seating.
    MeetingRoomLoader* loader = engine::FindObjectOfType<MeetingRoomLoader>();
    for (engine::Transform* child : Children(room)) {
        const std::string& name = child->gameObject()->name;
        if (!Contains(name, "Chair")) continue;
        engine::Transform* seat = SeatOf(child);
        if (!seat) continue;
        PutMarker(seat, "TeleportToSeat");
        if (auto* box = TriggerBox(seat->gameObject())) box->SetSize({0.5f, 0.5f, 0.5f});
        auto* chair = seat->gameObject()->AddComponent<IxoSitInChair>();
        HeadSpace(seat);
        // The position in this list is the index SeatOrder works with, so the order of the room's
        // children decides who sits where. A chair skipped for lack of a seat, or left out by
        // name, shifts the later ones down by one. The excluded chair can still be sat in by hand.
        if (chair && loader && !Contains(name, "Meeting_Chair501")) loader->chairs.push_back(chair);
    }
}

void RoomDressing::PodiumStep(engine::Transform* room) {
    for (engine::Transform* child : Children(room)) {
        if (!Contains(child->gameObject()->name, "Podium")) continue;
        engine::Transform* seat = SeatOf(child);
        if (!seat) continue;
        PutMarker(seat, "TeleportToPodium");
        // The box is lowered by 0.6 relative to the seat object.
        if (auto* box = TriggerBox(seat->gameObject())) box->SetCenter({0.0f, -0.6f, 0.0f});
        if (auto* podium = seat->gameObject()->AddComponent<IxoStandAtPodium>())
            podium->Init(RoomLoader::ROOMS::MEETING_ROOM);
    }
}

// Pairs board names with sponsors by index: 0 and 1 go left, 2 and 3 go right, and the third board
// on each side is always blank. A missing or empty sponsor name blanks its paths and its page too.
// With the names "A", "" and "C", L1 shows Sponsors/Gold/A, R1 shows Sponsors/Gold/C, and L2 and
// R2 stay blank.
std::vector<RoomDressing::Board> RoomDressing::Boards() {
    const auto& names = VenueSettings::Current().sponsorNames;
    auto sponsor = [&](size_t i) { return i < names.size() ? names[i] : std::string(); };
    auto gold = [&](size_t i) { return sponsor(i).empty() ? std::string() : "Sponsors/Gold/" + sponsor(i); };
    auto edu = [&](size_t i) {
        return sponsor(i).empty() ? std::string() : "Sponsors/Education_Session/" + sponsor(i);
    };
    const auto& pages = VenueSettings::Current().sponsorPages;
    auto page = [&](size_t i) { return i < pages.size() && !sponsor(i).empty() ? pages[i] : std::string(); };
    return {{"Sponsor_ImageL1", gold(0), edu(0), page(0)},
            {"Sponsor_ImageL2", gold(1), edu(1), page(1)},
            {"Sponsor_ImageL3", "", "", ""},
            {"Sponsor_ImageR1", gold(2), edu(2), page(2)},
            {"Sponsor_ImageR2", gold(3), edu(3), page(3)},
            {"Sponsor_ImageR3", "", "", ""}};
}

void RoomDressing::SponsorBoardStep(engine::Transform* room, RoomLoader::SessionType session) {
    const std::vector<Board> boards = Boards();
    for (engine::Transform* child : Children(room))
        for (const Board& board : boards) {
            if (!Contains(child->gameObject()->name, board.name)) continue;
            auto* renderer = child->gameObject()->GetComponent<engine::Renderer>();
            if (!renderer || !renderer->material()) continue;
            // KEYNOTE sessions use the education picture, all others the gold one.
            const std::string& path = session == RoomLoader::SessionType::KEYNOTE ? board.education : board.gold;
            std::shared_ptr<engine::Texture2D> texture;
            if (!path.empty()) texture = engine::Resources::Load<engine::Texture2D>(path);
            // Set even when null, so a board without a sponsor loses the picture it had. The page
            // is likewise overwritten with an empty text.
            renderer->material()->SetMainTexture(texture);
            GivePage(child->gameObject(), board.page);
        }
}

void RoomDressing::PlatformStep(engine::Transform* room) {
    for (engine::Transform* child : Children(room)) {
        if (!Contains(child->gameObject()->name, "Platform")) continue;
        auto* collider = child->gameObject()->AddComponent<engine::MeshCollider>();
        if (!collider) continue;
        // The collider takes the shape of the visible mesh; without a mesh filter it is left with
        // no mesh assigned.
        if (auto* filter = child->gameObject()->GetComponent<engine::MeshFilter>())
            if (filter->sharedMesh()) collider->SetSharedMesh(filter->sharedMesh().get());
        collider->SetConvex(true);
    }
}

void RoomDressing::MakeWall(engine::GameObject* child) {
    auto* collider = child->AddComponent<engine::MeshCollider>();
    if (collider)
        if (auto* filter = child->GetComponent<engine::MeshFilter>())
            if (filter->sharedMesh()) collider->SetSharedMesh(filter->sharedMesh().get());
    engine::Rigidbody* body = child->GetComponent<engine::Rigidbody>();
    // An existing body is reused and its settings overwritten.
    if (!body) body = child->AddComponent<engine::Rigidbody>();
    if (body) {
        body->SetMass(0);
        body->SetDrag(0);
        body->SetAngularDrag(0);
        body->SetUseGravity(false);
        // Kinematic and without gravity, the wall stays put instead of falling or being pushed.
        body->SetIsKinematic(true);
    }
    child->tag = "HumanoidCollidable";
}

void RoomDressing::WallStep(engine::Transform* room, std::initializer_list<std::string_view> excluded) {
    for (engine::Transform* child : Children(room)) {
        engine::GameObject* go = child->gameObject();
        // A piece that already has a collider, such as a platform after PlatformStep, is left
        // alone. Seat triggers sit on the child below a chair, so they do not count here;
        // furniture has to be kept out by the excluded words.
        bool skip = HasCollider(go);
        for (std::string_view word : excluded) skip = skip || Contains(go->name, word);
        if (!skip) MakeWall(go);
    }
}

void RoomDressing::MeetingWallStep(engine::Transform* room) {
    for (engine::Transform* child : Children(room)) {
        engine::GameObject* go = child->gameObject();
        // Here walls are picked by name instead of by exclusion, so other pieces without a
        // collider stay as they are.
        if ((Contains(go->name, "Wall_Long") || Contains(go->name, "Wall_Short")) && !HasCollider(go)) MakeWall(go);
    }
}

void RoomDressing::VideoStep(const std::string& videoURL) {
    engine::GameObject* player = engine::GameObject::Find("MeetingVideoPlayer");
    engine::GameObject* live = engine::GameObject::Find("LiveStreamPlayerContainer");
    const std::string& marker = VenueSettings::Current().liveStreamMarker;
    // The empty check matters because find with an empty text succeeds at position 0, which would
    // make every video count as a live stream.
    if (!marker.empty() && videoURL.find(marker) != std::string::npos) {
        if (player) player->SetActive(false);
        // For a live stream the container's first child is switched on, and the URL itself is not
        // used further.
        if (live && live->transform()->childCount() > 0) live->transform()->GetChild(0)->gameObject()->SetActive(true);
        return;
    }
    // A door may name its session video by its path on the conference web API.
    const bool relative = !videoURL.empty() && videoURL.find("://") == std::string::npos;
    // A text without "://" counts as a path, so "talks/a.mp4" is appended to the API base, while a
    // full address passes unchanged. An empty URL is handed on empty rather than turned into the
    // bare base.
    if (player)
        if (auto* video = player->GetComponent<engine::VideoPlayer>())
            video->SetUrl(relative ? WebCallsUtil::webApiBase() + videoURL : videoURL);
    if (live) live->SetActive(false);
}
