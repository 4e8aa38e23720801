/*
 * Checks that a method can be called on a game object's components by its name, and that types and
 * fields can be found by name. The component types here hand their methods to a TypeInfo in
 * Register and keep a trace of each call in public fields. A test sends a name, with or without an
 * argument, and reads the trace back from the component. Failed sends show up as a false result or
 * as a log entry, so a LogCapture has to exist before the call it observes. The last tests turn to
 * components that depend on each other and to Event listeners.
 */
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/TypeRegistry.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// Receiver with one method for each kind of argument: none, int, float, string and object. Each
// method leaves its mark in a field of its own, so a test can tell which call arrived and with
// what value.
class Seat : public Behaviour {
    VQ_TYPE(Seat, Behaviour)
public:
    int seatIndex = 0;
    int teleports = 0;
    float lastFloat = 0;
    std::string lastText;
    Ref<GameObject> lastObject;
    void TeleportToSeat() { ++teleports; }
    void SetIndex(int i) { seatIndex = i; }
    void SetSpeed(float f) { lastFloat = f; }
    void SetLabel(const std::string& s) { lastText = s; }
    // The test sends a Ref<Object>, so delivery has to turn the general handle into the GameObject
    // pointer declared here.
    void OnGrabbing(GameObject* go) { lastObject = go; }
    std::string Describe() const {
        ++described;
        return "seat";
    }
    void Peek(int) const { ++described; }
    // Mutable because the const methods Describe and Peek count their calls in it.
    mutable int described = 0;
    static void Register(TypeInfo& type) {
        type.Method("Describe", &Seat::Describe).Method("Peek", &Seat::Peek);
        type.Method("TeleportToSeat", &Seat::TeleportToSeat)
            .Method("SetIndex", &Seat::SetIndex)
            .Method("SetSpeed", &Seat::SetSpeed)
            .Method("SetLabel", &Seat::SetLabel)
            .Method("OnGrabbing", &Seat::OnGrabbing)
            .Field("seatIndex", &Seat::seatIndex);
    }
};
VQ_DEFINE_TYPE(Seat)

// Inherits the methods of Seat; registers one of its own.
class Podium : public Seat {
    VQ_TYPE(Podium, Seat)
public:
    int podium = 0;
    void TeleportToPodium() { ++podium; }
    // Leaves out the methods of Seat: they are found through the base type named in VQ_TYPE.
    static void Register(TypeInfo& type) { type.Method("TeleportToPodium", &Podium::TeleportToPodium); }
};
VQ_DEFINE_TYPE(Podium)

using MessageTest = vqtest::WorldTest;

TEST_F(MessageTest, DeliversToEveryComponentWithTheMethod) {
    auto* go = GameObject::Create("chair");
    auto* a = go->AddComponent<Seat>();
    auto* b = go->AddComponent<Podium>();
    EXPECT_TRUE(go->SendMessage("TeleportToSeat"));
    EXPECT_EQ(a->teleports, 1);
    EXPECT_EQ(b->teleports, 1) << "inherited methods are reachable";
    // The string that Describe returns is dropped by the send. One call of Describe and one of
    // Peek bring the counter to 2.
    go->SendMessage("Describe");
    go->SendMessage("Peek", 1);
    EXPECT_EQ(a->described, 2) << "const methods are reachable too";
    // Seat has no such method, yet one receiver among the components is enough for a true result.
    EXPECT_TRUE(go->SendMessage("TeleportToPodium", SendMessageOptions::DontRequireReceiver));
    EXPECT_EQ(b->podium, 1);
}

TEST_F(MessageTest, ArgumentsOfEachKind) {
    auto* go = GameObject::Create("chair");
    auto* seat = go->AddComponent<Seat>();
    auto* other = GameObject::Create("hand");
    go->SendMessage("SetIndex", 4);
    go->SendMessage("SetSpeed", 2.5f);
    go->SendMessage("SetSpeed", 3); // an int fits a float parameter
    go->SendMessage("SetLabel", std::string("A1"));
    go->SendMessage("OnGrabbing", Ref<Object>(other));
    EXPECT_EQ(seat->seatIndex, 4);
    // The second send overwrote 2.5 with the int 3, so reading 3.0 proves that the int was
    // converted and delivered.
    EXPECT_FLOAT_EQ(seat->lastFloat, 3.0f);
    EXPECT_EQ(seat->lastText, "A1");
    EXPECT_EQ(seat->lastObject, Ref<GameObject>(other));
    LogCapture log;
    // Text is not converted to an int: the method is not run, the index keeps its 4, and the error
    // names both method and class.
    go->SendMessage("SetIndex", std::string("four"));
    EXPECT_EQ(seat->seatIndex, 4);
    EXPECT_TRUE(log.Contains(LogType::Error, "Failed to call function SetIndex of class Seat"));
}

TEST_F(MessageTest, ReceiverRequiredOrNot) {
    auto* go = GameObject::Create("plain");
    {
        LogCapture log;
        // The empty braces stand for "no argument" and let the options follow as the third
        // parameter.
        EXPECT_FALSE(go->SendMessage("TeleportToSeat", {}, SendMessageOptions::DontRequireReceiver));
        EXPECT_TRUE(log.entries().empty());
    }
    {
        // A fresh capture in its own scope keeps the entries of the two cases apart.
        LogCapture log;
        EXPECT_FALSE(go->SendMessage("TeleportToSeat"));
        EXPECT_TRUE(log.Contains(LogType::Error, "SendMessage TeleportToSeat has no receiver!"));
    }
    go->AddComponent<Seat>();
    // The object has a Seat by now, so the false result below can come from its inactive state
    // alone.
    go->SetActive(false);
    EXPECT_FALSE(go->SendMessage("TeleportToSeat", {}, SendMessageOptions::DontRequireReceiver))
        << "inactive objects receive nothing";
}

