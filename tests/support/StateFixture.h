#pragma once
#include <gtest/gtest.h>

#include "model/EditingState.h"
#include "support/LogCapture.h"

// Each test starts from a fresh editing state and captures the messages it raises.
class StateTest : public ::testing::Test {
protected:
    void SetUp() override { resetEditingState(); }
    void TearDown() override { resetEditingState(); }
    YarbMap& doc() { return *editingState().document; }
    LogCapture log;
};
