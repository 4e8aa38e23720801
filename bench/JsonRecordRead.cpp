// links: engine_io
// Strict reads of 100,000 keyword records of planning-object size, beside the
// JSON library's own parse of the same texts: the record layer's cost is the
// difference. Measured (RelWithDebInfo, shared machine, median of 5): library
// parse 1.09 s, strict record read 1.16 s per 100,000 records (about +8%).
#include <benchmark/benchmark.h>
#include <string>
#include <vector>

#include "engine/io/JsonRecord.h"

namespace {

// Times two ways of reading the same 100,000 JSON texts: a bare library parse and a read into a
// typed record. BoxRecord nests two Offset values, and both list their keys against member
// pointers in Fields. Texts() fills the records, writes them out through the record layer and
// keeps the strings. Both benchmarks fetch those strings before their timed loops, so the two
// results differ only by the work done on each text.
struct Offset : engine::Record {
    float X = 0, Y = 0, Z = 0, MatrixNum = 0;
    VQ_RECORD(Offset, engine::Record)
    static void Fields(engine::RecordFields<Offset>& f) {
        f.Field("X", &Offset::X).Field("Y", &Offset::Y).Field("Z", &Offset::Z).Field("MatrixNum", &Offset::MatrixNum);
    }
};

// The common object keys plus a box's.
struct BoxRecord : engine::Record {
    std::string ClassType, CommandType, Parent, Type, strColor, Description;
    int ID = 0, Level = 0, SubType = 0, CraneID = 0;
    bool Transparent = false, IgnoreCollisions = false, ShowLength = false, ShowWidth = false, ShowDepth = false;
    float X = 0, Y = 0, Z = 0, RotationX = 0, Rotation = 0, Angle = 0, Length = 0, Width = 0, Depth = 0;
    Offset TopOffset, BottomOffset;
    VQ_RECORD(BoxRecord, engine::Record)
    static void Fields(engine::RecordFields<BoxRecord>& f) {
        // Each entry ties a JSON key to the member that holds it, so a new member also needs a
        // line here to take part in writing and reading.
        f.ClassType("ClassType", &BoxRecord::ClassType)
            .Field("CommandType", &BoxRecord::CommandType)
            .Field("Parent", &BoxRecord::Parent)
            .Field("Type", &BoxRecord::Type)
            .Field("ID", &BoxRecord::ID)
            .Field("strColor", &BoxRecord::strColor)
            .Field("Transparent", &BoxRecord::Transparent)
            .Field("Level", &BoxRecord::Level)
            .Field("X", &BoxRecord::X)
            .Field("Y", &BoxRecord::Y)
            .Field("Z", &BoxRecord::Z)
            .Field("SubType", &BoxRecord::SubType)
            .Field("Description", &BoxRecord::Description)
            .Field("IgnoreCollisions", &BoxRecord::IgnoreCollisions)
            .Field("CraneID", &BoxRecord::CraneID)
            .Field("RotationX", &BoxRecord::RotationX)
            .Field("Rotation", &BoxRecord::Rotation)
            .Field("Angle", &BoxRecord::Angle)
            .Field("ShowLength", &BoxRecord::ShowLength)
            .Field("ShowWidth", &BoxRecord::ShowWidth)
            .Field("ShowDepth", &BoxRecord::ShowDepth)
            .Field("Length", &BoxRecord::Length)
            .Field("Width", &BoxRecord::Width)
            .Field("Depth", &BoxRecord::Depth)
            .Field("TopOffset", &BoxRecord::TopOffset)
            .Field("BottomOffset", &BoxRecord::BottomOffset);
    }
};

// The function-local static builds the texts on the first call and returns the same vector
// afterwards. Each benchmark calls it ahead of its loop, which keeps the building out of the
// timings.
const std::vector<std::string>& Texts() {
    static const std::vector<std::string> texts = [] {
        std::vector<std::string> out;
        out.reserve(100000);
        for (int i = 0; i < 100000; ++i) {
            BoxRecord r;
            // Every tenth record hangs under "Jobsite" and the others name the record before them:
            // 20 gets "Jobsite", 21 gets "20".
            r.Parent = i % 10 ? std::to_string(i - 1) : "Jobsite";
            r.Type = "Box";
            r.ID = i;
            r.strColor = "#FF8000";
            r.X = i * 0.25f;
            r.Y = 1.5f;
            r.Z = -i * 0.1f;
            r.Description = "Box number " + std::to_string(i);
            r.Rotation = 90;
            r.Length = 10.5f;
            r.Width = 4;
            r.Depth = 3.28084f;
            r.TopOffset.Y = 0.5f;
            // Writing with the same record type that is read back keeps the keys of the texts in
            // step with Fields.
            out.push_back(engine::JsonRecord::Write(r));
        }
        return out;
    }();
    return texts;
}

void BM_LibraryParse(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto json = engine::Json::parse(text, nullptr, false);
            benchmark::DoNotOptimize(json);
        }
    }
    // One iteration covers the whole set, so the item count is iterations times 100,000 and the
    // reported rate is per record.
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_LibraryParse)->Unit(benchmark::kMillisecond);

void BM_StrictRecordRead(benchmark::State& state) {
    const auto& texts = Texts();
    for (auto _ : state) {
        for (const auto& text : texts) {
            auto read = engine::JsonRecord::Read<BoxRecord>(text);
            // A refused text marks the run as failed, so a timing over records that did not read
            // cannot pass for a result.
            if (!read.ok()) state.SkipWithError(read.error.c_str());
            benchmark::DoNotOptimize(read.record);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(texts.size()));
}
BENCHMARK(BM_StrictRecordRead)->Unit(benchmark::kMillisecond);

} // namespace