TEST_F(MessageTest, BroadcastReachesActiveDescendants) {
    auto* root = GameObject::Create("slider");
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(root->transform());
    auto* sa = a->AddComponent<Seat>();
    auto* sb = b->AddComponent<Seat>();
    b->SetActive(false);
    root->BroadcastMessage("TeleportToSeat", {}, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(sa->teleports, 1);
    EXPECT_EQ(sb->teleports, 0);
    // The way up starts at the object itself: the Seat on a takes the 2, and root has none to
    // offer.
    a->SendMessageUpwards("SetIndex", 2, SendMessageOptions::DontRequireReceiver);
    EXPECT_EQ(sa->seatIndex, 2);
}

TEST_F(MessageTest, RegistryFindsOnlyRegisteredNames) {
    auto& registry = TypeRegistry::Instance();
    const TypeInfo* podium = registry.Find("Podium");
    ASSERT_NE(podium, nullptr);
    EXPECT_TRUE(podium->IsA("Seat"));
    EXPECT_TRUE(podium->IsA("Behaviour"));
    EXPECT_FALSE(podium->IsA("Transform"));
    EXPECT_NE(podium->FindMethod("TeleportToSeat"), nullptr);
    // Object has a Destroy function in C++, but a name that no Register call listed stays unknown
    // here.
    EXPECT_EQ(podium->FindMethod("Destroy"), nullptr);
    EXPECT_EQ(registry.Find("NoSuchType"), nullptr);

    auto* go = GameObject::Create("byname");
    Component* added = go->AddComponent("Podium");
    ASSERT_NE(added, nullptr);
    // Asking for the base type by name finds the derived component.
    EXPECT_EQ(go->GetComponent("Seat"), added);
    EXPECT_EQ(go->GetComponent<Podium>(), added);
    const FieldInfo* field = podium->FindField("seatIndex");
    ASSERT_NE(field, nullptr);
    // The field was registered by Seat but is written through a plain Component reference to a
    // Podium. A value of the wrong type is refused with false, as the string below shows.
    EXPECT_TRUE(field->set(*added, Value(9)));
    EXPECT_EQ(std::get<int>(field->get(*added)), 9);
    EXPECT_FALSE(field->set(*added, Value(std::string("x"))));

    LogCapture log;
    EXPECT_EQ(go->AddComponent("NoSuchType"), nullptr);
    EXPECT_TRUE(log.Contains(LogType::Error, "no component type named 'NoSuchType'"));
}

// Needs a Seat beside it: adding a Joint adds the Seat too, and the Seat cannot be removed while
// the Joint is there.
class Joint : public Behaviour {
    VQ_TYPE(Joint, Behaviour)
public:
    static void Register(TypeInfo& type) { type.Requires<Seat>(); }
};
VQ_DEFINE_TYPE(Joint)

TEST_F(MessageTest, RequiredComponentsAreAddedAndKept) {
    auto* go = GameObject::Create("jointed");
    go->AddComponent<Joint>();
    auto* seat = go->GetComponent<Seat>();
    ASSERT_NE(seat, nullptr) << "the required component comes with it";
    std::string blocker;
    EXPECT_FALSE(go->CanRemoveComponent(seat, &blocker)) << "asking refuses without a log";
    EXPECT_EQ(blocker, "Joint");
    EXPECT_TRUE(go->CanRemoveComponent(go->GetComponent<Joint>()));
    EXPECT_FALSE(go->CanRemoveComponent(go->transform()));
    LogCapture log;
    // The removal is refused, so the pointer stays valid and can be used again below. Once the
    // Joint is gone, the same call succeeds.
    Object::DestroyImmediate(seat);
    EXPECT_EQ(go->GetComponent<Seat>(), seat);
    EXPECT_TRUE(log.Contains(LogType::Error, "Can't remove Seat because Joint depends on it"));
    Object::DestroyImmediate(go->GetComponent<Joint>());
    Object::DestroyImmediate(seat);
    EXPECT_EQ(go->GetComponent<Seat>(), nullptr);
}

} // namespace

#include "engine/core/Event.h"

namespace {

TEST_F(MessageTest, EventsCallListenersInOrderAndLetThemGo) {
    engine::Event<int> onNeckHeight;
    std::vector<int> calls;
    int first = onNeckHeight.AddListener([&](int v) { calls.push_back(v); });
    onNeckHeight.AddListener([&](int v) { calls.push_back(v * 10); });
    onNeckHeight.Invoke(2);
    onNeckHeight.RemoveListener(first);
    onNeckHeight.Invoke(3);
    // The first Invoke gives 2 and then 20, in the order the listeners were added. With the first
    // listener removed by its id, the second Invoke gives just 30.
    EXPECT_EQ(calls, (std::vector<int>{2, 20, 30}));
    EXPECT_EQ(engine::GameObject::Create("Rig")->ToString(), "Rig (GameObject)");
}

} // namespace
