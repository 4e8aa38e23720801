// The avatar options screen with real preferences in a temporary folder and
// small textures and sprites registered by name.
#include "multiplayer/local_avatar/AvatarOptionsHandler.h"

#include <array>
#include <cctype>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "../support/LocalAvatarRig.h"
#include "core/DoNotDestroyData.h"
#include "engine/assets/Resources.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/io/PlayerPrefs.h"
#include "engine/io/SceneFile.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Graphic.h"
#include "venue/ui/IxoAvatarTypeMessenger.h"

namespace {

using engine::GameObject;
using engine::PlayerPrefs;
using GENDER = AvatarOptionsHandler::GENDER;

// The order matters: MeshOf uses a part's index here as the column of its own table, so a change
// in one has to be made in the other.
constexpr std::array<const char*, 5> kFemaleParts{"skin", "eyes", "hair", "shoes", "outfit"};

// FemaleName(3, "hair") gives "opt_f3_hair", and with changed set "opt_f3_hair_alt". The second
// form stands for a texture the attendee picked in place of the default.
std::string FemaleName(int model, const char* part, bool changed = false) {
    return "opt_f" + std::to_string(model) + "_" + part + (changed ? "_alt" : "");
}
std::string MaleName(const char* part) { return std::string("opt_m_") + part; }

// Registers a texture under the plain name and a sprite under the sprite folder plus that name.
// Both objects carry the plain name, so mesh textures, button sprites and stored preferences can
// all be compared with the same string. The factories capture the name by value because they can
// run after this function has returned.
void RegisterLook(const std::string& name) {
    engine::Resources::RegisterAsset(name, [name] {
        auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
        texture->name = name;
        return texture;
    });
    engine::Resources::RegisterAsset(IxoAvatarTypeMessenger::kSpriteFolder + name, [name] {
        auto texture = std::make_shared<engine::Texture2D>(2, 2, engine::TextureFormat::RGBA32, false);
        auto sprite = engine::Sprite::Create(texture, engine::Rect(0, 0, 2, 2));
        sprite->name = name;
        return sprite;
    });
}

// The name must have been registered first, which is why the suite registers its looks before a
// screen is built.
std::shared_ptr<engine::Sprite> SpriteNamed(const std::string& name) {
    return engine::Resources::Load<engine::Sprite>(IxoAvatarTypeMessenger::kSpriteFolder + name);
}

// Every object the handler is wired to, built the way the scene lays it out.
struct OptionsScreen {
    // Created by the member initializer, before the constructor body runs, so a screen must be
    // constructed after the world has been reset and not before.
    GameObject* root = GameObject::Create("AvatarOptions");
    AvatarOptionsHandler* handler = nullptr;
    std::vector<IxoAvatarTypeMessenger*> skinOptions;

    GameObject* Child(const std::string& name) {
        GameObject* go = GameObject::Create(name);
        go->transform()->SetParent(root->transform(), false);
        return go;
    }
    engine::Image* Image(const std::string& name) { return Child(name)->AddComponent<engine::Image>(); }
    IxoAvatarTypeMessenger* Messenger(const std::string& name) {
        GameObject* go = Child(name);
        go->AddComponent<engine::Image>();
        return go->AddComponent<IxoAvatarTypeMessenger>();
    }
    // Names count from 1 while the list counts from 0: "ShoeOption" with 6 gives ShoeOption1 to
    // ShoeOption6, and ShoeOption1 is entry 0.
    AvatarOptionsHandler::Messengers Messengers(const std::string& name, int count) {
        AvatarOptionsHandler::Messengers list;
        for (int i = 0; i < count; ++i) list.emplace_back(Messenger(name + std::to_string(i + 1)));
        return list;
    }
    engine::SkinnedMeshRenderer* Mesh(const std::string& name) {
        auto* renderer = Child(name)->AddComponent<engine::SkinnedMeshRenderer>();
        // Each mesh gets its own copy of the default material. With a shared one, dressing one
        // mesh would change the texture read back from the others.
        renderer->SetSharedMaterial(std::make_shared<engine::Material>(*engine::Primitives::DefaultMaterial()));
        return renderer;
    }

