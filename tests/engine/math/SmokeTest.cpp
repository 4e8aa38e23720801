/*
 * Checks that the quaternion header compiles and that identity equals itself.
 */
#include <gtest/gtest.h>

#include "engine/math/Quaternion.h"

TEST(Smoke, Builds) { EXPECT_TRUE(engine::Quaternion::identity == engine::Quaternion::identity); }
