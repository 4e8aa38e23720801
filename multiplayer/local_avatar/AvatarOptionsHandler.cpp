/*
 * Drives the avatar options screen from one body choice. Start and the bound button methods all
 * lead to ChooseBaseModel, which records the choice, switches models, panels and checkmarks,
 * points the option buttons at the chosen body's meshes, and finally applies a texture to each
 * part. The profile singleton supplies the preference keys and receives the chosen names; without
 * it the screen still switches, but nothing is stored or textured. Model gathers the fields of one
 * female body so that the other methods can work by number.
 */
#include "multiplayer/local_avatar/AvatarOptionsHandler.h"

#include "core/DoNotDestroyData.h"
#include "engine/assets/Resources.h"
#include "engine/assets/SpriteFields.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "venue/ui/IxoAvatarTypeMessenger.h"

VQ_DEFINE_TYPE(AvatarOptionsHandler)

using engine::PlayerPrefs;

namespace {

// The screen shows at most this many shoe and eye option buttons.
constexpr size_t kShoeButtons = 5;
constexpr size_t kEyeButtons = 3;

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

// Gives the mesh to the first count messengers, or to all of them when the list is shorter, and
// skips empty entries. An unset mesh is handed on as null, which replaces the messenger's previous
// mesh.
void SetPreviewMesh(const AvatarOptionsHandler::Messengers& messengers, size_t count,
                    const AvatarOptionsHandler::Mesh& mesh) {
    for (size_t i = 0; i < messengers.size() && i < count; ++i)
        if (messengers[i]) messengers[i]->meshRenderer = mesh.get();
}

// Option images show the sprites of the option buttons' own folder.
std::shared_ptr<engine::Sprite> LoadSprite(const std::string& name) {
    if (name.empty()) return nullptr;
    return engine::Resources::Load<engine::Sprite>(IxoAvatarTypeMessenger::kSpriteFolder + name);
}

// A sprite that already has the wanted name is kept, which spares a load. An empty name differs
// from a named sprite and so clears the image through LoadSprite's null.
void ShowSpriteNamed(const engine::Ref<engine::Image>& image, const std::string& name) {
    if (!image || (image->sprite && image->sprite->name == name)) return;
    image->sprite = LoadSprite(name);
}

} // namespace

// The member pointer is a template argument, so each sprite field gets a reader of its own with
// the plain signature that JsonField takes.
template <AvatarOptionsHandler::SpriteRef AvatarOptionsHandler::*F>
bool AvatarOptionsHandler::ReadSprite(std::string_view json, engine::SceneLinks&) {
    return engine::SpriteFields::ReadInto(json, this->*F);
}

template <std::vector<AvatarOptionsHandler::SpriteRef> AvatarOptionsHandler::*F>
bool AvatarOptionsHandler::ReadSprites(std::string_view json, engine::SceneLinks&) {
    return engine::SpriteFields::ReadListInto(json, this->*F);
}