    // skinSprites: how many skin choices each female model offers.
    explicit OptionsScreen(std::array<int, 4> skinSprites = {4, 4, 3, 4}, int shoeButtons = 6, int eyeButtons = 4) {
        // The component is added first and its fields are filled afterwards, so the handler has to
        // do its work in a later frame, which Open runs once the wiring is complete.
        auto* h = root->AddComponent<AvatarOptionsHandler>();
        handler = h;
        h->MaleCheckmark = Image("MaleCheckmark");
        h->FemaleCheckmark = Image("FemaleCheckmark");
        h->MaleAvatar = Child("MaleAvatar");
        h->MalePanels = {Child("MalePanel")};
        h->FemalePanels = {Child("FemalePanel")};
        for (int i = 0; i < 4; ++i) {
            // The handler is given the option's object while the test keeps the messenger, so that
            // it can read which mesh the option points at.
            skinOptions.push_back(Messenger("SkinOption" + std::to_string(i + 1)));
            h->FemaleSkinOptions.emplace_back(skinOptions.back()->gameObject());
        }
        h->Female1ButtonImage = Image("Female1Button");
        h->Female2ButtonImage = Image("Female2Button");
        h->Female3ButtonImage = Image("Female3Button");
        h->Female4ButtonImage = Image("Female4Button");
        h->Female1Model = Child("Female1Model");
        h->Female2Model = Child("Female2Model");
        h->Female3Model = Child("Female3Model");
        h->Female4Model = Child("Female4Model");
        for (auto* image :
             {&h->currentSkin, &h->currentEyes, &h->currentShoes, &h->currentHair001and002, &h->currentHair003,
              &h->currentHair004, &h->currentOutfit001and003, &h->currentOutfit002and004})
            *image = Image("current");

        // Pointers to one model's fields on the handler, so that a single loop can fill all four
        // models. The rows below are positional and neighbouring entries have the same type: two
        // swapped meshes would still compile and only show up as wrong textures. The mesh order
        // here also differs from that of kFemaleParts.
        struct Fields {
            AvatarOptionsHandler::Mesh *skin, *hair, *eyes, *outfit, *shoes;
            std::vector<AvatarOptionsHandler::SpriteRef>* skins;
            AvatarOptionsHandler::SpriteRef *dSkin, *dEyes, *dHair, *dShoes, *dOutfit;
        };
        const Fields models[] = {
            {&h->F1SkinMesh, &h->F1HairMesh, &h->F1EyeMesh, &h->F1OutfitMesh, &h->F1ShoeMesh, &h->Female001SkinTextures,
             &h->defaultF1Skin, &h->defaultF1Eyes, &h->defaultF1Hair, &h->defaultF1Shoes, &h->defaultF1Outfit},
            {&h->F2SkinMesh, &h->F2HairMesh, &h->F2EyeMesh, &h->F2OutfitMesh, &h->F2ShoeMesh, &h->Female002SkinTextures,
             &h->defaultF2Skin, &h->defaultF2Eyes, &h->defaultF2Hair, &h->defaultF2Shoes, &h->defaultF2Outfit},
            {&h->F3SkinMesh, &h->F3HairMesh, &h->F3EyeMesh, &h->F3OutfitMesh, &h->F3ShoeMesh, &h->Female003SkinTextures,
             &h->defaultF3Skin, &h->defaultF3Eyes, &h->defaultF3Hair, &h->defaultF3Shoes, &h->defaultF3Outfit},
            {&h->F4SkinMesh, &h->F4HairMesh, &h->F4EyeMesh, &h->F4OutfitMesh, &h->F4ShoeMesh, &h->Female004SkinTextures,
             &h->defaultF4Skin, &h->defaultF4Eyes, &h->defaultF4Hair, &h->defaultF4Shoes, &h->defaultF4Outfit},
        };
        for (int n = 1; n <= 4; ++n) {
            const Fields& f = models[n - 1];
            // The object name matters beyond this loop: the handler's log lines name the mesh, as
            // in "F1SkinMesh", and a test looks for that text.
            const std::string p = "F" + std::to_string(n);
            *f.skin = Mesh(p + "SkinMesh");
            *f.hair = Mesh(p + "HairMesh");
            *f.eyes = Mesh(p + "EyeMesh");
            *f.outfit = Mesh(p + "OutfitMesh");
            *f.shoes = Mesh(p + "ShoeMesh");
            // With the default counts, model 3 gets opt_f3_skin_1 to opt_f3_skin_3, one fewer than
            // the four skin options. No count may exceed 4, as only four numbered skins per model
            // are registered.
            for (int i = 1; i <= skinSprites[n - 1]; ++i)
                f.skins->push_back(SpriteNamed(FemaleName(n, "skin") + "_" + std::to_string(i)));
            *f.dSkin = SpriteNamed(FemaleName(n, "skin"));
            *f.dEyes = SpriteNamed(FemaleName(n, "eyes"));
            *f.dHair = SpriteNamed(FemaleName(n, "hair"));
            *f.dShoes = SpriteNamed(FemaleName(n, "shoes"));
            *f.dOutfit = SpriteNamed(FemaleName(n, "outfit"));
        }
        // These short panel names are what the rows of ChoiceTest refer to, so renaming one here
        // means changing it there as well.
        h->Female001and002HairPanel = Child("Hair12");
        h->Female001and002HairMessangers = Messengers("Hair12Option", 2);
        h->Female003HairPanel = Child("Hair3");
        h->Female004HairPanel = Child("Hair4");
        h->Female001and003OutfitPanel = Child("Outfit13");
        h->Female001and003OutfitMessangers = Messengers("Outfit13Option", 2);
        h->Female002and004OutfitPanel = Child("Outfit24");
        h->Female002and004OutfitMessangers = Messengers("Outfit24Option", 2);
        // The default six shoe and four eye buttons are one more than the handler points at a
        // model, so the last of each shows that the surplus is left alone.
        h->femaleShoeMessangers = Messengers("ShoeOption", shoeButtons);
        h->femaleEyeMessangers = Messengers("EyeOption", eyeButtons);

        h->defaultMaleSkin = SpriteNamed(MaleName("skin"));
        h->defaultMaleShoes = SpriteNamed(MaleName("shoes"));
        h->defaultMalePants = SpriteNamed(MaleName("pants"));
        h->defaultMaleShirt = SpriteNamed(MaleName("shirt"));
        h->MaleSkinMesh = Mesh("MaleSkinMesh");
        h->MaleShoeMesh = Mesh("MaleShoeMesh");
        h->MalePantMesh = Mesh("MalePantMesh");
        h->MaleShirtMesh = Mesh("MaleShirtMesh");
    }

