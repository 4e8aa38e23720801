/*
 * Assembles the presence object piece by piece: networking and physics on the root first, then the
 * named children, then the components that point at them. That order matters, because
 * PointersController and RelayPlayer are handed pointers to children and components made earlier
 * in Build. Install passes Build to the resources under RelayPlayer's template name, so it has to
 * run before that name is asked for.
 */
#include "multiplayer/IxoPlayerTemplate.h"

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/media/AudioSource.h"
#include "engine/net/NetworkView.h"
#include "engine/net/VoiceClient.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Renderer.h"
#include "multiplayer/InterestGroupTrigger.h"
#include "multiplayer/RelayPlayer.h"
#include "multiplayer/RelayPlayerInteraction.h"
#include "multiplayer/local_avatar/PointersController.h"

namespace IxoPlayerTemplate {
namespace {

engine::GameObject* Child(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* child = engine::GameObject::CreateTemplate(name);
    child->transform()->SetParent(parent.transform(), false);
    child->SetActive(active);
    return child;
}

} // namespace

void Build(engine::GameObject& root) {
    auto* view = root.AddComponent<engine::NetworkView>();
    view->AddObserved(root.AddComponent<engine::TransformSync>());
    auto* body = root.AddComponent<engine::Rigidbody>();
    // Kinematic and without gravity, the body is not pushed about by physics, which would
    // otherwise work against the position the transform sync sets.
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    auto* proximity = root.AddComponent<engine::SphereCollider>();
    proximity->SetIsTrigger(true);
    proximity->SetRadius(kProximityRadius);
    // Clickable once the interaction has waited a moment.
    auto* capsule = root.AddComponent<engine::CapsuleCollider>();
    capsule->SetEnabled(false);
    auto* audio = root.AddComponent<engine::AudioSource>();
    audio->playOnAwake = false;
    auto* speaker = root.AddComponent<engine::VoiceSpeaker>();

    // InterestGroupTrigger compares a collider's object name with this one, so the root's
    // two-metre sphere and its capsule do not count as entering a zone; only this 0.3 box does. It
    // must stay beneath the root, since the trigger climbs the parents to find whose presence it
    // is.
    engine::GameObject* centre = Child(root, IRelayPlayer::kCenterColliderName);
    centre->tag = "Player";
    auto* box = centre->AddComponent<engine::BoxCollider>();
    box->SetIsTrigger(true);
    box->SetSize({0.3f, 0.3f, 0.3f});

    engine::GameObject* hand = Child(root, kHandColliderName);
    hand->transform()->SetLocalPosition({0.0f, -0.5f, 0.0f});
    // The hand has a view and transform sync of its own, so it can move apart from the root.
    auto* handView = hand->AddComponent<engine::NetworkView>();
    handView->AddObserved(hand->AddComponent<engine::TransformSync>());
    hand->AddComponent<engine::SphereCollider>()->SetRadius(0.05f);

    engine::GameObject* faceCamera = Child(root, kRemoteFaceCameraName);
    engine::GameObject* text = Child(root, kGlobalSpeakingTextName, false);
    engine::GameObject* indicator = Child(root, kGlobalSpeakingIndicatorName, false);
    engine::GameObject* speaking = Child(root, kSpeakingIconName, false);
    speaking->transform()->SetLocalPosition({0.0f, 0.35f, 0.0f});
    engine::GameObject* outOfRange = Child(root, kOutOfRangeIconName, false);
    outOfRange->transform()->SetLocalPosition({0.0f, 0.35f, 0.0f});
    outOfRange->AddComponent<engine::MeshRenderer>();
    // A child of the icon and not of the root, so switching the icon on or off takes its back
    // along.
    Child(*outOfRange, "OutOfRangeIconBack")->AddComponent<engine::MeshRenderer>();

    auto* pointers = root.AddComponent<PointersController>();
    pointers->speakingIcon = speaking;
    pointers->outOfRangeIcon = outOfRange;
    pointers->relayVoiceView = speaker;

    auto* player = root.AddComponent<RelayPlayer>();
    player->pointersController = pointers;
    player->centerCollider = centre->transform();
    player->handCollider = hand->transform();
    player->remoteFaceCamera = faceCamera;
    player->globalSpeakingTextObj = text;
    player->globalSpeakingIndicator = indicator;
    // Comes last because it needs the finished RelayPlayer.
    root.AddComponent<RelayPlayerInteraction>()->relayPlayer = player;
}

void Install() {
    engine::Resources::RegisterTemplate(RelayPlayer::kTemplateName, Build);
    // Named in the booth zone's file: registered before any file names it.
    InterestGroupTrigger::StaticType();
}

} // namespace IxoPlayerTemplate
