/*
 * Start keeps the object across scene loads and lets stored preferences replace the defaults. From
 * then on the setters change a field and its preference together. Gender steers four of them to
 * the male or the female property, so it has to be set before they are called. Signed-in records
 * go to userInfo and also to one list outside the object, which all instances share until the
 * world is reset. Input-mode calls are handed on to gIC.
 */
#include "core/DoNotDestroyData.h"

#include <optional>

#include "core/GlobalInputController.h"
#include "engine/input/Input.h"
#include "engine/io/PlayerPrefs.h"

VQ_DEFINE_TYPE(DoNotDestroyData)

namespace {

// Shared by every profile object; made on the first save, gone with the world.
std::optional<std::vector<std::shared_ptr<UserInfo>>>& AllUserInfo() {
    // The optional tells "nothing saved yet" from a list, which is how GetAllUsers knows to return
    // null.
    static std::optional<std::vector<std::shared_ptr<UserInfo>>> all;
    static bool hooked = false;
    if (!hooked) {
        hooked = true;
        // The reset drops the records, so none carry over into the next world. Clearing hooked as
        // well makes the next access register the hook again.
        engine::World::AddResetHook([] {
            all.reset();
            hooked = false;
        });
    }
    return all;
}

// Without a stored value the field keeps its default.
void LoadString(const std::string& key, std::string& field) {
    if (engine::PlayerPrefs::HasKey(key)) field = engine::PlayerPrefs::GetString(key, field);
}

} // namespace

void DoNotDestroyData::Register(engine::TypeInfo& type) {
    type.Method("SetNameTag", &DoNotDestroyData::SetNameTag);
    type.Method("SetCompanyNameTag", &DoNotDestroyData::SetCompanyNameTag);
    type.Method("SetGender", &DoNotDestroyData::SetGender);
    type.Method("SetShirtColor", &DoNotDestroyData::SetShirtColor);
    type.Method("SetUserEmail", &DoNotDestroyData::SetUserEmail);
    type.Method("SetEyeColor", &DoNotDestroyData::SetEyeColor);
    type.Method("SetPantsColor", &DoNotDestroyData::SetPantsColor);
    type.Method("SetShoesColor", &DoNotDestroyData::SetShoesColor);
    type.Method("SetSkinColor", &DoNotDestroyData::SetSkinColor);
    type.Method("SetHairColor", &DoNotDestroyData::SetHairColor);
    type.Method("SwitchToCardboard", &DoNotDestroyData::SwitchToCardboard);
    type.Method("SwitchToLandscape", &DoNotDestroyData::SwitchToLandscape);
    type.Method("ForceCardboard", &DoNotDestroyData::ForceCardboard);
    type.Method("ToggleCardboard", &DoNotDestroyData::ToggleCardboard);
    type.Field("CompanyID", &DoNotDestroyData::CompanyID);
    type.Field("RoomName", &DoNotDestroyData::RoomName);
    type.Field("NameTag", &DoNotDestroyData::NameTag);
    type.Field("Gender", &DoNotDestroyData::Gender);
}

// Overwrites fields with stored values, so a value assigned before Start is lost if its key
// exists.
void DoNotDestroyData::Start() {
    engine::Object::DontDestroyOnLoad(gameObject());
    LoadString(NameTagPrefKey, NameTag);
    LoadString(CompanyNameTagPrefKey, CompanyNameTag);
    LoadString(UserEmailPrefKey, UserEmail);
    if (engine::PlayerPrefs::HasKey(GenderPrefKey)) Gender = engine::PlayerPrefs::GetInt(GenderPrefKey, Gender);
    LoadString(SkinColorPrefKey, SkinColor);
    LoadString(ShirtColorPrefKey, ShirtColor);
    LoadString(PantsColorPrefKey, PantsColor);
    LoadString(ShoesColorPrefKey, ShoesColor);
    LoadString(FemaleEyeColorPrefKey, FemaleEyeColor);
    LoadString(FemaleHairStylePrefKey, FemaleHairStyle);
    LoadString(FemaleSkinColorPrefKey, FemaleSkinColor);
    LoadString(FemaleShoeColorPrefKey, FemaleShoeColor);
    LoadString(FemaleOutfitPrefKey, FemaleOutfit);
}

namespace {
// The value is moved into the field first, so the preference has to be written from the field and
// no longer from the parameter.
void Store(std::string& field, const std::string& key, std::string value) {
    field = std::move(value);
    engine::PlayerPrefs::SetString(key, field);
}
} // namespace

