/*
 * Feeds JSON scene descriptions to SceneFile and checks the objects, components, fields and
 * references that come out, along with the log lines for input that does not fit. The small
 * Behaviour types defined here register their fields by name, and the JSON sets them by those
 * names. Most scene tests register a build callback with SceneManager, load the scene by name and
 * look the objects up with GameObject::Find; others call Build or BuildTemplate directly. The last
 * tests turn to TypeRegistry and check which short and qualified names find a type.
 */
#include "engine/io/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneEvent.h"
#include "engine/core/SceneLinks.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// Has a field of each plain kind the JSON can set. The defaults differ from the values in kLobby,
// so a field that the load skipped fails its check instead of passing by chance.
class Door : public Behaviour {
    VQ_TYPE(Door, Behaviour)
public:
    std::string room;
    int number = 0;
    float width = 1;
    bool open = false;
    Vector3 offset;
    Color tint;
    // Stays -1 until Awake runs, so "never woken" can be told from "woken before its children were
    // attached", which would give 0.
    int awakeChildren = -1;
    void Awake() override { awakeChildren = transform()->childCount(); }
    static void Register(TypeInfo& type) {
        type.Field("room", &Door::room)
            .Field("number", &Door::number)
            .Field("width", &Door::width)
            .Field("open", &Door::open)
            .Field("offset", &Door::offset)
            .Field("tint", &Door::tint);
    }
};
VQ_DEFINE_TYPE(Door)

// Fields that hold objects, lists of them and events, with a method to bind to.
class Panel : public Behaviour {
    VQ_TYPE(Panel, Behaviour)
public:
    Ref<GameObject> target;
    Ref<Door> door;
    std::vector<Ref<Door>> doors;
    SceneEvent onClick;
    // Recorded inside Awake because after the load the target is set either way, and the order of
    // the two steps could no longer be seen.
    bool targetSetAtAwake = false;
    std::vector<std::string> clicks;
    void Awake() override { targetSetAtAwake = target.get() != nullptr; }
    void Clicked() { clicks.push_back("clicked"); }
    // The JSON uses these names. Method makes Clicked reachable from the "method" text of an
    // onClick binding.
    static void Register(TypeInfo& type) {
        type.Field("target", &Panel::target)
            .Field("door", &Panel::door)
            .List("doors", &Panel::doors)
            .Event("onClick", &Panel::onClick)
            .Method("Clicked", &Panel::Clicked);
    }
};
VQ_DEFINE_TYPE(Panel)

constexpr const char* kLobby = R"({"objects": [
  {"name": "EntranceSpawn", "position": [1, 2, 3], "rotation": [0, 90, 0]},
  {"name": "Doors", "tag": "HumanoidCollidable", "layer": 9, "static": true, "children": [
    {"name": "EXPO_HALLDoor", "scale": [2, 2, 2],
     "components": [{"type": "Door", "fields": {"room": "EXPO_HALL", "number": 2, "width": 3,
                                                "open": true, "offset": [0, 1, 0], "tint": [1, 0, 0, 1]}}],
     "children": [{"name": "Frame"}]},
    {"name": "Hidden", "active": false}
  ]}
]})";

using SceneFileTest = vqtest::WorldTest;

