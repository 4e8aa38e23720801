#include "engine/io/SceneFile.h"

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

class Door : public Behaviour {
    VQ_TYPE(Door, Behaviour)
public:
    std::string room;
    int number = 0;
    float width = 1;
    bool open = false;
    Vector3 offset;
    Color tint;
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
    SceneManager::RegisterScene("LOBBY_FILE", [](Scene&) { SceneFile::Build(kLobby, "LOBBY_FILE"); });
    SceneManager::LoadScene("LOBBY_FILE");
    auto* spawn = GameObject::Find("EntranceSpawn");
    ASSERT_NE(spawn, nullptr);
    EXPECT_EQ(spawn->scene()->name(), "LOBBY_FILE");
    EXPECT_EQ(spawn->transform()->position(), Vector3(1, 2, 3));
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
    EXPECT_EQ(door->transform()->lossyScale(), Vector3(2, 2, 2));
    EXPECT_EQ(GameObject::Find("Hidden"), nullptr);
    EXPECT_FALSE(doors->transform()->Find("Hidden")->gameObject()->activeSelf());
}

TEST_F(SceneFileTest, WhatDoesNotFitIsLoggedAndLeftOut) {
    LogCapture log;
    EXPECT_FALSE(SceneFile::Build("[1, 2]", "Bad"));
    EXPECT_FALSE(SceneFile::Build("{not json", "Bad"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene Bad is not a scene description"));
    log.Clear();
    std::string deep =
        R"({"objects": [{"name": "Deep", "tag": )" + std::string(100000, '[') + std::string(100000, ']') + "}]}";
    EXPECT_FALSE(SceneFile::Build(deep, "Deep"));
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene Deep is not a scene description: JSON nested deeper than 256"));
    EXPECT_EQ(GameObject::Find("Deep"), nullptr);
    log.Clear();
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
    auto dir = std::filesystem::temp_directory_path() / ("vq-scenes-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "PRACTICE_ROOM.scene.json") << R"({"objects": [{"name": "EntranceSpawn"}]})";
    std::ofstream(dir / "notes.txt") << "not a scene";
    EXPECT_EQ(SceneFile::RegisterFolder(dir), 1);
    SceneManager::LoadScene("PRACTICE_ROOM");
    EXPECT_NE(GameObject::Find("EntranceSpawn"), nullptr);
    SceneFile::Register("GONE", dir / "missing.scene.json");
    LogCapture log;
    SceneManager::LoadScene("GONE");
    EXPECT_TRUE(log.Contains(LogType::Error, "Scene GONE could not be read"));
    std::filesystem::remove_all(dir);
}

} // namespace