void AvatarOptionsHandler::Register(engine::TypeInfo& type) {
    using H = AvatarOptionsHandler;
// The macro turns the member's name into the scene data's field name, so renaming one of these
// members also changes the key that scenes must use.
#define VQ_SPRITE(name) type.JsonField(#name, &H::ReadSprite<&H::name>)
    VQ_SPRITE(defaultF1Skin), VQ_SPRITE(defaultF1Eyes), VQ_SPRITE(defaultF1Hair), VQ_SPRITE(defaultF1Shoes),
        VQ_SPRITE(defaultF1Outfit);
    VQ_SPRITE(defaultF2Skin), VQ_SPRITE(defaultF2Eyes), VQ_SPRITE(defaultF2Hair), VQ_SPRITE(defaultF2Shoes),
        VQ_SPRITE(defaultF2Outfit);
    VQ_SPRITE(defaultF3Skin), VQ_SPRITE(defaultF3Eyes), VQ_SPRITE(defaultF3Hair), VQ_SPRITE(defaultF3Shoes),
        VQ_SPRITE(defaultF3Outfit);
    VQ_SPRITE(defaultF4Skin), VQ_SPRITE(defaultF4Eyes), VQ_SPRITE(defaultF4Hair), VQ_SPRITE(defaultF4Shoes),
        VQ_SPRITE(defaultF4Outfit);
    VQ_SPRITE(defaultMaleSkin), VQ_SPRITE(defaultMaleShoes), VQ_SPRITE(defaultMalePants), VQ_SPRITE(defaultMaleShirt);
#undef VQ_SPRITE
    type.JsonField("Female001SkinTextures", &H::ReadSprites<&H::Female001SkinTextures>)
        .JsonField("Female002SkinTextures", &H::ReadSprites<&H::Female002SkinTextures>)
        .JsonField("Female003SkinTextures", &H::ReadSprites<&H::Female003SkinTextures>)
        .JsonField("Female004SkinTextures", &H::ReadSprites<&H::Female004SkinTextures>);
    // These strings are the names by which scene data and bound buttons reach the members. They
    // must stay as the scenes spell them, including "Messangers", even if a member is renamed.
    type.Field("MaleCheckmark", &AvatarOptionsHandler::MaleCheckmark)
        .Field("FemaleCheckmark", &AvatarOptionsHandler::FemaleCheckmark)
        .Field("MaleAvatar", &AvatarOptionsHandler::MaleAvatar)
        .List("MalePanels", &AvatarOptionsHandler::MalePanels)
        .List("FemalePanels", &AvatarOptionsHandler::FemalePanels)
        .List("FemaleSkinOptions", &AvatarOptionsHandler::FemaleSkinOptions)
        .List("femaleShoeMessangers", &AvatarOptionsHandler::femaleShoeMessangers)
        .List("femaleEyeMessangers", &AvatarOptionsHandler::femaleEyeMessangers)
        .Field("currentSkin", &AvatarOptionsHandler::currentSkin)
        .Field("currentEyes", &AvatarOptionsHandler::currentEyes)
        .Field("currentShoes", &AvatarOptionsHandler::currentShoes)
        .Field("currentHair001and002", &AvatarOptionsHandler::currentHair001and002)
        .Field("currentHair003", &AvatarOptionsHandler::currentHair003)
        .Field("currentHair004", &AvatarOptionsHandler::currentHair004)
        .Field("currentOutfit001and003", &AvatarOptionsHandler::currentOutfit001and003)
        .Field("currentOutfit002and004", &AvatarOptionsHandler::currentOutfit002and004)
        .Field("Female001and002HairPanel", &AvatarOptionsHandler::Female001and002HairPanel)
        .List("Female001and002HairMessangers", &AvatarOptionsHandler::Female001and002HairMessangers)
        .Field("Female003HairPanel", &AvatarOptionsHandler::Female003HairPanel)
        .Field("Female004HairPanel", &AvatarOptionsHandler::Female004HairPanel)
        .Field("Female001and003OutfitPanel", &AvatarOptionsHandler::Female001and003OutfitPanel)
        .List("Female001and003OutfitMessangers", &AvatarOptionsHandler::Female001and003OutfitMessangers)
        .Field("Female002and004OutfitPanel", &AvatarOptionsHandler::Female002and004OutfitPanel)
        .List("Female002and004OutfitMessangers", &AvatarOptionsHandler::Female002and004OutfitMessangers)
        .Field("usePlayerPrefs", &AvatarOptionsHandler::usePlayerPrefs)
        .Field("m_Gender", &AvatarOptionsHandler::m_Gender)
        .Method("ChangeGenderToMale", &AvatarOptionsHandler::ChangeGenderToMale)
        .Method("ChangeGenderToFemale", &AvatarOptionsHandler::ChangeGenderToFemale)
        .Method("SwitchToFemale1", &AvatarOptionsHandler::SwitchToFemale1)
        .Method("SwitchToFemale2", &AvatarOptionsHandler::SwitchToFemale2)
        .Method("SwitchToFemale3", &AvatarOptionsHandler::SwitchToFemale3)
        .Method("SwitchToFemale4", &AvatarOptionsHandler::SwitchToFemale4)
        .Method("ChooseBaseModel", &AvatarOptionsHandler::ChooseBaseModel);
}

