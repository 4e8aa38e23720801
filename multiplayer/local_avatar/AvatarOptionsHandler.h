#pragma once
// The avatar options screen: the attendee picks the male body or one of four
// female bodies and a texture for each dressable part. Every choice goes at
// once to the profile and to the preferences; the venue's HumanoidGender
// dresses the avatar from the profile. Texture names are the names of the
// option sprites; the screen's buttons reach the handler by bound methods.
#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Behaviour.h"

namespace engine {
class Image;
class SceneLinks;
class SkinnedMeshRenderer;
class Sprite;
} // namespace engine
class IxoAvatarTypeMessenger;

class AvatarOptionsHandler : public engine::Behaviour {
    VQ_TYPE(AvatarOptionsHandler, engine::Behaviour)

public:
    enum class GENDER { MALE = 0, FEMALE1 = 1, FEMALE2 = 2, FEMALE3 = 3, FEMALE4 = 4 };

    static constexpr const char* kSkinTextureLog = "Setting Female Skin Texture ";
    static constexpr const char* kSkinMeshLog = "Setting Female Skin Mesh ";
    static constexpr const char* kSkin4TextureLog = "Setting Female 4 Skin Texture ";
    static constexpr const char* kSkin4MeshLog = "Setting Female 4 Skin Mesh ";

    AvatarOptionsHandler() = default;
    AvatarOptionsHandler(const AvatarOptionsHandler& other) = default;

    template <class T>
    using Ref = engine::Ref<T>;
    using Mesh = Ref<engine::SkinnedMeshRenderer>;
    using SpriteRef = std::shared_ptr<engine::Sprite>;
    using Messengers = std::vector<Ref<IxoAvatarTypeMessenger>>;

    Ref<engine::Image> MaleCheckmark, FemaleCheckmark;
    Ref<engine::GameObject> MaleAvatar;
    std::vector<Ref<engine::GameObject>> MalePanels, FemalePanels;
    std::vector<Ref<engine::GameObject>> FemaleSkinOptions;
    Ref<engine::Image> Female1ButtonImage, Female2ButtonImage, Female3ButtonImage, Female4ButtonImage;
    Ref<engine::GameObject> Female1Model, Female2Model, Female3Model, Female4Model;
    Ref<engine::Image> currentSkin, currentEyes, currentShoes, currentHair001and002, currentHair003, currentHair004,
        currentOutfit001and003, currentOutfit002and004;

    Mesh F1SkinMesh, F1HairMesh, F1EyeMesh, F1OutfitMesh, F1ShoeMesh;
    std::vector<SpriteRef> Female001SkinTextures;
    Mesh F2SkinMesh, F2HairMesh, F2EyeMesh, F2OutfitMesh, F2ShoeMesh;
    std::vector<SpriteRef> Female002SkinTextures;
    Mesh F3SkinMesh, F3HairMesh, F3EyeMesh, F3OutfitMesh, F3ShoeMesh;
    std::vector<SpriteRef> Female003SkinTextures;
    Mesh F4SkinMesh, F4HairMesh, F4EyeMesh, F4OutfitMesh, F4ShoeMesh;
    std::vector<SpriteRef> Female004SkinTextures;

    Ref<engine::GameObject> Female001and002HairPanel;
    Messengers Female001and002HairMessangers;
    Ref<engine::GameObject> Female003HairPanel, Female004HairPanel;
    Ref<engine::GameObject> Female001and003OutfitPanel;
    Messengers Female001and003OutfitMessangers;
    Ref<engine::GameObject> Female002and004OutfitPanel;
    Messengers Female002and004OutfitMessangers;
    Messengers femaleShoeMessangers, femaleEyeMessangers;

    SpriteRef defaultF1Skin, defaultF1Eyes, defaultF1Hair, defaultF1Shoes, defaultF1Outfit;
    SpriteRef defaultF2Skin, defaultF2Eyes, defaultF2Hair, defaultF2Shoes, defaultF2Outfit;
    SpriteRef defaultF3Skin, defaultF3Eyes, defaultF3Hair, defaultF3Shoes, defaultF3Outfit;
    SpriteRef defaultF4Skin, defaultF4Eyes, defaultF4Hair, defaultF4Shoes, defaultF4Outfit;
    SpriteRef defaultMaleSkin, defaultMaleShoes, defaultMalePants, defaultMaleShirt;
    Mesh MaleSkinMesh, MaleShoeMesh, MalePantMesh, MaleShirtMesh;

    // Take the stored texture names instead of the defaults, once.
    bool usePlayerPrefs = false;
    GENDER m_Gender = GENDER::MALE;

    // The stored body (with its stored names), else MALE.
    void Start() override;

    void ChangeGenderToMale();
    void ChangeGenderToFemale();
    void SwitchToFemale1();
    void SwitchToFemale2();
    void SwitchToFemale3();
    void SwitchToFemale4();
    // A number outside 0..4 shows the male body.
    void ChooseBaseModel(GENDER choice);

    void RemapReferences(const engine::ObjectRemap& remap) override;
    static void Register(engine::TypeInfo& type);

private:
    // Scene data readers of the sprite fields ({"sprite": "Imgs/..."}).
    template <SpriteRef AvatarOptionsHandler::*F>
    bool ReadSprite(std::string_view json, engine::SceneLinks& links);
    template <std::vector<SpriteRef> AvatarOptionsHandler::*F>
    bool ReadSprites(std::string_view json, engine::SceneLinks& links);

    // One female preview model's fields, models 1 to 4.
    struct FemaleModel {
        Ref<engine::Image>* buttonImage;
        Ref<engine::GameObject>* model;
        Mesh *skin, *hair, *eyes, *outfit, *shoes;
        std::vector<SpriteRef>* skinTextures;
        SpriteRef *defaultSkin, *defaultEyes, *defaultHair, *defaultShoes, *defaultOutfit;
    };
    FemaleModel Model(int n);
    static bool IsFemale(GENDER g) { return g != GENDER::MALE; }

    void ShowScreen(GENDER choice);
    void PointShoeAndEyeButtons(GENDER choice);
    void ShowOutfitPanels(GENDER choice);
    void ShowHairPanels(GENDER choice);
    void ApplyTextures(GENDER choice);
    void ApplyFemaleTextures(GENDER choice);
    void ApplyMaleTextures();
    void ShowFemaleSkinOptions(GENDER choice);
    void ShowCurrentChoices(GENDER choice);
    // The stored or default name under the key and in the profile field, its
    // texture on the mesh.
    void ApplyPart(const std::string& key, std::string& profileField, const SpriteRef& defaultSprite, const Mesh& mesh);
};
