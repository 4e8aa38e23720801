// Lists of texts set from scene files (method names a widget sends, for one).
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/io/SceneFile.h"
#include "support/WorldTest.h"

using namespace engine;

namespace {

// Starts with one entry so that a refused value, which leaves "Kept", can be told from an empty
// array, which clears the list.
class Sender : public Behaviour {
    VQ_TYPE(Sender, Behaviour)
public:
    std::vector<std::string> names{"Kept"};
    static void Register(TypeInfo& type) { type.TextList("names", &Sender::names); }
};
VQ_DEFINE_TYPE(Sender)

using SceneFileTextListTest = vqtest::WorldTest;

TEST_F(SceneFileTextListTest, AnArrayOfTextsSetsTheWholeListAndAnythingElseIsRefused) {
    struct Case {
        const char* value;
        std::vector<std::string> expected;
        bool refused;
    };
    // Order and duplicates are kept. One wrong element refuses the whole array: ["Open", 3] leaves
    // "Kept" and does not take over "Open".
    for (const Case& c : {Case{R"(["Open", "Close", "Open"])", {"Open", "Close", "Open"}, false},
                          {"[]", {}, false},
                          {R"(["Open", 3])", {"Kept"}, true},
                          {R"("Open")", {"Kept"}, true},
                          {R"({"a": "Open"})", {"Kept"}, true}}) {
        LogCapture log;
        const std::string text = std::string(R"({"objects": [{"name": "Button", "components": [{"type": "Sender", )") +
                                 R"("fields": {"names": )" + c.value + "}}]}]}";
        GameObject* made = SceneFile::BuildTemplate(text, "Button");
        // A refused field does not fail the build; the template is still made and only the list
        // keeps its default.
        ASSERT_NE(made, nullptr) << c.value;
        EXPECT_EQ(made->GetComponent<Sender>()->names, c.expected) << c.value;
        // Compared in both directions, so an accepted list must also stay free of the message.
        EXPECT_EQ(log.Contains("'Button': Sender.names takes a list of texts"), c.refused) << c.value;
        // Copies of the template carry the list.
        GameObject* copy = Object::Instantiate(made);
        EXPECT_EQ(copy->GetComponent<Sender>()->names, c.expected);
    }
    // The registered list can also be read and replaced through its TextListInfo, on an instance
    // that no scene file built.
    const TextListInfo* info = Sender::StaticType().FindTextList("names");
    ASSERT_NE(info, nullptr);
    Sender probe;
    info->set(probe, {"A"});
    EXPECT_EQ(info->get(probe), std::vector<std::string>{"A"});
}

} // namespace