// Passes each object and component reference of the screen to the remap, grouped by type so that
// one loop serves each kind. A new Ref field has to be added to the matching list, or it is never
// remapped. The sprites are absent because they are shared assets, not scene objects.
void AvatarOptionsHandler::RemapReferences(const engine::ObjectRemap& remap) {
    for (auto* image : {&MaleCheckmark, &FemaleCheckmark, &Female1ButtonImage, &Female2ButtonImage, &Female3ButtonImage,
                        &Female4ButtonImage, &currentSkin, &currentEyes, &currentShoes, &currentHair001and002,
                        &currentHair003, &currentHair004, &currentOutfit001and003, &currentOutfit002and004})
        remap(*image);
    for (auto* go :
         {&MaleAvatar, &Female1Model, &Female2Model, &Female3Model, &Female4Model, &Female001and002HairPanel,
          &Female003HairPanel, &Female004HairPanel, &Female001and003OutfitPanel, &Female002and004OutfitPanel})
        remap(*go);
    for (auto* list : {&MalePanels, &FemalePanels, &FemaleSkinOptions})
        for (auto& go : *list) remap(go);
    for (auto* list : {&Female001and002HairMessangers, &Female001and003OutfitMessangers,
                       &Female002and004OutfitMessangers, &femaleShoeMessangers, &femaleEyeMessangers})
        for (auto& m : *list) remap(m);
    for (auto* mesh : {&F1SkinMesh,   &F1HairMesh,   &F1EyeMesh,    &F1OutfitMesh, &F1ShoeMesh,   &F2SkinMesh,
                       &F2HairMesh,   &F2EyeMesh,    &F2OutfitMesh, &F2ShoeMesh,   &F3SkinMesh,   &F3HairMesh,
                       &F3EyeMesh,    &F3OutfitMesh, &F3ShoeMesh,   &F4SkinMesh,   &F4HairMesh,   &F4EyeMesh,
                       &F4OutfitMesh, &F4ShoeMesh,   &MaleSkinMesh, &MaleShoeMesh, &MalePantMesh, &MaleShirtMesh})
        remap(*mesh);
}

// Returns pointers to the handler's own fields, not copies, so callers see the current values and
// the result must not outlive the handler. The pointers themselves are never null, but the
// references they lead to may be unset and need their own check.
AvatarOptionsHandler::FemaleModel AvatarOptionsHandler::Model(int n) {
    switch (n) {
    case 2:
        return {&Female2ButtonImage, &Female2Model,  &F2SkinMesh,    &F2HairMesh,
                &F2EyeMesh,          &F2OutfitMesh,  &F2ShoeMesh,    &Female002SkinTextures,
                &defaultF2Skin,      &defaultF2Eyes, &defaultF2Hair, &defaultF2Shoes,
                &defaultF2Outfit};
    case 3:
        return {&Female3ButtonImage, &Female3Model,  &F3SkinMesh,    &F3HairMesh,
                &F3EyeMesh,          &F3OutfitMesh,  &F3ShoeMesh,    &Female003SkinTextures,
                &defaultF3Skin,      &defaultF3Eyes, &defaultF3Hair, &defaultF3Shoes,
                &defaultF3Outfit};
    case 4:
        return {&Female4ButtonImage, &Female4Model,  &F4SkinMesh,    &F4HairMesh,
                &F4EyeMesh,          &F4OutfitMesh,  &F4ShoeMesh,    &Female004SkinTextures,
                &defaultF4Skin,      &defaultF4Eyes, &defaultF4Hair, &defaultF4Shoes,
                &defaultF4Outfit};
    default: // model 1, also for the male choice
        return {&Female1ButtonImage, &Female1Model,  &F1SkinMesh,    &F1HairMesh,
                &F1EyeMesh,          &F1OutfitMesh,  &F1ShoeMesh,    &Female001SkinTextures,
                &defaultF1Skin,      &defaultF1Eyes, &defaultF1Hair, &defaultF1Shoes,
                &defaultF1Outfit};
    }
}

// HasKey tells a stored male choice, which is 0, from no choice at all. Only a stored body turns
// on usePlayerPrefs here; otherwise the male body opens, with its default textures unless the flag
// was already set by the scene.
void AvatarOptionsHandler::Start() {
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    const std::string key = profile ? profile->GenderPrefKey : "GenderPrefKey";
    GENDER gender = GENDER::MALE;
    if (PlayerPrefs::HasKey(key)) {
        gender = static_cast<GENDER>(PlayerPrefs::GetInt(key));
        usePlayerPrefs = true;
    }
    // This may still be a number outside the enum's named values; ChooseBaseModel corrects it in
    // the next step.
    m_Gender = gender;
    ChooseBaseModel(gender);
}

