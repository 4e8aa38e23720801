// links: planning
// A generated plan of 10,000 objects (boxes, a tenth of them with corner
// offsets; 100 completed groups of 20 boxes; models from one cached bundle) run
// as one command list through the commander, from its text to the end of the
// frame in which every object is registered. Reports milliseconds per load and
// the heap bytes each object keeps.
//
// The mixed plan holds every kind (boxes, cylinders, lying cylinders, spheres,
// text, ground slabs, groups, models) and 20 cranes with four levels, a crane
// model and loads each: 10,000 objects, loaded as a command list and as a
// stored scene (bundles cached), each to the end of the frame in which the
// last object is registered.
//
// The stored-scene round trip saves a plan of boxes to a scene server on
// loopback and loads it back from it (post, reply, decode, read, rebuild),
// 10,000 boxes beside 100,000; it reports the stored text's length and the
// heap's peak during the trip above its start (the in-process server's copies
// of the scene included).
#include <atomic>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <malloc.h>
#include <mutex>
#include <new>
#include <string>
#include <thread>

#include "core/AssetLoader.h"
#include "core/MainScene.h"
#include "core/commands/Commander.h"
#include "core/commands/LoadFileCommand.h"
#include "core/web/SceneSerializer.h"
#include "engine/assets/AssetBundle.h"
#include "engine/core/Application.h"
#include "engine/core/ObjectStorage.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/io/HttpRequest.h"
#include "engine/render/Primitives.h"
#include "planning/PlanningScene.h"
#include "planning/jobsite/Jobsite.h"
#include "tests/support/LocalHttpServer.h"

// The replacement pair below is matched; GCC cannot see that through inlining.
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"

namespace {
// Both counters hold the usable size that malloc reports for a block, not the size asked for,
// because operator delete can find no other figure. Adding and subtracting the same figure brings
// liveBytes back to where it was once a block is freed.
std::atomic<long long> liveBytes{0};
std::atomic<long long> peakBytes{0};
} // namespace

void* operator new(std::size_t size) {
    // malloc may answer a request for 0 bytes with null, which the next line would take for
    // exhausted memory, so at least 1 byte is requested.
    void* p = std::malloc(size ? size : 1);
    if (!p) throw std::bad_alloc();
    // The compound assignment on the atomic yields the total just after this addition, so two
    // threads allocating at once each compare their own total with the peak.
    const long long live = liveBytes += static_cast<long long>(malloc_usable_size(p));
    // Raises the peak without a lock. A failed exchange reloads peak with the current value, so
    // the loop ends once this total is stored or another thread has stored one at least as high.
    // With a peak of 500 and a live total of 620, the first successful exchange writes 620.
    for (long long peak = peakBytes.load(); live > peak && !peakBytes.compare_exchange_weak(peak, live);) {
    }
    return p;
}
void operator delete(void* p) noexcept {
    if (!p) return;
    liveBytes -= static_cast<long long>(malloc_usable_size(p));
    std::free(p);
}
// The size passed in is not needed: the unsized form asks malloc for the same figure that was
// added on allocation.
void operator delete(void* p, std::size_t) noexcept { operator delete(p); }