TEST_F(SceneFileTest, BuildsObjectsPosesComponentsAndFields) {
    // Build runs inside the scene's own callback, so the objects it makes belong to the scene
    // being loaded, as the scene()->name() check shows.
    SceneManager::RegisterScene("LOBBY_FILE", [](Scene&) { SceneFile::Build(kLobby, "LOBBY_FILE"); });
    SceneManager::LoadScene("LOBBY_FILE");
    auto* spawn = GameObject::Find("EntranceSpawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->scene()->name(), "LOBBY_FILE");
    EXPECT_EQ(spawn->transform()->position(), Vector3(1, 2, 3));
    // The file gives rotation in degrees: a quarter turn about y takes forward from +z to +x.
    EXPECT_EQ(spawn->transform()->forward(), Vector3(1, 0, 0));
    auto* doors = GameObject::Find("Doors");
    EXPECT_EQ(doors->tag, "HumanoidCollidable");
    EXPECT_EQ(doors->layer(), 9);
    EXPECT_TRUE(doors->isStatic);
    auto* door = GameObject::Find("Doors/EXPO_HALLDoor")->GetComponent<Door>();
    ASSERT_NE(door, nullptr);
    EXPECT_EQ(door->room, "EXPO_HALL");
    EXPECT_EQ(door->number, 2);
    EXPECT_FLOAT_EQ(door->width, 3);
    EXPECT_TRUE(door->open);
    EXPECT_EQ(door->offset, Vector3(0, 1, 0));
    EXPECT_EQ(door->tint, Color(1, 0, 0, 1));
    EXPECT_EQ(door->awakeChildren, 1) << "the creation step sees the whole object";
    // The parent "Doors" has no scale in the JSON, so the world scale equals the door's own [2, 2,
    // 2].
    EXPECT_EQ(door->transform()->lossyScale(), Vector3(2, 2, 2));
    // Find passes over inactive objects, so a null result alone would not prove that "Hidden" was
    // built. Looking it up through its parent's transform does reach it.
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_FALSE(doors->transform()->Find("Hidden")->gameObject()->activeSelf());
}

// Covers two degrees of failure. Text that is no scene description makes Build return false and
// creates nothing; a bad entry inside a valid description is logged and left out while the rest is
// built, and Build still returns true.
TEST_F(SceneFileTest, WhatDoesNotFitIsLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_FALSE(SceneFile::Build("[1, 2]", "Bad"));
    EXPECT_FALSE(SceneFile::Build("{not json", "Bad"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene Bad is not a scene description"));
    // Cleared so that messages from the earlier builds cannot satisfy the checks that follow.
    log.Clear();
    // Brackets are balanced here, so only the depth of 100000 is at fault. The limit in the
    // message is 256, which turns such input into a logged refusal before nesting can use up the
    // stack.
    std::string deep =
        R"({"objects": [{"name": "Deep", "tag": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    EXPECT_FALSE(SceneFile::Build(deep, "Deep"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene Deep is not a scene description: JSON nested deeper than 256"));
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    log.Clear();
    // Each bad value leaves the default in place: layer 40 is above 31 and stays 0, a position of
    // two numbers stays zero, and "two" is no int, so number stays 0. The unknown component type
    // does not stop the Door listed after it.
    EXPECT_TRUE(SceneFile::Build(R"({"objects": [
        {"name": "A", "layer": 40, "position": [1, 2],
         "components": [{"type": "NoSuchThing"}, {"type": "Door", "fields": {"number": "two", "nope": 1}}]},
        7]})",
                                 "Odd"));
    auto* a = GameObject::Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->layer(), 0);
    EXPECT_EQ(a->transform()->position(), Vector3::zero);
    ASSERT_NE(a->GetComponent<Door>(), nullptr);
    EXPECT_EQ(a->GetComponent<Door>()->number, 0);
    for (const char* text : {"layer is not a number from 0 to 31", "position is not three numbers",
                             "no component type named 'NoSuchThing'", "Door.number takes int",
                             "Door has no field 'nope'", "an object entry is not a JSON object"})
        EXPECT_TRUE(log.Contains(text)) << text;
}

TEST_F(SceneFileTest, FolderRegistrationAndMissingFiles) {
    // The process id in the name keeps test processes that run side by side out of each other's
    // folder.
    auto dir = std::filesystem::temp_directory_path() / ("vq-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before RegisterFolder looks at it.
    std::ofstream(dir / "PRACTICE_ROOM.scene.json") << R"({"objects": [{"name": "EntranceSpawn"}]})";
    std::ofstream(dir / "notes.txt") << "not a scene";
    // Counts registered scenes, not files: notes.txt is passed over. The scene's name is the file
    // name without ".scene.json", as the load below relies on.
    EXPECT_EQ(SceneFile::RegisterFolder(dir), 1);
    SceneManager::LoadScene("PRACTICE_ROOM");
    EXPECT_NE(GameObject::Find("EntranceSpawn"), nullptr);
    SceneFile::Register("GONE", dir / "missing.scene.json");
    // Capture starts after Register, so the error checked here comes from loading the scene, not
    // from registering its path.
    LogCapture log;
    SceneManager::LoadScene("GONE");
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene GONE could not be read"));
    std::filesystem::remove_all(dir);
}

// "Hud" stands before "Doors" in the text, so its references point at objects that come later.
// They can only be filled in once the whole tree exists, and that has to happen before Awake.
TEST_F(SceneFileTest, ReferencesListsAndBindingsResolveBeforeCreation) {
    constexpr const char* text = R"({"objects": [
      {"name": "Hud", "components": [{"type": "Panel", "fields": {
         "target": {"path": "Doors/B"},
         "door": {"path": "Doors/A"},
         "doors": [{"path": "Doors/B"}, {"path": "Doors/A"}],
         "onClick": [{"target": "Hud", "method": "Clicked"}]}}]},
      {"name": "Doors", "children": [
         {"name": "A", "components": [{"type": "Door"}]},
         {"name": "B", "components": [{"type": "Door"}]}]}
    ]})";
    SceneManager::RegisterScene("HUD_FILE", [&](Scene&) { SceneFile::Build(text, "HUD_FILE"); });
    SceneManager::LoadScene("HUD_FILE");
    Panel* panel = GameObject::Find("Hud")->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->targetSetAtAwake); // the later object was there before the creation step
    EXPECT_EQ(panel->target->name, "B");
    ASSERT_TRUE(panel->door);
    EXPECT_EQ(panel->door->gameObject()->name, "A"); // a component field takes the object's component
    ASSERT_EQ(panel->doors.size(), 2u);
    // The list keeps the order of the JSON array, B before A, which is the reverse of the order in
    // the scene.
    EXPECT_EQ(panel->doors[0]->gameObject()->name, "B");
    // The binding names the panel's own object by path, so invoking the event must add exactly one
    // entry to this panel's clicks.
    panel->onClick.Invoke();
    EXPECT_EQ(panel->clicks, (std::vector<std::string>{"clicked"}));
}

