#pragma once
// The attendee's profile for the whole run: identity, the avatar's body and
// texture names (kept in 14 preference keys, so they survive restarts), the
// company and network room of the session, and the signed-in attendee record.
#include <memory>
#include <string>
#include <vector>

#include "core/IxoSingleton.h"
#include "core/UserInfo.h"

class GlobalInputController;

class DoNotDestroyData : public IxoSingleton<DoNotDestroyData> {
    VQ_TYPE(DoNotDestroyData, IxoSingleton<DoNotDestroyData>)

public:
    DoNotDestroyData() = default;
    DoNotDestroyData(const DoNotDestroyData& other) = default;

    // Survives loads; stored values replace the defaults.
    void Start() override;

    // Not stored.
    std::string CompanyID;
    std::string RoomName;

    std::string NameTag = "Username";
    std::string CompanyNameTag;
    int Gender = 0; // 0 the male body, 1 to 4 the female bodies
    std::string UserEmail;
    std::string ShirtColor = "Shirt_Striped_Blue";
    std::string PantsColor = "Jeans_Blue";
    std::string SkinColor = "Skin_Type1";
    std::string ShoesColor = "Shoes_Black";
    std::string HairColor;
    std::string FemaleEyeColor = "blue_eye";
    std::string FemaleHairStyle = "braid_black";
    std::string FemaleSkinColor = "female001_skin_type1";
    std::string FemaleShoeColor = "flatshoes_basictex2";
    std::string FemaleOutfit = "blouseskirt_pattern_greytan";

    // The preference key of each stored property; the avatar customisation reads them.
    std::string NameTagPrefKey = "NameTagPrefKey";
    std::string CompanyNameTagPrefKey = "CompanyNameTagPrefKey";
    std::string GenderPrefKey = "GenderPrefKey";
    std::string UserEmailPrefKey = "UserEmailPrefKey";
    std::string ShirtColorPrefKey = "ShirtColorPrefKey";
    std::string PantsColorPrefKey = "PantsColorPrefKey";
    std::string SkinColorPrefKey = "SkinColorPrefKey";
    std::string ShoesColorPrefKey = "ShoesColorPrefKey";
    std::string HairColorPrefKey = "HairColorPrefKey";
    std::string FemaleEyeColorPrefKey = "FemaleEyeColorPrefKey";
    std::string FemaleHairStylePrefKey = "FemaleHairStylePrefKey";
    std::string FemaleSkinColorPrefKey = "FemaleSkinColorPrefKey";
    std::string FemaleShoeColorPrefKey = "FemaleShoeColorPrefKey";
    std::string FemaleOutfitPrefKey = "FemaleOutfitPrefKey";

    // Setters that also store.
    void SetNameTag(std::string name);
    void SetCompanyNameTag(std::string name);
    void SetGender(int gender);
    void SetShirtColor(std::string color);
    void SetUserEmail(std::string email);
    void SetEyeColor(std::string color);
    // By Gender: 0 the male field and key, any other value the female one.
    void SetPantsColor(std::string color); // male pants or female outfit
    void SetShoesColor(std::string color);
    void SetSkinColor(std::string color);
    void SetHairColor(std::string color); // male hair colour or female hair style

    // Left Control / left Shift held. Only modifiers: what they unlock is gated by the callers.
    bool IsExecutiveKeyDown() const;
    bool IsExecutiveKeyDown2() const;

    void SaveUserInfo(std::shared_ptr<UserInfo> uInfoIn);
    // The saved record, or a kept record with UserID 9 while nobody has signed in.
    std::shared_ptr<UserInfo> GetCurrentUserInfo();
    // Every record saved this run; null before the first save.
    static const std::vector<std::shared_ptr<UserInfo>>* GetAllUsers();

    // Input-mode forwards; nothing without gIC.
    void SwitchToCardboard();
    void SwitchToLandscape();
    void ForceCardboard();
    void ToggleCardboard();

    std::shared_ptr<UserInfo> userInfo;
    engine::Ref<GlobalInputController> gIC;

    static void Register(engine::TypeInfo& type);
};
