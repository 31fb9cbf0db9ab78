// A class that publishes an inherited property again: its entry takes the ancestor's place.
#include <gtest/gtest.h>

#include "platform/rtl/PropertyTable.h"

namespace qs {
namespace {

class TSized : public TPersistent {
  QS_CLASS(TSized)
 public:
  int width = 0;
  int height = 0;
};

// Declares no members of its own: its Width entry below reaches the same inherited integer as the
// one in TSized and differs only in the default.
class TWide : public TSized {
  QS_CLASS(TWide)
};

const TClassInfo& TSized::StaticClass() {
  static const TClass<TSized> info("TSized", "Tests", &TPersistent::StaticClass(),
                                   [](TPropertyTable<TSized>& p) {
                                     p.Integer("Width", &TSized::width);
                                     p.Integer("Height", &TSized::height);
                                   });
  return info;
}

const TClassInfo& TWide::StaticClass() {
  static const TClass<TWide> info(
      "TWide", "Tests", &TSized::StaticClass(),
      [](TPropertyTable<TWide>& p) { p.Integer("Width", &TWide::width).Default(150); });
  return info;
}

TEST(PublishedProperties, APropertyPublishedAgainReplacesTheInheritedOneInItsPlace) {
  const auto& props = TWide::StaticClass().Properties();
  // Two entries, not three: the new Width takes slot 0, where the inherited one stood, and Height
  // keeps slot 1.
  ASSERT_EQ(props.size(), 2u);
  EXPECT_EQ(props[0]->Name, "Width");
  EXPECT_EQ(props[0]->Default, 150);
  EXPECT_EQ(props[1]->Name, "Height");
  // The lookup ignores case, and comparing pointers shows that it finds the replacing entry
  // itself, not a copy or the ancestor's.
  EXPECT_EQ(TWide::StaticClass().FindProperty("width"), props[0]);
  EXPECT_FALSE(TSized::StaticClass().FindProperty("Width")->Default.has_value())
      << "the ancestor keeps its own";
}

}  // namespace
}  // namespace qs