// A reference that cannot be resolved stays empty and is logged with its object and field. In a
// list the bad entry is dropped, so doors ends up with no elements instead of one empty Ref.
TEST_F(SceneFileTest, ReferencesThatNameNothingAreLogged) {
    constexpr const char* text = R"({"objects": [
      {"name": "Hud", "components": [{"type": "Panel", "fields": {
         "target": {"path": "Nowhere/X"}, "door": 5, "doors": [{"template": "NoSuchTemplate"}],
         "onClick": [{"target": "Missing", "method": "Clicked"}, {"method": "Clicked"}]}}]}
    ]})";
    // Must exist before LoadScene, since the messages are written while the scene is built.
    LogCapture log;
    SceneManager::RegisterScene("BAD_REFS", [&](Scene&) { SceneFile::Build(text, "BAD_REFS"); });
    SceneManager::LoadScene("BAD_REFS");
    Panel* panel = GameObject::Find("Hud")->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->target);
    EXPECT_TRUE(panel->doors.empty());
    EXPECT_TRUE(log.Contains("Scene BAD_REFS: 'Hud': Panel.target: no object at \"Nowhere/X\""));
    EXPECT_TRUE(log.Contains("Panel.door takes {\"path\": ...} or {\"template\": ...}"));
    EXPECT_TRUE(log.Contains("no template \"NoSuchTemplate\""));
    EXPECT_TRUE(log.Contains("Panel.onClick: no object at \"Missing\""));
    // The second binding has a method but no target, so it is refused for its shape; the first is
    // well formed and fails only at the lookup.
    EXPECT_TRUE(log.Contains("a binding of Panel.onClick needs a target path and a method"));
    panel->onClick.Invoke(); // no bindings: nothing
    EXPECT_TRUE(panel->clicks.empty());
}

TEST_F(SceneFileTest, ATemplateFromOneObject) {
    // The path begins with the template's own root, "Viewer/Screen", and resolves within the
    // template although GameObject::Find does not see it.
    GameObject* made = SceneFile::BuildTemplate(
        R"({"objects": [{"name": "Viewer", "components": [{"type": "Panel", "fields": {"target": {"path": "Viewer/Screen"}}}],
            "children": [{"name": "Screen"}]}]})",
        "Viewers/Viewer");
    ASSERT_NE(made, nullptr);
    EXPECT_TRUE(made->isTemplate());
    // Children have to carry the template mark as well, not just the root.
    EXPECT_TRUE(made->transform()->GetChild(0)->gameObject()->isTemplate());
    EXPECT_EQ(made->GetComponent<Panel>()->target->name, "Screen");
    EXPECT_EQ(GameObject::Find("Viewer"), nullptr); // outside every scene
    LogCapture log;
    // A template stands for a single root object, so two entries give null and an error instead of
    // a choice between them.
    EXPECT_EQ(SceneFile::BuildTemplate(R"({"objects": [{"name": "A"}, {"name": "B"}]})", "Two"), nullptr);
    EXPECT_TRUE(log.Contains("Template Two is not a scene description with one object"));
}

} // namespace

namespace {

// An object reference and a JSON-valued field, as event owners have them.
class Wire : public Behaviour {
    VQ_TYPE(Wire, Behaviour)
public:
    Ref<GameObject> target;
    Ref<Behaviour> end;
    std::string listText;
    std::string linkedName;
    // The field's JSON arrives as text. An array is stored and a link to "Stage/Zone" is
    // requested; returning false makes the load warn that the field could not be read. The link
    // callback holds this, so the component must still exist when the path is looked up, and a
    // null object is recorded as "none".
    bool ReadList(std::string_view json, SceneLinks& links) {
        if (json.front() != '[') return false;
        listText = std::string(json);
        links.Link("Stage/Zone", [this](GameObject* go) { linkedName = go ? go->name : "none"; });
        return true;
    }
    static void Register(TypeInfo& type) {
        type.Field("target", &Wire::target).Field("end", &Wire::end).JsonField("list", &Wire::ReadList);
    }
};
VQ_DEFINE_TYPE(Wire)

constexpr const char* kStage = R"({"objects": [
  {"name": "Stage", "children": [{"name": "Zone", "children": [{"name": "Counter",
     "components": [{"type": "Door"}]}]}]}
]})";

