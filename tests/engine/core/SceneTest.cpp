/*
 * Checks how scenes are loaded, unloaded and searched. Scenes are registered under a name with a
 * function that creates their objects, and loading a name runs that function. Outside a frame
 * LoadScene has taken effect when it returns, whereas asynchronous requests need frames to be run
 * before their result shows. Tests therefore look at the operation and at what GameObject::Find
 * returns after each frame.
 */
#include <string>
#include <vector>

#include "engine/core/Application.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// The field serves as a mark rather than a frame number: it is -1 until Awake has run and 1 from
// then on.
class Marker : public Behaviour {
    VQ_TYPE(Marker, Behaviour)
public:
    int awakeFrame = -1;
    void Awake() override { awakeFrame = 1; }
};
VQ_DEFINE_TYPE(Marker)

class SceneTest : public vqtest::WorldTest {
protected:
    // Two of the scenes contain an EntranceSpawn, which the search order test relies on. The one
    // in LOBBY also carries a Marker, so a test can see that it awoke.
    void SetUp() override {
        WorldTest::SetUp();
        SceneManager::RegisterScene("Main", [](Scene&) { GameObject::Create("MainThing"); });
        SceneManager::RegisterScene("LOBBY", [](Scene&) {
            GameObject::Create("EntranceSpawn")->AddComponent<Marker>();
            GameObject::Create("Desk");
        });
        SceneManager::RegisterScene("EXPO_HALL", [](Scene&) { GameObject::Create("EntranceSpawn"); });
    }
};

TEST_F(SceneTest, SingleLoadReplacesEverythingButSurvivors) {
    SceneManager::LoadScene("Main");
    auto* keeper = GameObject::Create("Profile");
    Object::DontDestroyOnLoad(keeper);
    // Held as a Ref because the object is destroyed by the next load: the handle then reads as
    // null, where a raw pointer would dangle.
    Ref<GameObject> mainThing = GameObject::Find("MainThing");
    ASSERT_TRUE(mainThing);
    SceneManager::LoadScene("LOBBY");
    EXPECT_FALSE(mainThing);
    EXPECT_EQ(GameObject::Find("Profile"), keeper);
    EXPECT_EQ(keeper->scene(), SceneManager::dontDestroyOnLoadScene());
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "LOBBY");
    // The scene that holds the surviving objects is not counted.
    EXPECT_EQ(SceneManager::sceneCount(), 1);
}

TEST_F(SceneTest, DontDestroyOnLoadAppliesToTheRoot) {
    SceneManager::LoadScene("Main");
    auto* root = GameObject::Create("Rig");
    auto* hand = GameObject::Create("Hand");
    hand->transform()->SetParent(root->transform());
    // Called on the child, but it is the root that is kept, and the whole hierarchy with it.
    Object::DontDestroyOnLoad(hand);
    SceneManager::LoadScene("LOBBY");
    EXPECT_EQ(GameObject::Find("Rig"), root);
    EXPECT_EQ(GameObject::Find("Hand"), hand);
}