    // Picks row model - 1 and the column of the part's index in kFemaleParts: model 3 with "shoes"
    // is row 2, column 3, which is F3ShoeMesh. Models count from 1, and a number outside 1 to 4
    // would read past the table.
    AvatarOptionsHandler::Mesh MeshOf(int model, const char* part) {
        AvatarOptionsHandler& h = *handler;
        const AvatarOptionsHandler::Mesh* meshes[4][5] = {
            {&h.F1SkinMesh, &h.F1EyeMesh, &h.F1HairMesh, &h.F1ShoeMesh, &h.F1OutfitMesh},
            {&h.F2SkinMesh, &h.F2EyeMesh, &h.F2HairMesh, &h.F2ShoeMesh, &h.F2OutfitMesh},
            {&h.F3SkinMesh, &h.F3EyeMesh, &h.F3HairMesh, &h.F3ShoeMesh, &h.F3OutfitMesh},
            {&h.F4SkinMesh, &h.F4EyeMesh, &h.F4HairMesh, &h.F4ShoeMesh, &h.F4OutfitMesh},
        };
        for (size_t i = 0; i < kFemaleParts.size(); ++i)
            if (std::string(kFemaleParts[i]) == part) return *meshes[model - 1][i];
        // An unknown part gives an empty mesh, which TextureOn reports as "no mesh".
        return {};
    }
    // Answers with a word when the mesh or its texture is missing, so a failed comparison prints
    // the reason where a null pointer would have crashed the test.
    static std::string TextureOn(const AvatarOptionsHandler::Mesh& mesh) {
        if (!mesh) return "no mesh";
        auto texture = mesh->material() ? mesh->material()->mainTexture() : nullptr;
        return texture ? texture->GetName() : "none";
    }
};

class OptionsScreenTest : public ::testing::Test {
protected:
    // Runs once for the suite, while the world is reset around each test, so the tests rely on
    // registered assets outliving a reset. Each model gets its five parts in a plain and a changed
    // form plus four numbered skins, 14 looks in all.
    static void SetUpTestSuite() {
        for (int n = 1; n <= 4; ++n)
            for (const char* part : kFemaleParts) {
                RegisterLook(FemaleName(n, part));
                RegisterLook(FemaleName(n, part, true));
                if (std::string(part) == "skin")
                    for (int i = 1; i <= 4; ++i) RegisterLook(FemaleName(n, "skin") + "_" + std::to_string(i));
            }
        for (const char* part : {"skin", "shoes", "pants", "shirt"}) RegisterLook(MaleName(part));
    }
    void SetUp() override {
        engine::World::Reset();
        // The temporary preferences have to be in place before a screen opens, because the handler
        // reads and writes them from its first frame.
        prefs.emplace("avatar-options");
        // SetSink hands back the previous sink, which is kept so that TearDown can restore it.
        old_ = engine::Debug::SetSink([this](engine::LogType, std::string_view m) { logs.emplace_back(m); });
    }
    void TearDown() override {
        // The sink goes first because it captures this fixture and must not outlive it. The world
        // is then cleared while the temporary preferences still exist, and the folder goes last.
        engine::Debug::SetSink(old_);
        engine::World::Reset();
        prefs.reset();
    }
    // A start of the application: a fresh world on the same preferences.
    void Restart() {
        // Saved before the world goes, as the next Open must read these values back. The
        // preferences folder is kept, and profile points at a destroyed object until Open replaces
        // it.
        PlayerPrefs::Save();
        engine::World::Reset();
        screen.reset();
    }
    // The profile is created before the screen because the handler copies each choice into it. The
    // frame at the end lets the handler start with all its fields wired.
    OptionsScreen& Open(std::array<int, 4> skinSprites = {4, 4, 3, 4}, int shoeButtons = 6, int eyeButtons = 4) {
        profile = GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
        screen.emplace(skinSprites, shoeButtons, eyeButtons);
        engine::Application::RunFrame(1.0f / 60);
        return *screen;
    }
    // Calls the handler by method name, so the names used in the tests must match its methods
    // exactly.
    void Press(const char* method) { screen->root->SendMessage(method); }
    // Compares whole lines, so a message with extra text around the expected words does not count.
    bool Logged(const std::string& line) const {
        for (const auto& l : logs)
            if (l == line) return true;
        return false;
    }