namespace {

// Heap kept, with the object slots in use counted in place of their blocks:
// slots freed by an earlier load are taken again without a heap allocation.
long long KeptBytes() {
    const engine::detail::ObjectStorage::Usage slots = engine::detail::ObjectStorage::InUse();
    // Without this swap, a load that refills slots of existing blocks would seem to cost nothing
    // for them, and one that opens a new block would be charged for its empty slots too.
    return liveBytes.load() - static_cast<long long>(slots.blockBytes) + static_cast<long long>(slots.slotBytes);
}

// The plan's 10,000 IDs divide into 100 groups, 2,000 boxes inside them, 500 models and 7,400
// loose boxes that fill up the rest.
constexpr int kObjects = 10000;
constexpr int kGroups = 100;
constexpr int kPerGroup = 20;
constexpr int kModels = 500;

// The measured parts, apart so that a profiler can collect them alone
// (valgrind --tool=callgrind --toggle-collect='*Measured*').
[[gnu::noinline]] void MeasuredCommandList(std::shared_ptr<LoadFileParameter> param) {
    Commander::Instance()->ExecuteCommand(std::make_shared<LoadFileCommand>(std::move(param)));
    // ExecuteCommand alone is not the end of a load: the callers check the registered count after
    // this frame, so the frame belongs to the measured time.
    engine::Application::RunFrame(0.02f);
}

[[gnu::noinline]] void MeasuredStoredScene(const std::string& stored) {
    SceneSerializer::Instance()->DoDeserialization(stored);
    engine::Application::RunFrame(0.02f);
}

// Builds a root with one cube below it, writes the pair as a bundle and destroys them at once, so
// that they do not stay in the world. The result is an empty string if WriteBundle yields nothing.
std::string BundleBytes() {
    engine::GameObject* root = engine::GameObject::Create("Generator");
    engine::GameObject* body = engine::CreatePrimitive(engine::PrimitiveType::Cube);
    body->transform()->SetParent(root->transform(), false);
    auto bytes = engine::WriteBundle(*root);
    engine::Object::DestroyImmediate(root);
    return bytes ? std::string(bytes->begin(), bytes->end()) : std::string();
}

// A box 3 x 2.5 x 2 ft at grid cell (x, z) of 4 ft; cells do not overlap.
std::string Box(int id, const std::string& parent, int i, int x, int z) {
    // The cell is scaled by 4 here, so cell (2, 3) becomes X 8, Z 12. The caller passes i apart
    // from the ID: it picks the colour and the boxes with offsets.
    std::string line = "AddObject: {\"ID\":" + std::to_string(id) + ",\"Type\":\"Box\",\"Parent\":\"" + parent +
                       "\",\"X\":" + std::to_string(x * 4) + ",\"Z\":" + std::to_string(z * 4) +
                       ",\"Length\":3,\"Width\":2,\"Depth\":2.5,\"strColor\":\"#" + (i % 2 ? "FF8800" : "3366CC") +
                       "\"";
    // Boxes 0, 10, 20 and so on get offsets. These numbers are even, so the offset boxes all have
    // the colour 3366CC.
    if (i % 10 == 0)
        line += ",\"TopOffset\":{\"X\":0,\"Y\":0.5,\"Z\":0},\"FrontRightOffset\":{\"X\":0.25,\"Y\":0,\"Z\":0}";
    return line + "} \n";
}

std::string Plan(const std::string& modelUrl) {
    std::string list;
    // id runs through every kind of object, while box counts boxes alone, so the share with corner
    // offsets stays at a tenth whatever lies between them.
    int id = 1, box = 0;
    for (int g = 0; g < kGroups; ++g) {
        // The group takes its ID and its line before its boxes, which name that ID as their
        // parent. Group 23 is placed at X -24 - 3 * 24 = -96 and Z 2 * 24 = 48.
        const int group = id++;
        // Groups of 5 x 4 boxes, 24 ft apart, on a 10 x 10 grid beside the loose boxes.
        list +=
            "AddObject: {\"ID\":" + std::to_string(group) +
            ",\"Type\":\"Complex\",\"Parent\":\"Jobsite\",\"Rotation\":90,\"X\":" + std::to_string(-24 - g % 10 * 24) +
            ",\"Z\":" + std::to_string(g / 10 * 24) + "} \n";
        // Cells are five to a row within the group: box 13 goes to cell (3, 2), which is X 12, Z 8
        // in the line.
        for (int c = 0; c < kPerGroup; ++c) list += Box(id++, std::to_string(group), box++, c % 5, c / 5);
        // The completing line follows the last box of the group, so the group is complete only
        // when all 20 are in the list.
        list += "CompleteComplexObject: {\"ID\":" + std::to_string(group) + "} \n";
    }
    // Rows of 50 models, 8 ft apart, run towards negative Z, away from the loose boxes that start
    // at Z 0. Model 123 is placed at X 23 * 8 = 184 and Z -8 - 2 * 8 = -24.
    for (int m = 0; m < kModels; ++m)
        list += "AddObject: {\"ID\":" + std::to_string(id++) +
                ",\"Type\":\"Custom\",\"Parent\":\"Jobsite\",\"URL\":\"" + modelUrl +
                "\",\"Length\":6,\"DefaultL\":3,\"X\":" + std::to_string(m % 50 * 8) +
                ",\"Z\":" + std::to_string(-8 - m / 50 * 8) + "} \n";
    // Groups and models have used IDs 1 to 2,600, so this loop writes 2,601 to 10,000. The bound
    // is on id, so changing the group or model constants changes the number of loose boxes and not
    // the total, as long as those kinds leave room.
    for (int cell = 0; id <= kObjects; ++cell) list += Box(id++, "Jobsite", box++, cell % 100, cell / 100);
    return list;
}

void BM_PlanLoad(benchmark::State& state) {
    vqtest::LocalHttpServer server;
    const std::string bundle = BundleBytes();
    // The pattern matches any path, so the file name in the URL serves only as the key under which
    // the loader keeps the bundle.
    server.http().Get(R"(/(.*))", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(bundle, "application/octet-stream");
    });
    if (!server.Start()) {
        state.SkipWithError("no local server");
        return;
    }
    const std::string url = server.Url("/models/generator.engine3d");
    const std::string plan = Plan(url);
    PlanningScene::Install();
    double bytesPerObject = 0;
    for (auto _ : state) {
        // The world is rebuilt for every iteration with the clock stopped; otherwise the objects
        // of the previous load would still be registered and the count below would not match.
        state.PauseTiming();
        engine::World::Reset();
        engine::Scene& scene = *engine::SceneManager::GetActiveScene();
        MainScene::BuildManagers(scene);
        PlanningScene::Build(scene);
        engine::Application::RunFrame(0.02f);
        // The bundle is cached before the load.
        AssetLoader::Instance()->GetObject(url, 0);
        // Each turn runs a frame and then sleeps for at least 1 ms, so the wait is bounded by
        // 5,000 turns, or five seconds and more.
        for (int i = 0; i < 5000 && !AssetLoader::Instance()->AlreadyLoaded(url); ++i) {
            engine::Application::RunFrame(0.02f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        auto param = std::make_shared<LoadFileParameter>();
        LoadFileParameter::StaticRecordClass().StampClassType(*param);
        param->fileContent = plan;
        // Taken after the parameter holds its copy of the plan text, so that copy does not count
        // as growth caused by the load.
        const long long before = KeptBytes();
        state.ResumeTiming();

        MeasuredCommandList(std::move(param));

        state.PauseTiming();
        // The extra one is the jobsite root. A different count marks the benchmark as failed, so a
        // partial load is not reported as a fast one.
        if (Jobsite::Instance()->RegisteredCount() != kObjects + 1)
            state.SkipWithError(("registered " + std::to_string(Jobsite::Instance()->RegisteredCount())).c_str());
        // Overwritten on each pass: the counter reports the last iteration, not a mean. It is the
        // whole growth of the heap shared out over the objects, the scene's own bookkeeping
        // included.
        bytesPerObject = static_cast<double>(KeptBytes() - before) / kObjects;
        state.ResumeTiming();
    }
    state.counters["heap_bytes_per_object"] = bytesPerObject;
    engine::World::Reset();
}
BENCHMARK(BM_PlanLoad)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the mixed plan ----

constexpr int kCranes = 20;
// The levels written in Mixed are L1, L4, L9 and L16. This number enters the expected registered
// count, so it must change together with those lines.
constexpr int kLevelsPerCrane = 4;

// The command text together with the count that a complete load of it must reach, so that both
// benchmarks of the mixed plan check against the same number.
struct MixedPlan {
    std::string list;
    size_t registered = 0; // objects, crane roots and levels, and the jobsite root
};

MixedPlan Mixed(const std::string& modelUrl) {
    MixedPlan plan;
    int id = 1, objects = 0, cell = 0;
    // Places cell c on a grid of 100 columns, 6 ft apart: cell 250 gives X 50 * 6 = 300 and Z 2 *
    // 6 = 12.
    auto at = [&](int c) { return ",\"X\":" + std::to_string(c % 100 * 6) + ",\"Z\":" + std::to_string(c / 100 * 6); };
    // Writes one AddObject line and counts it towards kObjects. Crane and level lines bypass it,
    // since they carry text IDs and are added to the expected count separately.
    auto add = [&](const std::string& type, const std::string& parent, const std::string& keys) {
        plan.list += "AddObject: {\"ID\":" + std::to_string(id++) + ",\"Type\":\"" + type + "\",\"Parent\":\"" +
                     parent + "\"" + keys + "} \n";
        ++objects;
        // id has already moved on to the next object, so the one just written is id - 1.
        return id - 1;
    };
    // The levels form a chain, crane to L1 to L4 to L9 to L16, and each line comes after that of
    // its parent. Crane 3 has its L1 at X -40 - 3 * 40 = -160 and its L4 turned by 45 degrees.
    for (int k = 1; k <= kCranes; ++k) {
        const std::string crane = "C" + std::to_string(k);
        plan.list += "AddCrane: {\"ID\":\"" + crane + "\"} \n";
        plan.list += "AddCraneLevel: {\"ID\":\"" + crane + "_L1\",\"Parent\":\"" + crane +
                     "\",\"Level\":1,\"X\":" + std::to_string(-40 - k * 40) + "} \n";
        plan.list += "AddCraneLevel: {\"ID\":\"" + crane + "_L4\",\"Parent\":\"" + crane +
                     "_L1\",\"Level\":4,\"Y\":40,\"RotationY\":" + std::to_string(k * 15) + "} \n";
        plan.list +=
            "AddCraneLevel: {\"ID\":\"" + crane + "_L9\",\"Parent\":\"" + crane + "_L4\",\"Level\":9,\"X\":30} \n";
        plan.list +=
            "AddCraneLevel: {\"ID\":\"" + crane + "_L16\",\"Parent\":\"" + crane + "_L9\",\"Level\":16,\"Y\":-20} \n";
        // One crane model and three boxes hang on the levels of each crane, which makes 80 counted
        // objects for the 20 cranes.
        add("Crane", crane + "_L1", ",\"CraneType\":\"M\",\"URL\":\"" + modelUrl + "\",\"IsCrane\":true");
        add("Box", crane + "_L1", ",\"Y\":20,\"Length\":2,\"Width\":2,\"Depth\":40");
        add("Box", crane + "_L9", ",\"X\":15,\"Length\":30,\"Width\":1,\"Depth\":1");
        add("Box", crane + "_L16", ",\"Y\":-1,\"Length\":4,\"Width\":4,\"Depth\":2");
    }
    // Each group counts as 21 objects, itself and 20 members, so the 50 groups make 1,050. Group
    // 37 is placed at X 7 * 30 = 210 and Z -30 - 3 * 30 = -120.
    for (int g = 0; g < 50; ++g) {
        const int group = add("Complex", "Jobsite",
                              ",\"Rotation\":90,\"X\":" + std::to_string(g % 10 * 30) +
                                  ",\"Z\":" + std::to_string(-30 - g / 10 * 30));
        const std::string parent = std::to_string(group);
        // Members 0 to 9 are boxes, 10 to 14 cylinders and 15 to 19 spheres. Member 17 is a sphere
        // at X 2 * 4 = 8 and Z 3 * 4 = 12.
        for (int c = 0; c < 20; ++c) {
            const std::string place = ",\"X\":" + std::to_string(c % 5 * 4) + ",\"Z\":" + std::to_string(c / 5 * 4);
            if (c < 10)
                add("Box", parent, place + ",\"Length\":3,\"Width\":2,\"Depth\":2.5,\"strColor\":\"#3366CC\"");
            else if (c < 15)
                add("Cylinder", parent, place + ",\"Radius\":1,\"Size\":3,\"strColor\":\"#808080\"");
            else
                add("Sphere", parent, place + ",\"Radius\":1,\"strColor\":\"#00FF00\"");
        }
        plan.list += "CompleteComplexObject: {\"ID\":" + parent + "} \n";
    }
    // From here on all kinds draw from the same cell counter, so no two of these objects share a
    // grid cell.
    for (int m = 0; m < 500; ++m)
        add("Custom", "Jobsite", at(cell++) + ",\"URL\":\"" + modelUrl + "\",\"Length\":6,\"DefaultL\":3");
    for (int t = 0; t < 500; ++t)
        add("Text", "Jobsite",
            at(cell++) + ",\"TextToDisplay\":\"Bay " + std::to_string(t) + " &#38; lane\",\"Size\":12");
    for (int n = 0; n < 500; ++n)
        add("Ground", "Jobsite", at(cell++) + ",\"OriginX\":1,\"Rotation\":15,\"Length\":5,\"Width\":5,\"Depth\":0.5");
    for (int n = 0; n < 1000; ++n) add("Cylinder", "Jobsite", at(cell++) + ",\"Radius\":1,\"Size\":4");
    for (int n = 0; n < 1000; ++n)
        add("ZCylinder", "Jobsite", at(cell++) + ",\"Radius\":0.5,\"Size\":4,\"Rotation\":30");
    for (int n = 0; n < 1000; ++n) add("Sphere", "Jobsite", at(cell++) + ",\"Radius\":1.5");
    // Boxes fill the plan up to kObjects. Cranes give 80 objects, groups 1,050 and the loops above
    // 4,500, so 4,370 boxes are added here.
    for (int i = 0; objects < kObjects; ++i)
        add("Box", "Jobsite",
            at(cell++) + ",\"Length\":3,\"Width\":2,\"Depth\":2.5" +
                (i % 10 == 0 ? ",\"TopOffset\":{\"X\":0,\"Y\":0.5,\"Z\":0}" : ""));
    // 10,000 objects, 20 * (1 + 4) = 100 crane roots and levels, and the jobsite root: 10,101 in
    // all.
    plan.registered = static_cast<size_t>(objects) + kCranes * (1 + kLevelsPerCrane) + 1;
    return plan;
}

// A fresh main scene with the planning scene, its bundle cached (none for an empty URL).
void FreshScene(const std::string& url) {
    engine::World::Reset();
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    MainScene::BuildManagers(scene);
    PlanningScene::Build(scene);
    engine::Application::RunFrame(0.02f);
    // Plans made only of boxes refer to no bundle, so there is nothing to fetch and no server is
    // needed for it.
    if (url.empty()) return;
    AssetLoader::Instance()->GetObject(url, 0);
    for (int i = 0; i < 5000 && !AssetLoader::Instance()->AlreadyLoaded(url); ++i) {
        engine::Application::RunFrame(0.02f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// Runs no frame itself. Callers add one before they count or store the objects, and so decide
// whether that frame is timed.
void RunList(const std::string& list) {
    auto param = std::make_shared<LoadFileParameter>();
    LoadFileParameter::StaticRecordClass().StampClassType(*param);
    param->fileContent = list;
    Commander::Instance()->ExecuteCommand(std::make_shared<LoadFileCommand>(std::move(param)));
}

[[gnu::noinline]] void MeasuredMixedList(const std::string& list) {
    RunList(list);
    engine::Application::RunFrame(0.02f);
}

class MixedPlanServer {
public:
    // The bundle is written before the server starts, so the first request already finds its
    // bytes. The handler keeps a pointer to this object, which must therefore stay where it was
    // built.
    MixedPlanServer() : bundle_(BundleBytes()) {
        server_.http().Get(R"(/(.*))", [this](const httplib::Request&, httplib::Response& res) {
            res.set_content(bundle_, "application/octet-stream");
        });
        ok_ = server_.Start();
        url_ = server_.Url("/models/generator.engine3d");
    }
    bool ok() const { return ok_; }
    const std::string& url() const { return url_; }

private:
    vqtest::LocalHttpServer server_;
    std::string bundle_, url_;
    bool ok_ = false;
};

void BM_MixedPlanList(benchmark::State& state) {
    MixedPlanServer server;
    if (!server.ok()) {
        state.SkipWithError("no local server");
        return;
    }
    PlanningScene::Install();
    // The text depends only on the URL, so one plan serves all iterations; what has to be renewed
    // for each is the scene.
    const MixedPlan plan = Mixed(server.url());
    for (auto _ : state) {
        state.PauseTiming();
        FreshScene(server.url());
        state.ResumeTiming();
        MeasuredMixedList(plan.list);
        state.PauseTiming();
        if (Jobsite::Instance()->RegisteredCount() != plan.registered)
            state.SkipWithError(("registered " + std::to_string(Jobsite::Instance()->RegisteredCount())).c_str());
        state.ResumeTiming();
    }
    engine::World::Reset();
}
BENCHMARK(BM_MixedPlanList)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_MixedPlanStoredScene(benchmark::State& state) {
    MixedPlanServer server;
    if (!server.ok()) {
        state.SkipWithError("no local server");
        return;
    }
    PlanningScene::Install();
    const MixedPlan plan = Mixed(server.url());
    FreshScene(server.url());
    // The list is loaded once, untimed, just to obtain the stored text. The frame after it must
    // come before SceneText, since the objects count as registered only at the end of a frame.
    RunList(plan.list);
    engine::Application::RunFrame(0.02f);
    const std::string stored = SceneSerializer::Instance()->SceneText();
    for (auto _ : state) {
        state.PauseTiming();
        FreshScene(server.url());
        state.ResumeTiming();
        MeasuredStoredScene(stored);
        state.PauseTiming();
        // The same count as for the command list, so the stored text has to bring back crane roots
        // and levels as well as the objects.
        if (Jobsite::Instance()->RegisteredCount() != plan.registered)
            state.SkipWithError(("registered " + std::to_string(Jobsite::Instance()->RegisteredCount())).c_str());
        state.ResumeTiming();
    }
    state.counters["stored_bytes"] = static_cast<double>(stored.size());
    engine::World::Reset();
}
BENCHMARK(BM_MixedPlanStoredScene)->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- the stored-scene round trip ----

// A scene server keeping one stored scene (its base64 text) in memory.
class StoredSceneServer {
public:
    StoredSceneServer() {
        // The reader hands the body over in pieces; returning true from the receiver asks for the
        // next one.
        auto body = [](const httplib::ContentReader& reader) {
            std::string text;
            reader([&](const char* data, size_t size) {
                text.append(data, size);
                return true;
            });
            return text;
        };
        server_.http().Post("/quandortest/scenesave.php", [this, body](const httplib::Request&, httplib::Response&,
                                                                       const httplib::ContentReader& reader) {
            std::string form = body(reader);
            // "scenedata=<encoded>&scenename=<name>"
            const size_t start = form.find("scenedata=");
            // The data is percent-encoded, so it holds no bare '&' and the first "&scenename="
            // ends it. In "scenedata=QUI%3D&scenename=plan", start is 0 and end is 16, so the 6
            // characters from position 10 are cut out and decoded to "QUI=".
            const size_t end = form.find("&scenename=");
            if (start == std::string::npos || end == std::string::npos) return;
            // The false keeps '+' as it is. Base64 uses that character, and turning it into a
            // space would spoil the scene.
            std::string scene = httplib::detail::decode_url(form.substr(start + 10, end - start - 10), false);
            // Swapping with an empty string gives the buffer back, which clear() need not do. The
            // encoded form is a further copy of the scene and would otherwise weigh on the heap
            // peak until the handler returns.
            std::string().swap(form);
            std::lock_guard<std::mutex> lock(mutex_);
            scene_ = std::move(scene);
            // Counted under the same lock as the text, so whoever sees the new number also finds
            // the new scene. A form without both fields returns earlier and is not counted.
            ++saves_;
        });
        server_.http().Post("/quandortest/sceneload.php", [this, body](const httplib::Request&, httplib::Response& res,
                                                                       const httplib::ContentReader& reader) {
            // The body is read and dropped: the one stored scene is the answer whatever name is
            // asked for.
            body(reader);
            std::lock_guard<std::mutex> lock(mutex_);
            // Not a text type: the server would compress it first, and that is not what is measured.
            res.set_content(scene_, "application/octet-stream");
        });
        ok_ = server_.Start();
    }
    bool ok() const { return ok_; }
    std::string Url() { return server_.Url("/"); }
    // The handlers run on the server's threads while the benchmark polls from its own, hence the
    // lock in each accessor.
    int saves() {
        std::lock_guard<std::mutex> lock(mutex_);
        return saves_;
    }
    size_t storedBytes() {
        std::lock_guard<std::mutex> lock(mutex_);
        return scene_.size();
    }
    // Frees the text's buffer, so that an earlier scene does not raise the baseline of the next
    // measurement. saves_ is left alone, because the round trip compares it with its value at the
    // start.
    void Clear() {
        std::lock_guard<std::mutex> lock(mutex_);
        std::string().swap(scene_);
    }

private:
    vqtest::LocalHttpServer server_;
    std::mutex mutex_;
    std::string scene_;
    int saves_ = 0;
    bool ok_ = false;
};

std::string Boxes(int count) {
    std::string list;
    // Rows of 400 cells: ID 401 starts the second row at cell (0, 1), and 100,000 boxes fill 250
    // rows.
    for (int id = 1; id <= count; ++id) list += Box(id, "Jobsite", id, (id - 1) % 400, (id - 1) / 400);
    return list;
}

[[gnu::noinline]] bool MeasuredRoundTrip(StoredSceneServer& server, size_t registered) {
    SceneSerializer* serializer = SceneSerializer::Instance();
    // Read before the save begins, so that a post which arrives at once is still noticed as a
    // change.
    const int saves = server.saves();
    serializer->Serialize("plan");
    // Both conditions are needed: the server counts the save before its reply has come back, and
    // the request is over only when none is running.
    for (int i = 0; i < 600000 && (server.saves() == saves || engine::HttpRequest::runningCount() > 0); ++i)
        engine::Application::RunFrame(0.02f);
    serializer->Deserialize("plan");
    // The objects just saved may still make the registered count match, so the wait below could
    // end before the load has begun; a frame goes first.
    engine::Application::RunFrame(0.02f);
    // The load is over when no request runs, no bundle is awaited and the count is right. The
    // limit on frames turns a load that stalls into a result of false instead of an endless loop.
    for (int i = 0; i < 600000 && (engine::HttpRequest::runningCount() > 0 || serializer->IsWaitingForBundles() ||
                                   Jobsite::Instance()->RegisteredCount() != registered);
         ++i)
        engine::Application::RunFrame(0.02f);
    return Jobsite::Instance()->RegisteredCount() == registered;
}

void BM_StoredSceneRoundTrip(benchmark::State& state) {
    const int boxes = static_cast<int>(state.range(0));
    StoredSceneServer server;
    if (!server.ok()) {
        state.SkipWithError("no local server");
        return;
    }
    PlanningScene::Install();
    const std::string list = Boxes(boxes);
    long long peak = 0;
    size_t stored = 0;
    for (auto _ : state) {
        state.PauseTiming();
        FreshScene("");
        SceneSerializer::Instance()->sceneServerUrl = server.Url();
        RunList(list);
        engine::Application::RunFrame(0.02f);
        // The plan's own steps go, as after a stored scene's load.
        Commander::Instance()->ClearCommands();
        server.Clear();
        // The baseline is taken after the command history and the server's old text are gone.
        // Setting the peak to it drops the high mark left by building the scene, so that peak
        // minus before covers the round trip alone.
        const long long before = liveBytes.load();
        peakBytes = before;
        state.ResumeTiming();

        const bool loaded = MeasuredRoundTrip(server, static_cast<size_t>(boxes) + 1);

        state.PauseTiming();
        if (!loaded)
            state.SkipWithError(("registered " + std::to_string(Jobsite::Instance()->RegisteredCount())).c_str());
        peak = peakBytes.load() - before;
        stored = server.storedBytes();
        state.ResumeTiming();
    }
    // Divided by 1 << 20, so the unit is 1,048,576 bytes.
    state.counters["peak_heap_MB"] = static_cast<double>(peak) / (1 << 20);
    state.counters["stored_base64_MB"] = static_cast<double>(stored) / (1 << 20);
    engine::World::Reset();
}
BENCHMARK(BM_StoredSceneRoundTrip)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