// Paths are given here as plain strings and lead into the scene of kStage. The second Wire is
// wrong twice: its target does not exist, and its list is an object where ReadList accepts only an
// array.
constexpr const char* kWiring = R"({"objects": [
  {"name": "Wiring", "components": [
    {"type": "Wire", "fields": {"target": "Stage/Zone/Counter", "end": "Stage/Zone/Counter",
                                "list": [{"eventType": 1}]}},
    {"type": "Wire", "fields": {"target": "Stage/Nowhere", "list": {"not": "a list"}}}]}
]})";

} // namespace

TEST_F(SceneFileTest, ObjectPathsResolveAcrossLoadedScenesOnceBuilt) {
    SceneManager::RegisterScene("STAGE_FILE", [](Scene&) { SceneFile::Build(kStage, "STAGE_FILE"); });
    SceneManager::RegisterScene("WIRING_FILE", [](Scene&) { SceneFile::Build(kWiring, "WIRING_FILE"); });
    SceneManager::LoadScene("STAGE_FILE");
    LogCapture log;
    // Additive keeps STAGE_FILE loaded next to the new scene. The wiring paths lead into that
    // first scene, so it has to be loaded before and must stay.
    SceneManager::LoadScene("WIRING_FILE", LoadSceneMode::Additive);
    auto wires = GameObject::Find("Wiring")->GetComponents<Wire>();
    ASSERT_EQ(wires.size(), 2u);
    GameObject* counter = GameObject::Find("Counter");
    EXPECT_EQ(wires[0]->target.get(), counter);
    EXPECT_EQ(wires[0]->end.get(), counter->GetComponent<Door>()) << "a component field takes the object's component";
    // ReadList gets the value written out again in compact form: the space after the colon in
    // kWiring is gone.
    EXPECT_EQ(wires[0]->listText, R"([{"eventType":1}])");
    EXPECT_EQ(wires[0]->linkedName, "Zone");
    EXPECT_EQ(wires[1]->target.get(), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Warning, "no object at 'Stage/Nowhere'"));
    EXPECT_TRUE(log.Contains(LogType::Warning, "Wire.list could not be read"));
}

TEST(TypeRegistryNames, QualifiedNamesAndExactOverloads) {
    const TypeInfo* wire = TypeRegistry::Instance().Find("Wire");
    ASSERT_NE(wire, nullptr);
    // A qualified name must lead back to the very same TypeInfo, so pointers are compared.
    EXPECT_EQ(TypeRegistry::Instance().Find(wire->qualifiedName()), wire);
    EXPECT_EQ(TypeRegistry::Instance().Find("engine.Transform"), &Transform::StaticType());
    EXPECT_TRUE(Transform::StaticType().IsA("engine.Component"));
    auto* go = GameObject::Create("Go");
    EXPECT_NE(go->GetComponent("engine.Transform"), nullptr);
    // This test runs without the WorldTest fixture and removes its object itself.
    Object::DestroyImmediate(go);
}

namespace twin_a {
// Shares its short name with the class in twin_b; only the namespace tells the two apart.
class Twin : public Component {
    VQ_TYPE(Twin, Component)
};
// Registered on first use, so the test sees the clash.
TypeInfo& Twin::StaticType() {
    // A function-local static runs Define once, on the first call. Later calls return the same
    // TypeInfo and would not log the clash again.
    static TypeInfo& type = TypeRegistry::Instance().Define<Twin>("Twin");
    return type;
}
} // namespace twin_a
namespace twin_b {
class Twin : public Component {
    VQ_TYPE(Twin, Component)
};
TypeInfo& Twin::StaticType() {
    static TypeInfo& type = TypeRegistry::Instance().Define<Twin>("Twin");
    return type;
}
} // namespace twin_b

TEST(TypeRegistryNames, AShortNameTwoTypesShareIsRefused) {
    // Has to come before both StaticType calls, because the second of them registers the clashing
    // name and logs the error.
    LogCapture log;
    const TypeInfo& a = twin_a::Twin::StaticType();
    const TypeInfo& b = twin_b::Twin::StaticType();
    EXPECT_EQ(a.qualifiedName(), "twin_a.Twin");
    EXPECT_TRUE(log.Contains(LogType::Error, "Type name Twin is shared by twin_a.Twin and twin_b.Twin"));
    // After the clash the short name finds neither type, so a lookup cannot silently pick the
    // wrong one. IsA follows the same rule, while the qualified names keep working.
    EXPECT_EQ(TypeRegistry::Instance().Find("Twin"), nullptr);
    EXPECT_EQ(TypeRegistry::Instance().Find("twin_b.Twin"), &b);
    EXPECT_FALSE(b.IsA("Twin"));
    EXPECT_TRUE(b.IsA("twin_b.Twin"));
}