    std::optional<mptest::TempPrefsFolder> prefs;
    std::optional<OptionsScreen> screen;
    DoNotDestroyData* profile = nullptr;
    std::vector<std::string> logs;

private:
    engine::Debug::Sink old_;
};

TEST_F(OptionsScreenTest, FirstStartShowsTheMaleBodyAndStoresItsDefaults) {
    OptionsScreen& s = Open();
    AvatarOptionsHandler& h = *s.handler;
    EXPECT_EQ(h.m_Gender, GENDER::MALE);
    EXPECT_FALSE(h.usePlayerPrefs);
    // The fallback of -1 tells a missing key from a stored 0, which is the male body's number.
    EXPECT_EQ(PlayerPrefs::GetInt("GenderPrefKey", -1), 0);
    // Pairs each preference key with the part whose name it must hold. The plain look name is
    // stored, without the sprite folder.
    const std::pair<const char*, const char*> male[] = {{"SkinColorPrefKey", "skin"},
                                                        {"ShirtColorPrefKey", "shirt"},
                                                        {"ShoesColorPrefKey", "shoes"},
                                                        {"PantsColorPrefKey", "pants"}};
    for (const auto& [key, part] : male) EXPECT_EQ(PlayerPrefs::GetString(key), MaleName(part)) << key;
    // Only the body on show has its defaults stored, so the female keys must still be absent.
    EXPECT_FALSE(PlayerPrefs::HasKey("FemaleSkinColorPrefKey"));
    EXPECT_EQ(profile->SkinColor, MaleName("skin"));
    EXPECT_EQ(profile->PantsColor, MaleName("pants"));
    EXPECT_EQ(OptionsScreen::TextureOn(h.MaleSkinMesh), MaleName("skin"));
    EXPECT_EQ(OptionsScreen::TextureOn(h.MaleShirtMesh), MaleName("shirt"));
    EXPECT_EQ(OptionsScreen::TextureOn(h.MaleShoeMesh), MaleName("shoes"));
    EXPECT_EQ(OptionsScreen::TextureOn(h.MalePantMesh), MaleName("pants"));
}

TEST_F(OptionsScreenTest, ASecondStartShowsTheStoredChoiceOnceThenTheDefaults) {
    Open();
    Press("SwitchToFemale3");
    // The attendee picks other textures with the option buttons.
    profile->SetSkinColor(FemaleName(3, "skin", true));
    profile->SetHairColor(FemaleName(3, "hair", true));
    profile->SetEyeColor(FemaleName(3, "eyes", true));
    profile->SetShoesColor(FemaleName(3, "shoes", true));
    // A female outfit goes in through the pants setter. After the restart it is expected back as
    // FemaleOutfit.
    profile->SetPantsColor(FemaleName(3, "outfit", true));
    Restart();

    OptionsScreen& s = Open();
    AvatarOptionsHandler& h = *s.handler;
    EXPECT_EQ(h.m_Gender, GENDER::FEMALE3);
    EXPECT_TRUE(h.Female3Model->activeSelf());
    EXPECT_FALSE(h.MaleAvatar->activeSelf());
    // Each changed name ends in "_alt", so a mesh dressed with its default could not pass here.
    for (const char* part : kFemaleParts)
        EXPECT_EQ(OptionsScreen::TextureOn(s.MeshOf(3, part)), FemaleName(3, part, true)) << part;
    EXPECT_EQ(profile->FemaleOutfit, FemaleName(3, "outfit", true));
    EXPECT_EQ(h.currentSkin->spriteName(), FemaleName(3, "skin", true));
    EXPECT_EQ(h.currentHair003->spriteName(), FemaleName(3, "hair", true));
    EXPECT_EQ(h.currentOutfit001and003->spriteName(), FemaleName(3, "outfit", true));
    EXPECT_FALSE(h.usePlayerPrefs) << "stored names serve one choice only";

    // Leaving model 3 and coming back is a new choice, so it takes the defaults. These also
    // replace the changed names in the preferences and the profile, and the attendee's earlier
    // picks are gone from then on.
    Press("SwitchToFemale2");
    Press("SwitchToFemale3");
    for (const char* part : kFemaleParts)
        EXPECT_EQ(OptionsScreen::TextureOn(s.MeshOf(3, part)), FemaleName(3, part)) << part;
    EXPECT_EQ(PlayerPrefs::GetString("FemaleSkinColorPrefKey"), FemaleName(3, "skin"));
    EXPECT_EQ(PlayerPrefs::GetString("FemaleOutfitPrefKey"), FemaleName(3, "outfit"));
    EXPECT_EQ(profile->FemaleHairStyle, FemaleName(3, "hair"));
    EXPECT_EQ(h.currentEyes->spriteName(), FemaleName(3, "eyes"));
    EXPECT_EQ(PlayerPrefs::GetInt("GenderPrefKey"), 3);
}

struct ChoiceRow {
    const char* button;
    int body;                // 0 male, else the female model shown
    int meshModel;           // whose shoe and eye meshes the buttons preview
    const char* hairPanel;   // shown, or nullptr
    const char* outfitPanel; // shown, or nullptr
};

class ChoiceTest : public OptionsScreenTest, public ::testing::WithParamInterface<ChoiceRow> {};

TEST_P(ChoiceTest, ShowsThatBodyWithItsPanelsAndPreviewMeshes) {
    const ChoiceRow& row = GetParam();
    OptionsScreen& s = Open();
    AvatarOptionsHandler& h = *s.handler;
    Press("SwitchToFemale4"); // from another choice, so every switch must happen
    // In the SwitchToFemale4 row this repeats the choice already made, which must give the same
    // result as a first press.
    Press(row.button);

    // The enum value doubles as the number kept in the profile and the preferences, so reordering
    // GENDER would change the meaning of choices already stored.
    EXPECT_EQ(static_cast<int>(h.m_Gender), row.body);
    EXPECT_EQ(profile->Gender, row.body);
    EXPECT_EQ(PlayerPrefs::GetInt("GenderPrefKey", -1), row.body);
    const bool female = row.body != 0;
    EXPECT_EQ(h.MaleAvatar->activeSelf(), !female);
    EXPECT_EQ(h.MalePanels[0]->activeSelf(), !female);
    EXPECT_EQ(h.FemalePanels[0]->activeSelf(), female);
    EXPECT_EQ(h.MaleCheckmark->enabled(), !female);
    EXPECT_EQ(h.FemaleCheckmark->enabled(), female);
    GameObject* models[] = {h.Female1Model.get(), h.Female2Model.get(), h.Female3Model.get(), h.Female4Model.get()};
    engine::Image* buttons[] = {h.Female1ButtonImage.get(), h.Female2ButtonImage.get(), h.Female3ButtonImage.get(),
                                h.Female4ButtonImage.get()};
    for (int n = 1; n <= 4; ++n) {
        EXPECT_EQ(models[n - 1]->activeSelf(), n == row.body) << "model " << n;
        // The chosen model's button turns green and the others go back to white. For the male body
        // n never equals 0, so all four must be white.
        EXPECT_EQ(buttons[n - 1]->color, n == row.body ? (engine::Color{0, 1, 0, 1}) : engine::Color::white) << n;
    }
    for (auto* panel : {&h.Female001and002HairPanel, &h.Female003HairPanel, &h.Female004HairPanel,
                        &h.Female001and003OutfitPanel, &h.Female002and004OutfitPanel}) {
        const std::string& name = (*panel)->name;
        // The pointer is tested before the comparison because a std::string must not be compared
        // with nullptr. With both names null, as in the male row, no panel may be shown.
        const bool shown = (row.hairPanel && name == row.hairPanel) || (row.outfitPanel && name == row.outfitPanel);
        EXPECT_EQ((*panel)->activeSelf(), shown) << name;
    }
    // Five shoe and three eye buttons follow the chosen model; the rest keep theirs.
    for (size_t i = 0; i < h.femaleShoeMessangers.size(); ++i)
        EXPECT_EQ(h.femaleShoeMessangers[i]->meshRenderer.get(),
                  i < 5 ? s.MeshOf(row.meshModel, "shoes").get() : nullptr)
            << "shoe button " << i;
    for (size_t i = 0; i < h.femaleEyeMessangers.size(); ++i)
        EXPECT_EQ(h.femaleEyeMessangers[i]->meshRenderer.get(), i < 3 ? s.MeshOf(row.meshModel, "eyes").get() : nullptr)
            << "eye button " << i;
    // Models 1 and 2 share one list of hair buttons, so the list has to be pointed at whichever of
    // them is shown. The outfit lists are shared in the same way, by 1 and 3 and by 2 and 4.
    if (row.body == 1 || row.body == 2) {
        EXPECT_EQ(h.Female001and002HairMessangers[0]->meshRenderer.get(), s.MeshOf(row.body, "hair").get());
    }
    if (row.body == 1 || row.body == 3) {
        EXPECT_EQ(h.Female001and003OutfitMessangers[1]->meshRenderer.get(), s.MeshOf(row.body, "outfit").get());
    }
    if (row.body == 2) {
        EXPECT_EQ(h.Female002and004OutfitMessangers[0]->meshRenderer.get(), s.MeshOf(2, "outfit").get());
    }
}

// The male row still expects the shoe and eye buttons on model 1. As the test comes from model 4,
// the switch to male must move them and not just leave them. The button name becomes the test
// name, so it has to be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(Buttons, ChoiceTest,
                         ::testing::Values(ChoiceRow{"ChangeGenderToMale", 0, 1, nullptr, nullptr},
                                           ChoiceRow{"ChangeGenderToFemale", 1, 1, "Hair12", "Outfit13"},
                                           ChoiceRow{"SwitchToFemale2", 2, 2, "Hair12", "Outfit24"},
                                           ChoiceRow{"SwitchToFemale3", 3, 3, "Hair3", "Outfit13"},
                                           ChoiceRow{"SwitchToFemale4", 4, 4, "Hair4", "Outfit24"}),
                         [](const auto& info) { return std::string(info.param.button); });

