#pragma once
// A fresh world for every test: scenes, objects, time, hooks and routines.
#include <gtest/gtest.h>

#include "engine/core/World.h"

namespace vqtest {

class WorldTest : public ::testing::Test {
protected:
    void SetUp() override { engine::World::Reset(); }
    void TearDown() override { engine::World::Reset(); }
};

} // namespace vqtest
