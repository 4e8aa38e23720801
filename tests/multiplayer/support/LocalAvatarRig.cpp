#include "LocalAvatarRig.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include "avatar/dev/AvatarModels.h"
#include "avatar/targets/HandTarget.h"
#include "engine/anim/TestAvatar.h"
#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/io/DataFolders.h"

VQ_DEFINE_TYPE(mptest::SeatStandIn)
VQ_DEFINE_TYPE(mptest::PresenceStandIn)

namespace mptest {

namespace fs = std::filesystem;

// The name joins tag, process id and test name, as in "vq-dress-4211-KeepsHat", so test processes
// running side by side don't share a folder. It reads the running test's info, so construct it
// inside a test.
TempPrefsFolder::TempPrefsFolder(const std::string& tag)
    : path_(fs::temp_directory_path() / ("vq-" + tag + "-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
    fs::remove_all(path_);
    engine::DataFolders::SetPersistentDataPath(path_);
}

TempPrefsFolder::~TempPrefsFolder() {
    // The path is unset before the delete, so the data folder never points at a removed one. The
    // error code keeps a failed delete from throwing out of the destructor.
    engine::DataFolders::SetPersistentDataPath({});
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

LocalAvatarRig::LocalAvatarRig() {
    Kardel::Dev::AvatarModels::Register();
    profile = engine::GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();

    engine::GameObject* root = engine::GameObject::Create("Humanoid");
    engine::GameObject* model = engine::GameObject::Create("Model");
    model->transform()->SetParent(root->transform(), false);
    engine::BuildTestAvatar(*model);
    humanoid = root->AddComponent<Kardel::Humanoid::HumanoidControl>();
    Kardel::Dev::AvatarModels::AddHandPoses(humanoid);

    registry = engine::GameObject::Create("IxoHumanoidManger")->AddComponent<IxoHumanoidManger>();
    registry->humanoidControl_ = humanoid;
    registry->leftHandTarget_ = humanoid->leftHandTarget->transform();
    registry->rightHandTarget_ = humanoid->rightHandTarget->transform();
    seat = root->AddComponent<SeatStandIn>();
    registry->humanoidBehaviours_ = seat;
    presence = engine::GameObject::Create(IRelayPlayer::kLocalName)->AddComponent<PresenceStandIn>();
    registry->SetRelayPlayer(presence);
}

} // namespace mptest
