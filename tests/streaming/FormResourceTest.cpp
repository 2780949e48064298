/*
 * ReadFormResource fills a component from the resource named after its class, including its
 * children and event handler names. It returns false when the class has no resource.
 */
#include "Recorders.h"

#include "streaming/FormResource.h"

#include <gtest/gtest.h>

using namespace vcl;
using namespace recorders;

namespace {

TEST(FormResource, ReadsTheResourceNamedAfterTheClass) {
  TRecorderClasses classes;
  TRecForm form(nullptr);
  ASSERT_TRUE(ReadFormResource(form));
  EXPECT_EQ(form.Caption(), L"from the resource");
  ASSERT_NE(form.FindComponent(L"A"), nullptr);
  EXPECT_EQ(static_cast<TRecorder*>(form.FindComponent(L"A"))->OnNotify().HandlerName(), L"Notified");

  TRecorder noResource(nullptr);
  EXPECT_FALSE(ReadFormResource(noResource));
}

}  // namespace
