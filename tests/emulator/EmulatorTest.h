#pragma once
// A test suite with one taskbar process for all its tests, logging to its own file.

#include "EmulatorFixture.h"

#include <gtest/gtest.h>

#include <memory>

namespace emutest {

class EmulatorTest : public testing::Test {
protected:
  static void SetUpTestSuite() {
    log = std::make_unique<Log>();
    taskbar = std::make_unique<TaskbarProcess>();
    StopStrayTaskbar();
    taskbar->Start(log->Path());
  }
  static void TearDownTestSuite() {
    taskbar.reset();
    log.reset();
  }
  void SetUp() override {
    Control(L"dismiss");
    log->Mark();
  }

  static inline std::unique_ptr<Log> log;
  static inline std::unique_ptr<TaskbarProcess> taskbar;
};

}  // namespace emutest
