#pragma once
#include <memory>

#include <gtest/gtest.h>

#include "model/YarbMap.h"
#include "support/LogCapture.h"

// Each test starts from a fresh default map of its own and captures the messages it raises.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override {}
    void TearDown() override {}
    YarbMap& doc() { return *map_; }
    // `map` (a fresh default one when null) in place of the test's.
    void resetMap(std::unique_ptr<YarbMap> map = nullptr) { map_ = map ? std::move(map) : std::make_unique<YarbMap>(); }
    LogCapture log;

private:
    std::unique_ptr<YarbMap> map_ = std::make_unique<YarbMap>();
};
