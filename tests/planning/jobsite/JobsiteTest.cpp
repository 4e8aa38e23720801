/*
 * Checks how the jobsite switches objects and cranes on and off, and how it finds them by name.
 * Settings are sent as commands, and the effect is read from each object's own active flag. Two
 * small crane types stand in the hierarchy as root and level, built by Part without an AddObject
 * command. The origin markers are checked the same way through their own settings handler.
 */
#include <gtest/gtest.h>

#include "core/CraneMarkers.h"
#include "core/Settings.h"
#include "core/SettingsManager.h"
#include "planning/jobsite/JobSiteOriginSettings.h"
#include "planning/objects/BasicObjectLogic.h"
#include "planning/support/PlanningFixture.h"

namespace vqtest {

// Crane parts as the registry sees them.
class TestCraneRoot : public BasicObjectLogic, public ICraneLogic {
    VQ_TYPE(TestCraneRoot, BasicObjectLogic)
};
class TestCraneLevel : public BasicObjectLogic, public ICranePartLogic {
    VQ_TYPE(TestCraneLevel, BasicObjectLogic)

public:
    int level = 2;
    // Counts the calls and ignores the flag, so a test can tell that the jobsite reached this
    // part.
    int loadVisibilityCalls = 0;
    int GetLevelNumber() const override { return level; }
    void HandleLoadVisibility(bool) override { ++loadVisibilityCalls; }
};
VQ_DEFINE_TYPE(TestCraneRoot)
VQ_DEFINE_TYPE(TestCraneLevel)

namespace {

class JobsiteTest : public PlanningTest {
protected:
    // Inside the fixture this name hides the Settings record type, which is why the tests write
    // ::Settings for a record.
    void Settings(const std::string& json) { Send("EditSettings", json); }
    // A named object with an applied logic of type T under parent.
    template <class T>
    T* Part(const std::string& name, engine::GameObject* parent) {
        engine::GameObject* o = engine::GameObject::Create(name);
        o->transform()->SetParent(parent->transform(), false);
        T* logic = o->AddComponent<T>();
        auto record = std::make_shared<BaseObjectSettingsParameter>();
        logic->SetSettings(record);
        // The qualified call runs the base class version even where T overrides ApplySettings, so
        // every type gets the same basic treatment.
        logic->AbstractObjectLogic::ApplySettings();
        return logic;
    }
};

TEST_F(JobsiteTest, HiddenJobsiteSwitchesNewObjectsOffAndTheyAreStillFound) {
    Settings(R"({"ShowJobsite":false,"ShowCranes":true})");
    Send("AddObject", BoxJson(1));
    engine::GameObject* box = Object(1);
    ASSERT_NE(box, nullptr);
    EXPECT_FALSE(box->activeSelf());
    // An inactive object that is not registered is not found.
    engine::GameObject* stray = engine::GameObject::Create("77");
    stray->SetActive(false);
    EXPECT_EQ(jobsite->FindGameObjectInJobSite("77"), nullptr);
    Settings(R"({"ShowJobsite":true})");
    EXPECT_TRUE(box->activeSelf());
}

TEST_F(JobsiteTest, HiddenCranesSwitchTheCraneRootNotThePart) {
    auto* crane = Part<TestCraneRoot>("C1", jobsite->gameObject());
    auto* level = Part<TestCraneLevel>("C1_L2", crane->gameObject());
    auto* model = Part<BasicObjectLogic>("5", level->gameObject());
    Settings(R"({"ShowJobsite":true,"ShowCranes":false})");
    // Only the root C1 is switched off. The level and the model below keep their own flag on, and
    // are out of sight just because their parent is inactive. GetHighestComplexParent climbs from
    // model 5 past C1_L2 to that same root.
    EXPECT_FALSE(crane->gameObject()->activeSelf());
    EXPECT_TRUE(model->gameObject()->activeSelf());
    EXPECT_TRUE(level->gameObject()->activeSelf());
    EXPECT_EQ(Jobsite::GetHighestComplexParent(model->gameObject()), crane->gameObject());

    auto* load = Part<TestCraneLevel>("C1_L16", crane->gameObject());
    load->level = 16;
    Settings(R"({"ShowCranes":true})");
    EXPECT_TRUE(crane->gameObject()->activeSelf());
    EXPECT_GE(load->loadVisibilityCalls, 1);
}

TEST_F(JobsiteTest, LookupsByName) {
    EXPECT_EQ(jobsite->FindGameObjectInJobSite("Jobsite"), jobsite->gameObject());
    Send("AddObject", BoxJson(3));
    engine::GameObject* box = Object(3);
    // Destroying the box directly goes around RemoveObject, so its name is still registered. The
    // lookup must then answer null rather than hand out the destroyed object.
    engine::Object::DestroyImmediate(box);
    EXPECT_EQ(jobsite->FindGameObjectInJobSite("3"), nullptr);
    // A destroyed entry falls back to an active object of that name.
    engine::GameObject* venue = engine::GameObject::Create("3");
    EXPECT_EQ(jobsite->FindGameObjectInJobSite("3"), venue);
}

TEST_F(JobsiteTest, FetchAlwaysReportsShown) {
    Settings(R"({"ShowJobsite":false,"ShowCranes":false})");
    ::Settings record;
    // Both were just switched off, yet the fetched record says shown, so it cannot tell whether
    // the jobsite is hidden.
    jobsite->FetchSettings(record);
    EXPECT_TRUE(record.ShowJobsite);
    EXPECT_TRUE(record.ShowCranes);
}

TEST_F(JobsiteTest, OriginMarkersFollowTheSettings) {
    auto* origin = engine::FindObjectOfType<JobSiteOriginSettings>();
    ASSERT_NE(origin, nullptr);
    // With no pieces the loop below would pass without checking anything.
    ASSERT_FALSE(origin->originPiece.empty());
    // The two flags are set opposite to each other, so a mix-up between the markers shows. Unlike
    // the jobsite's fetch, this one reports the real state.
    Settings(R"({"ShowJobsiteOrigin":false,"ShowJobsiteOriginY":true})");
    for (const auto& piece : origin->originPiece) EXPECT_FALSE(piece->activeSelf());
    EXPECT_TRUE(origin->YOriginPiece->activeSelf());
    ::Settings record;
    origin->FetchSettings(record);
    EXPECT_FALSE(record.ShowJobsiteOrigin);
    EXPECT_TRUE(record.ShowJobsiteOriginY);
}

} // namespace
} // namespace vqtest