TEST_F(OptionsScreenTest, SkinOptionsFollowAModelOnlyWhenItHasOneSpritePerOption) {
    OptionsScreen& s = Open({4, 4, 3, 4});
    AvatarOptionsHandler& h = *s.handler;
    Press("SwitchToFemale1");
    for (int i = 0; i < 4; ++i) {
        const std::string sprite = FemaleName(1, "skin") + "_" + std::to_string(i + 1);
        EXPECT_EQ(s.skinOptions[i]->gameObject()->GetComponent<engine::Image>()->spriteName(), sprite);
        EXPECT_EQ(s.skinOptions[i]->meshRenderer.get(), h.F1SkinMesh.get());
        // Log lines count options from 1: for i = 0 the text is "Setting Female Skin Texture 1 to
        // opt_f1_skin_1".
        EXPECT_TRUE(Logged("Setting Female Skin Texture " + std::to_string(i + 1) + " to " + sprite));
        EXPECT_TRUE(Logged("Setting Female Skin Mesh " + std::to_string(i + 1) + " to F1SkinMesh"));
    }

    Press("SwitchToFemale3"); // three sprites for four options
    // Three sprites do not match four options, so none of them is changed, not even the first
    // three. Sprites and meshes both remain those of model 1, set by the previous press.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s.skinOptions[i]->gameObject()->GetComponent<engine::Image>()->spriteName(),
                  FemaleName(1, "skin") + "_" + std::to_string(i + 1))
            << "as they were";
        EXPECT_EQ(s.skinOptions[i]->meshRenderer.get(), h.F1SkinMesh.get());
    }
    EXPECT_EQ(OptionsScreen::TextureOn(h.F3SkinMesh), FemaleName(3, "skin")) << "the model is still dressed";

    Press("SwitchToFemale4");
    // Model 4's messages carry the model number, unlike those checked for model 1. Option 2 is
    // entry 1 of the list.
    EXPECT_TRUE(Logged("Setting Female 4 Skin Texture 2 to " + FemaleName(4, "skin") + "_2"));
    EXPECT_TRUE(Logged("Setting Female 4 Skin Mesh 2 to F4SkinMesh"));
    EXPECT_EQ(s.skinOptions[1]->meshRenderer.get(), h.F4SkinMesh.get());
}

