#include "framework/render/TextHelpers.h"

#include <gtest/gtest.h>

namespace qs {
namespace {

TEST(TextHelpers, BlankTextIsSpacesAndLineBreaksOnly) {
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \r\n  \n"));
  EXPECT_FALSE(IsBlankText(" \t "));  // a tab is not blank here
  EXPECT_FALSE(IsBlankText("  x "));
  EXPECT_EQ(BoolToText(true), "true");
  EXPECT_EQ(BoolToText(false), "false");
}

}  // namespace
}  // namespace qs