void AvatarOptionsHandler::ChangeGenderToMale() {
    ChooseBaseModel(GENDER::MALE);
    if (DoNotDestroyData* profile = DoNotDestroyData::Instance())
        PlayerPrefs::SetInt(profile->GenderPrefKey, static_cast<int>(GENDER::MALE));
}

// Changing to female lands on model 1, whichever female body was shown before.
void AvatarOptionsHandler::ChangeGenderToFemale() { ChooseBaseModel(GENDER::FEMALE1); }
void AvatarOptionsHandler::SwitchToFemale1() { ChooseBaseModel(GENDER::FEMALE1); }
void AvatarOptionsHandler::SwitchToFemale2() { ChooseBaseModel(GENDER::FEMALE2); }
void AvatarOptionsHandler::SwitchToFemale3() { ChooseBaseModel(GENDER::FEMALE3); }
void AvatarOptionsHandler::SwitchToFemale4() { ChooseBaseModel(GENDER::FEMALE4); }

void AvatarOptionsHandler::ChooseBaseModel(GENDER choice) {
    // A stored number with no body (a damaged or foreign preference) shows,
    // and stores, the male body rather than indexing past the four models.
    const int number = static_cast<int>(choice);
    // The enum is stored as an int, so a preference of 7 survives the cast in Start and is caught
    // here. The check must come before the first use of choice, since the value is written to the
    // profile and preferences and selects the model below.
    if (number < 0 || number > 4) choice = GENDER::MALE;

    m_Gender = choice;
    // ShowCurrentChoices fills only the images that belong to the chosen body, and the male choice
    // fills none. Without this reset, the hair or outfit image of the previous body would keep its
    // sprite.
    for (auto* image : {&currentSkin, &currentEyes, &currentShoes, &currentHair001and002, &currentHair003,
                        &currentHair004, &currentOutfit001and003, &currentOutfit002and004})
        if (*image) (*image)->sprite = nullptr;

    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    if (profile) {
        // The profile and the preference get the same number, so the next Start opens on this
        // body.
        profile->Gender = static_cast<int>(choice);
        PlayerPrefs::SetInt(profile->GenderPrefKey, profile->Gender);
    }
    ShowScreen(choice);
    PointShoeAndEyeButtons(choice);
    ShowOutfitPanels(choice);
    ShowHairPanels(choice);
    ApplyTextures(choice);
}

void AvatarOptionsHandler::ShowScreen(GENDER choice) {
    const bool female = IsFemale(choice);
    // The panels are switched only when both lists have entries. With one list empty, neither is
    // touched, so the screen is not left with its only panels hidden.
    if (!MalePanels.empty() && !FemalePanels.empty()) {
        for (auto& panel : FemalePanels) Show(panel, female);
        for (auto& panel : MalePanels) Show(panel, !female);
    }
    if (MaleCheckmark) MaleCheckmark->SetEnabled(!female);
    if (FemaleCheckmark) FemaleCheckmark->SetEnabled(female);
    Show(MaleAvatar, !female);
    // The loop visits all four models, so the one shown before is hidden without having to be
    // remembered. The male choice is 0 and matches no n, which hides all four and turns their
    // buttons white.
    for (int n = 1; n <= 4; ++n) {
        FemaleModel m = Model(n);
        const bool chosen = static_cast<int>(choice) == n;
        Show(*m.model, chosen);
        if (*m.buttonImage) (*m.buttonImage)->color = chosen ? engine::Color{0, 1, 0, 1} : engine::Color::white;
    }
}

// For FEMALE3, the first five shoe messengers get F3ShoeMesh and the first three eye messengers
// get F3EyeMesh. Entries past those limits keep the mesh they had.
void AvatarOptionsHandler::PointShoeAndEyeButtons(GENDER choice) {
    // The male choice too points them at model 1's meshes.
    FemaleModel m = Model(static_cast<int>(choice));
    SetPreviewMesh(femaleShoeMessangers, kShoeButtons, *m.shoes);
    SetPreviewMesh(femaleEyeMessangers, kEyeButtons, *m.eyes);
}

