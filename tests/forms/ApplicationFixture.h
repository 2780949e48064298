#pragma once
// Each test runs with its own application object and a recording exception handler.

#include "forms/Forms.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

class ApplicationFixture : public testing::Test {
protected:
  ApplicationFixture() {
    vcl::Application->SetOnException([this](vcl::TObject*, const vcl::Exception& e) { errors.push_back(e.Message()); });
  }
  // Handles messages until `done` holds, at most about five seconds.
  template <class Done>
  void PumpUntil(Done done) {
    for (int i = 0; i < 100 && !done(); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
      vcl::Application->ProcessMessages();
    }
  }

  vcl::TUnitScope forms_{vcl::FormsUnit};
  std::vector<std::wstring> errors;
};
