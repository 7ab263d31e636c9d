#pragma once

#include <gtest/gtest.h>

#include "engine/core/AutoreleasePool.h"

// Base fixture of engine tests: every test starts and ends with an empty
// autorelease pool, so a test's objects die within the test (LeakSanitizer
// then sees any that do not).
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::AutoreleasePool::shared().drain(); }
    void TearDown() override { engine::AutoreleasePool::shared().drain(); }
    static void drain() { engine::AutoreleasePool::shared().drain(); }
};