TEST_F(OptionsScreenTest, AStoredNumberWithoutABodyShowsTheMaleBody) {
    // Valid numbers run from 0 to 4. Showing the male body also writes 0 over the 9, so the next
    // start finds a valid number.
    PlayerPrefs::SetInt("GenderPrefKey", 9);
    OptionsScreen& s = Open();
    EXPECT_EQ(s.handler->m_Gender, GENDER::MALE);
    EXPECT_TRUE(s.handler->MaleAvatar->activeSelf());
    EXPECT_EQ(PlayerPrefs::GetInt("GenderPrefKey"), 0);
    EXPECT_EQ(profile->Gender, 0);
}

TEST_F(OptionsScreenTest, FewerShoeAndEyeButtonsAreAllPointed) {
    // Two shoe buttons and one eye button are below the five and three the handler normally
    // points, so it has to stop at the end of each list.
    OptionsScreen& s = Open({4, 4, 4, 4}, 2, 1);
    Press("SwitchToFemale2");
    for (const auto& m : s.handler->femaleShoeMessangers) EXPECT_EQ(m->meshRenderer.get(), s.handler->F2ShoeMesh.get());
    EXPECT_EQ(s.handler->femaleEyeMessangers[0]->meshRenderer.get(), s.handler->F2EyeMesh.get());
}

