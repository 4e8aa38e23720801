/*
 * Start launches a coroutine that waits a frame before the search, so CommandEntry gives null
 * until then.
 */
#include "planning/rigging/TestCrane.h"

#include "core/commands/CommLineIn.h"
#include "engine/core/GameObject.h"

VQ_DEFINE_TYPE(TestCrane)

void TestCrane::Register(engine::TypeInfo&) {}

void TestCrane::Start() { StartCoroutine(FindCommandEntry()); }

engine::Routine TestCrane::FindCommandEntry() {
    co_yield nullptr;
    mCommLineIn = engine::FindObjectOfType<CommLineIn>();
}
