#pragma once

#include <gtest/gtest.h>

#include "core/di/service_locator.h"

namespace kv::test {

// A test that uses the process-wide service locator. It starts with an empty locator, whatever an
// earlier test left, and empties it again in TearDown, which runs however the test ended (an
// assertion that returned early included), before the fixture's members go.
class LocatorTest : public ::testing::Test {
protected:
    void SetUp() override { sl().reset(); }
    void TearDown() override { sl().reset(); }
};

}  // namespace kv::test