void DoNotDestroyData::SetNameTag(std::string name) { Store(NameTag, NameTagPrefKey, std::move(name)); }
void DoNotDestroyData::SetCompanyNameTag(std::string name) {
    Store(CompanyNameTag, CompanyNameTagPrefKey, std::move(name));
}
// Changes which properties the pants, shoes, skin and hair setters write from now on. Values
// already stored for the other body stay as they are.
void DoNotDestroyData::SetGender(int gender) {
    Gender = gender;
    engine::PlayerPrefs::SetInt(GenderPrefKey, gender);
}
void DoNotDestroyData::SetShirtColor(std::string color) { Store(ShirtColor, ShirtColorPrefKey, std::move(color)); }
void DoNotDestroyData::SetUserEmail(std::string email) { Store(UserEmail, UserEmailPrefKey, std::move(email)); }
// Gender plays no part here, as the profile has an eye colour for the female bodies only.
void DoNotDestroyData::SetEyeColor(std::string color) {
    Store(FemaleEyeColor, FemaleEyeColorPrefKey, std::move(color));
}
// With Gender 2, for example, the text goes to FemaleOutfit and its key, and PantsColor is left
// alone.
void DoNotDestroyData::SetPantsColor(std::string color) {
    if (Gender == 0)
        Store(PantsColor, PantsColorPrefKey, std::move(color));
    else
        Store(FemaleOutfit, FemaleOutfitPrefKey, std::move(color));
}
void DoNotDestroyData::SetShoesColor(std::string color) {
    if (Gender == 0)
        Store(ShoesColor, ShoesColorPrefKey, std::move(color));
    else
        Store(FemaleShoeColor, FemaleShoeColorPrefKey, std::move(color));
}
void DoNotDestroyData::SetSkinColor(std::string color) {
    if (Gender == 0)
        Store(SkinColor, SkinColorPrefKey, std::move(color));
    else
        Store(FemaleSkinColor, FemaleSkinColorPrefKey, std::move(color));
}
void DoNotDestroyData::SetHairColor(std::string color) {
    if (Gender == 0)
        Store(HairColor, HairColorPrefKey, std::move(color));
    else
        Store(FemaleHairStyle, FemaleHairStylePrefKey, std::move(color));
}

bool DoNotDestroyData::IsExecutiveKeyDown() const { return engine::Input::GetKey(engine::KeyCode::LeftControl); }
bool DoNotDestroyData::IsExecutiveKeyDown2() const { return engine::Input::GetKey(engine::KeyCode::LeftShift); }

// A null record is ignored and leaves the current one in place. The current record and the list
// entry are the same object, so a later change shows in both. Saving one record twice lists it
// twice.
void DoNotDestroyData::SaveUserInfo(std::shared_ptr<UserInfo> uInfoIn) {
    if (!uInfoIn) return;
    userInfo = uInfoIn;
    auto& all = AllUserInfo();
    if (!all) all.emplace();
    all->push_back(std::move(uInfoIn));
}

// The fallback record is stored in userInfo, so repeated calls return the same object and changes
// to it last until SaveUserInfo replaces it. It is not added to the shared list, so GetAllUsers
// doesn't report it.
std::shared_ptr<UserInfo> DoNotDestroyData::GetCurrentUserInfo() {
    if (!userInfo) {
        // The web API files reports of nobody signed in under attendee 9.
        userInfo = std::make_shared<UserInfo>();
        userInfo->UserID = 9;
    }
    return userInfo;
}

const std::vector<std::shared_ptr<UserInfo>>* DoNotDestroyData::GetAllUsers() {
    auto& all = AllUserInfo();
    // Points at the live list: later saves show up in it, and a world reset ends its life.
    return all ? &*all : nullptr;
}

void DoNotDestroyData::SwitchToCardboard() {
    if (gIC) gIC->SwitchToCardboard();
}
void DoNotDestroyData::SwitchToLandscape() {
    if (gIC) gIC->SwitchToLandscape();
}
// Uses the same gIC call as ToggleCardboard; only the flag differs, true here and false there.
void DoNotDestroyData::ForceCardboard() {
    if (gIC) gIC->ToggleForceCardboard(true);
}
void DoNotDestroyData::ToggleCardboard() {
    if (gIC) gIC->ToggleForceCardboard(false);
}