TEST_F(OptionsScreenTest, SceneDataSetsTheDefaultsAndSkinListsByResourceName) {
    profile = GameObject::Create("Profile")->AddComponent<DoNotDestroyData>();
    std::string fields;
    for (int n = 1; n <= 4; ++n)
        for (const char* part : kFemaleParts) {
            std::string key = part;
            // Field names have the part capitalised: "skin" for model 1 becomes "defaultF1Skin".
            key[0] = static_cast<char>(std::toupper(key[0]));
            // Each generated field ends with a comma, so something must follow the loop. The last
            // field added below has none, which keeps the JSON valid.
            fields +=
                "\"defaultF" + std::to_string(n) + key + "\": {\"sprite\": \"Imgs/" + FemaleName(n, part) + "\"},";
        }
    fields += R"("Female002SkinTextures": [{"sprite": "Imgs/opt_f2_skin_1"}, {"sprite": "Imgs/opt_f2_skin_2"}],)";
    fields += R"("defaultMaleSkin": {"sprite": "Imgs/opt_m_skin"})";
    // Built from scene text alone, without OptionsScreen, so the values checked below can only
    // come from the fields in the JSON.
    GameObject* made = engine::SceneFile::BuildTemplate(
        R"({"objects": [{"name": "Options", "components": [{"type": "AvatarOptionsHandler", "fields": {)" + fields +
            "}}]}]}",
        "Options");
    ASSERT_NE(made, nullptr);
    AvatarOptionsHandler* h = made->GetComponent<AvatarOptionsHandler>();
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(h->defaultMaleSkin);
    EXPECT_EQ(h->defaultMaleSkin->name, MaleName("skin"));
    ASSERT_EQ(h->Female002SkinTextures.size(), 2u);
    // The sprite's own name lacks the "Imgs/" folder used to refer to it. Entry 1 is the second
    // sprite listed, so the order of the list is kept too.
    EXPECT_EQ(h->Female002SkinTextures[1]->name, FemaleName(2, "skin") + "_2");
    // The sink has collected the log lines since SetUp, so a field reported as unreadable would be
    // caught here even if its value is not checked.
    for (const std::string& m : logs) EXPECT_EQ(m.find("could not be read"), std::string::npos) << m;

    ASSERT_TRUE(h->defaultF4Hair);
    EXPECT_EQ(h->defaultF4Hair->name, FemaleName(4, "hair"));
}

} // namespace