void AvatarOptionsHandler::ShowOutfitPanels(GENDER choice) {
    const int n = static_cast<int>(choice);
    // Bodies 1 and 3 share one outfit panel, and 2 and 4 the other. The male choice, 0, makes both
    // flags false, so both panels are hidden and the outfit looked up below goes unused.
    const bool first = n == 1 || n == 3, second = n == 2 || n == 4;
    Show(Female001and003OutfitPanel, first);
    Show(Female002and004OutfitPanel, second);
    const Mesh& outfit = *Model(n).outfit;
    // Since two bodies share these buttons, they are repointed on each choice. Both bodies' meshes
    // must be set, although only the chosen one is assigned; if either is missing, the buttons
    // keep their earlier mesh.
    if (first && !Female001and003OutfitMessangers.empty() && F1OutfitMesh && F3OutfitMesh)
        SetPreviewMesh(Female001and003OutfitMessangers, Female001and003OutfitMessangers.size(), outfit);
    if (second && !Female002and004OutfitMessangers.empty() && F2OutfitMesh && F4OutfitMesh)
        SetPreviewMesh(Female002and004OutfitMessangers, Female002and004OutfitMessangers.size(), outfit);
}

// Bodies 1 and 2 share a hair panel, so its messengers are repointed at the chosen body's hair.
// Bodies 3 and 4 have a panel each, which is only shown or hidden here.
void AvatarOptionsHandler::ShowHairPanels(GENDER choice) {
    const int n = static_cast<int>(choice);
    const bool braids = n == 1 || n == 2;
    Show(Female001and002HairPanel, braids);
    Show(Female003HairPanel, n == 3);
    Show(Female004HairPanel, n == 4);
    if (braids && !Female001and002HairMessangers.empty() && F1HairMesh && F2HairMesh)
        SetPreviewMesh(Female001and002HairMessangers, Female001and002HairMessangers.size(), *Model(n).hair);
}

void AvatarOptionsHandler::ApplyTextures(GENDER choice) {
    if (IsFemale(choice)) {
        // The order matters: ApplyFemaleTextures writes the part names to the preferences, and
        // ShowCurrentChoices reads them back for the images. With no skin options, the textures
        // and names are left alone and the images show what was stored before.
        if (!FemaleSkinOptions.empty()) ApplyFemaleTextures(choice);
        ShowCurrentChoices(choice);
    } else {
        ApplyMaleTextures();
    }
    // Stored names serve the first choice after the screen opens; every later
    // change of body writes that body's defaults.
    usePlayerPrefs = false;
}

// The four female bodies share one set of keys, so a stored name belongs to the body it was chosen
// for. Opening on FEMALE2 with usePlayerPrefs set reads its stored names; a later switch to
// FEMALE3 ignores them and writes FEMALE3's defaults under the same keys.
void AvatarOptionsHandler::ApplyPart(const std::string& key, std::string& profileField, const SpriteRef& defaultSprite,
                                     const Mesh& mesh) {
    // A missing default counts as an empty name, which is also stored.
    const std::string fallback = defaultSprite ? defaultSprite->name : std::string();
    const std::string name = usePlayerPrefs ? PlayerPrefs::GetString(key, fallback) : fallback;
    // The name is written back even when it was just read, so a key that was absent now holds the
    // default and agrees with the profile.
    PlayerPrefs::SetString(key, name);
    profileField = name;
    // The name is already stored by now, so an unset mesh costs only the preview.
    if (!mesh) return;
    // An empty name gives a null texture, which still goes to the material and replaces the one it
    // had.
    std::shared_ptr<engine::Texture> texture = name.empty() ? nullptr : engine::Resources::Load<engine::Texture>(name);
    if (std::shared_ptr<engine::Material> material = mesh->material()) material->SetMainTexture(texture);
}

void AvatarOptionsHandler::ApplyFemaleTextures(GENDER choice) {
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    // The keys and target fields live in the profile, so without it the parts and the skin option
    // buttons all stay as they were.
    if (!profile) return;
    FemaleModel m = Model(static_cast<int>(choice));
    ApplyPart(profile->FemaleSkinColorPrefKey, profile->FemaleSkinColor, *m.defaultSkin, *m.skin);
    ApplyPart(profile->FemaleHairStylePrefKey, profile->FemaleHairStyle, *m.defaultHair, *m.hair);
    ApplyPart(profile->FemaleEyeColorPrefKey, profile->FemaleEyeColor, *m.defaultEyes, *m.eyes);
    ApplyPart(profile->FemaleShoeColorPrefKey, profile->FemaleShoeColor, *m.defaultShoes, *m.shoes);
    ApplyPart(profile->FemaleOutfitPrefKey, profile->FemaleOutfit, *m.defaultOutfit, *m.outfit);
    ShowFemaleSkinOptions(choice);
}