TEST_F(SceneTest, AdditiveAsyncLoadIsDoneAFrameAfterItsObjectsAwoke) {
    SceneManager::LoadScene("Main");
    std::vector<std::string> loaded;
    SceneManager::AddSceneLoaded([&](Scene& s, LoadSceneMode) { loaded.push_back(s.name()); });
    auto op = SceneManager::LoadSceneAsync("LOBBY", LoadSceneMode::Additive);
    ASSERT_TRUE(op);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(GameObject::Find("Desk"), nullptr);
    // The first frame creates the objects and reports the scene as loaded, while the operation
    // stays at 0.9. It takes a second frame to become done.
    Application::RunFrame(0.02f);
    auto* spawn = GameObject::Find("EntranceSpawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->GetComponent<Marker>()->awakeFrame, 1) << "creation steps ran before done";
    EXPECT_EQ(loaded, (std::vector<std::string>{"LOBBY"}));
    EXPECT_FALSE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Application::RunFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(SceneManager::sceneCount(), 2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Main") << "additive loads do not change the active scene";
    EXPECT_TRUE(SceneManager::SetActiveScene("LOBBY"));
    // New objects go into the active scene, so the name shows that the switch took effect.
    EXPECT_EQ(GameObject::Create("New")->scene()->name(), "LOBBY");
}

TEST_F(SceneTest, ActivationCanBeHeldBack) {
    SceneManager::LoadScene("Main");
    auto op = SceneManager::LoadSceneAsync("LOBBY", LoadSceneMode::Additive);
    // Has to be set before a frame runs, since the next one would create the scene's objects.
    op->allowSceneActivation = false;
    Application::RunFrames(3, 0.02f);
    EXPECT_EQ(GameObject::Find("Desk"), nullptr);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    op->allowSceneActivation = true;
    // One frame creates the objects and the next marks the operation as done.
    Application::RunFrames(2, 0.02f);
    EXPECT_NE(GameObject::Find("Desk"), nullptr);
    EXPECT_TRUE(op->isDone());
}

TEST_F(SceneTest, UnloadRemovesOnlyThatScenesObjects) {
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("LOBBY", LoadSceneMode::Additive);
    std::vector<std::string> unloaded;
    SceneManager::AddSceneUnloaded([&](Scene& s) { unloaded.push_back(s.name()); });
    auto op = SceneManager::UnloadSceneAsync("LOBBY");
    ASSERT_TRUE(op);
    Application::RunFrame(0.02f);
    EXPECT_TRUE(op->isDone());
    EXPECT_EQ(GameObject::Find("Desk"), nullptr);
    EXPECT_NE(GameObject::Find("MainThing"), nullptr);
    EXPECT_EQ(unloaded, (std::vector<std::string>{"LOBBY"}));
}

TEST_F(SceneTest, LoadInsideAFrameHappensAtTheFramesEnd) {
    SceneManager::LoadScene("Main");
    // Asks for the load from its own Update, so the object it belongs to is among those the load
    // replaces. By the end of the same frame the new scene is active and the loader is gone.
    struct Loader : Behaviour {
        void Update() override { SceneManager::LoadScene("EXPO_HALL"); }
    };
    GameObject::Create("loader")->AddComponent<Loader>();
    Application::RunFrame(0.0f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "EXPO_HALL");
    EXPECT_EQ(GameObject::Find("loader"), nullptr);
}

TEST_F(SceneTest, UnknownScenesAndBadUnloadsAreRefused) {
    LogCapture log;
    EXPECT_EQ(SceneManager::LoadSceneAsync("NOPE"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "'NOPE'"));
    SceneManager::LoadScene("Main");
    // Main is the one scene loaded here. LOBBY below is refused for another reason: it is
    // registered but was never loaded.
    EXPECT_EQ(SceneManager::UnloadSceneAsync("Main"), nullptr) << "the last loaded scene stays";
    EXPECT_EQ(SceneManager::UnloadSceneAsync("LOBBY"), nullptr);
}

TEST_F(SceneTest, SearchOrderIsScenesThenRootsThenPreOrder) {
    SceneManager::LoadScene("Main");
    SceneManager::LoadScene("EXPO_HALL", LoadSceneMode::Additive); // has an EntranceSpawn
    SceneManager::LoadScene("LOBBY", LoadSceneMode::Additive);     // has another
    // Both added scenes have an object of this name, and the one loaded first wins.
    EXPECT_EQ(GameObject::Find("EntranceSpawn")->scene()->name(), "EXPO_HALL");

    // Within a scene: roots in creation order, then pre-order.
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    // Both are named x and start out as roots. Their place in the search then comes from their
    // parents: a was created before b, so a1 comes before b1.
    auto* a1 = GameObject::Create("x");
    auto* b1 = GameObject::Create("x");
    b1->transform()->SetParent(b->transform());
    a1->transform()->SetParent(a->transform());
    auto* late = GameObject::Create("late");
    b->transform()->SetParent(late->transform()); // b is no longer a root
    b->transform()->SetParent(nullptr);           // a root again, back at its creation place
    EXPECT_EQ(GameObject::Find("x"), a1);
    // Turning off the parent hides a1 as well, which leaves b1 as the first match.
    a->SetActive(false);
    EXPECT_EQ(GameObject::Find("x"), b1) << "inactive objects are not found";
    a1->tag = "Crane";
    b1->tag = "Crane";
    EXPECT_EQ(GameObject::FindWithTag("Crane"), b1);
    a->SetActive(true);
    EXPECT_EQ(GameObject::FindGameObjectsWithTag("Crane"), (std::vector<GameObject*>{a1, b1}));
    a1->AddComponent<Marker>();
    b1->AddComponent<Marker>();
    EXPECT_EQ(FindObjectOfType<Marker>(), a1->GetComponent<Marker>());
    // The three are a1, b1 and the EntranceSpawn of LOBBY; the one in EXPO_HALL has no Marker.
    EXPECT_EQ(FindObjectsOfType<Marker>().size(), 3u); // and LOBBY's spawn
}

TEST_F(SceneTest, PathFindWalksFromARoot) {
    auto* a = GameObject::Create("Rig");
    auto* b = GameObject::Create("Head");
    b->transform()->SetParent(a->transform());
    EXPECT_EQ(GameObject::Find("Rig/Head"), b);
    EXPECT_EQ(GameObject::Find("/Rig/Head"), b);
    // With a leading slash the first name must be a root, and Head is a child of Rig.
    EXPECT_EQ(GameObject::Find("/Head"), nullptr);
    // Called on a transform, the search starts from its children, so the path leaves out Rig
    // itself.
    EXPECT_EQ(a->transform()->Find("Head"), b->transform());
}

} // namespace
