/*
 * Builds the world a planning test runs in and keeps pointers to the objects that tests drive.
 * Commands enter as messages to the object carrying CommLineIn, or as a whole list handed to the
 * Commander, and tests look up the resulting objects through the Jobsite. The HTTP variant
 * generates its images and bundle in memory; its server starts before the scenes are built and
 * stops only after the world is reset.
 */
#include "planning/support/PlanningFixture.h"

#include "core/commands/LoadFileCommand.h"
#include "engine/assets/AssetBundle.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace vqtest {

void PlanningTest::SetUp() {
    WorldTest::SetUp();
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    MainScene::BuildManagers(scene);
    PlanningScene::Build(scene);
    Frame();
    entry = engine::FindObjectOfType<CommLineIn>();
    commander = Commander::Instance();
    jobsite = Jobsite::Instance();
    loader = AssetLoader::Instance();
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(commander, nullptr);
    ASSERT_NE(jobsite, nullptr);
}

void PlanningTest::Send(const std::string& keyword, const std::string& json) {
    // ASSERT leaves only this function, so a refused keyword fails the test while the test body
    // runs on.
    ASSERT_TRUE(entry->gameObject()->SendMessage(keyword, engine::Value(json))) << keyword;
}

void PlanningTest::RunList(const std::string& list) {
    auto param = std::make_shared<LoadFileParameter>();
    LoadFileParameter::StaticRecordClass().StampClassType(*param);
    param->fileContent = list;
    commander->ExecuteCommand(std::make_shared<LoadFileCommand>(param));
}

std::string PlanningTest::BoxJson(int id, const std::string& extra) {
    return "{\"ID\":" + std::to_string(id) + ",\"Type\":\"Box\",\"Parent\":\"Jobsite\"" + extra + "}";
}

namespace {
// Encodes a 4 by 4 red image. With alpha, the column x = 0 gets 0.5, so 4 of the 16 pixels are
// half transparent; a failed encoding gives an empty string.
std::string Png(bool withAlpha) {
    engine::Texture2D texture(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) texture.SetPixel(x, y, engine::Color(1, 0, 0, withAlpha && x == 0 ? 0.5f : 1));
    texture.Apply();
    auto png = texture.EncodeToPNG();
    return png ? std::string(png->begin(), png->end()) : std::string();
}

std::string Bundle() {
    engine::GameObject* root = engine::GameObject::Create("Truck");
    engine::GameObject* body = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    body->name = "Body";
    body->transform()->SetParent(root->transform(), false);
    auto bytes = engine::WriteBundle(*root);
    engine::Object::DestroyImmediate(root);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}
} // namespace

void PlanningHttpTest::SetUp() {
    // The payloads are complete before the server thread starts, so the handler reads them without
    // a lock.
    opaquePng = Png(false);
    alphaPng = Png(true);
    bundle = Bundle();
    // Branch order counts: a path with both "alpha" and ".png" would also match the plain image
    // branch after it.
    server.http().Get(R"(/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
        if (req.path.find("_android.engine3D") != std::string::npos && req.path.find("missing") == std::string::npos)
            res.set_content(bundle, "application/octet-stream");
        else if (req.path.find("alpha") != std::string::npos && req.path.find(".png") != std::string::npos)
            res.set_content(alphaPng, "image/png");
        else if (req.path.find(".png") != std::string::npos && req.path.find("missing") == std::string::npos)
            res.set_content(opaquePng, "image/png");
        else
            res.status = 404;
    });
    ASSERT_TRUE(server.Start());
    PlanningTest::SetUp();
}

void PlanningHttpTest::TearDown() {
    engine::World::Reset();
    server.Stop();
}

// The condition is tested before the first frame, so one that already holds runs none. The limit
// is wall time, while each pass moves game time on by 0.02 s.
bool PlanningHttpTest::FramesUntil(const std::function<bool()>& condition) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

} // namespace vqtest
