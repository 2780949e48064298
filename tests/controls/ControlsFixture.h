#pragma once
// Controls tests run with an application object; an exception that reaches a window
// procedure fails the test instead of showing a message box.

#include "forms/Forms.h"

#include <gtest/gtest.h>

class ControlsTest : public testing::Test {
protected:
  ControlsTest() {
    vcl::Application->SetOnException(
        [](vcl::TObject*, const vcl::Exception& e) { ADD_FAILURE() << "exception in a window procedure: " << e.what(); });
    form = vcl::Create<vcl::TForm>(vcl::Application);  // no window until a test needs one
    form->SetBounds(0, 0, 400, 300);
  }

  vcl::TUnitScope forms_{vcl::FormsUnit};
  vcl::TForm* form;
};
