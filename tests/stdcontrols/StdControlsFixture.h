#pragma once
// Standard-control tests run with an application object and a form to put controls on; an
// exception that reaches a window procedure fails the test instead of showing a message box.

#include "TestSurface.h"

#include "forms/Forms.h"
#include "graphics/Color.h"

#include <gtest/gtest.h>

#include <cstdint>

class StdControlsTest : public testing::Test {
protected:
  StdControlsTest() {
    vcl::Application->SetOnException(
        [](vcl::TObject*, const vcl::Exception& e) { ADD_FAILURE() << "exception in a window procedure: " << e.what(); });
    form = vcl::Application->CreateForm<vcl::TForm>();
    form->SetBounds(0, 0, 500, 400);
  }

  vcl::TUnitScope forms_{vcl::FormsUnit};
  vcl::TForm* form;
};

// Magenta: a colour no control paints by itself.
inline constexpr std::uint32_t kUnpainted = vcl::DibPixelOf(RGB(255, 0, 255));

inline COLORREF Rgb(vcl::TColor color) { return vcl::ColorToRGB(color); }