// Rebinds the shared skin buttons to the chosen body: button i shows that body's sprite i, and its
// messenger targets that body's skin mesh. With five buttons and four sprites nothing is changed,
// so the buttons keep the previous body's sprites and mesh.
void AvatarOptionsHandler::ShowFemaleSkinOptions(GENDER choice) {
    FemaleModel m = Model(static_cast<int>(choice));
    const std::vector<SpriteRef>& sprites = *m.skinTextures;
    // A list that does not match the buttons one to one is left alone.
    if (sprites.size() != FemaleSkinOptions.size()) return;
    const bool fourth = choice == GENDER::FEMALE4;
    for (size_t i = 0; i < FemaleSkinOptions.size(); ++i) {
        engine::GameObject* option = FemaleSkinOptions[i].get();
        // An unset button is skipped but still uses up its index, so the later buttons stay paired
        // with their own sprites.
        if (!option) continue;
        // The log counts buttons from 1, so index 0 is reported as 1.
        const std::string number = std::to_string(i + 1);
        if (auto* image = option->GetComponent<engine::Image>()) {
            image->sprite = sprites[i];
            engine::Debug::Log((fourth ? kSkin4TextureLog : kSkinTextureLog) + number + " to " +
                               (sprites[i] ? sprites[i]->name : std::string()));
        }
        if (auto* messenger = option->GetComponent<IxoAvatarTypeMessenger>()) {
            // The messenger gets the bare pointer, which is null when the body has no skin mesh;
            // the log line then ends in an empty name.
            messenger->meshRenderer = m.skin->get();
            engine::Debug::Log((fourth ? kSkin4MeshLog : kSkinMeshLog) + number + " to " +
                               (*m.skin ? (*m.skin)->gameObject()->name : std::string()));
        }
    }
}

// The male body has four parts and uses its own fields in the profile, so the female fields keep
// their last names while it is chosen. It has no counterpart to ShowCurrentChoices, so the
// current-choice images stay cleared.
void AvatarOptionsHandler::ApplyMaleTextures() {
    for (auto* panel : {&Female001and002HairPanel, &Female003HairPanel, &Female004HairPanel,
                        &Female001and003OutfitPanel, &Female002and004OutfitPanel})
        Show(*panel, false);
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    if (!profile) return;
    ApplyPart(profile->SkinColorPrefKey, profile->SkinColor, defaultMaleSkin, MaleSkinMesh);
    ApplyPart(profile->ShirtColorPrefKey, profile->ShirtColor, defaultMaleShirt, MaleShirtMesh);
    ApplyPart(profile->ShoesColorPrefKey, profile->ShoesColor, defaultMaleShoes, MaleShoeMesh);
    ApplyPart(profile->PantsColorPrefKey, profile->PantsColor, defaultMalePants, MalePantMesh);
}

// Shows the stored part names as sprites. It reads the preferences rather than the defaults, so it
// is right both for names restored at the start and for defaults just written by ApplyPart.
void AvatarOptionsHandler::ShowCurrentChoices(GENDER choice) {
    DoNotDestroyData* profile = DoNotDestroyData::Instance();
    if (!profile) return;
    const int n = static_cast<int>(choice);
    auto stored = [](const std::string& key) { return PlayerPrefs::GetString(key); };
    ShowSpriteNamed(currentSkin, stored(profile->FemaleSkinColorPrefKey));
    ShowSpriteNamed(currentShoes, stored(profile->FemaleShoeColorPrefKey));
    ShowSpriteNamed(currentEyes, stored(profile->FemaleEyeColorPrefKey));
    const std::string hair = stored(profile->FemaleHairStylePrefKey);
    // ApplyTextures calls this for female bodies only, so n is 1 to 4 and the last case means body
    // 4. For n = 3 the hair goes to currentHair003 and the outfit to currentOutfit001and003,
    // because hair and outfits are grouped differently.
    ShowSpriteNamed(n <= 2 ? currentHair001and002 : n == 3 ? currentHair003 : currentHair004, hair);
    const std::string outfit = stored(profile->FemaleOutfitPrefKey);
    ShowSpriteNamed(n == 1 || n == 3 ? currentOutfit001and003 : currentOutfit002and004, outfit);
}
