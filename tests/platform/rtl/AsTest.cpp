/*
 * Compares As<T> with the answers of the C++ casts on object layouts where a wrong offset is easy
 * to get. The same casts are repeated, made during construction and made from several threads, so
 * that an answer valid for one class, base or moment but given for another would show.
 */
#include <gtest/gtest.h>

#include <thread>
#include <utility>
#include <vector>

#include "platform/rtl/Object.h"

namespace qs {
namespace {

struct IRoot {
  virtual ~IRoot() = default;
};
struct IOffered {
  virtual ~IOffered() = default;
};
struct IMissing {
  virtual ~IMissing() = default;
};

// Two parts of the same class in one object: a cast from either must find its own.
struct Part : IRoot {
  int mark = 0;
};
struct LeftSide : Part {};
struct RightSide : Part {};
// Holds two IRoot bases, so a direct conversion to IRoot* is ambiguous and the tests go through
// one side.
struct Twice : LeftSide, RightSide, IOffered {};

// A part shared through virtual inheritance lies at a place the class decides.
struct Shared : virtual IRoot {};
struct SharedTwice : Shared, IOffered {
  int mark = 0;
};

// Many classes that offer the interface, more than one pair of types usually meets.
template <int N>
struct Numbered : IRoot, IOffered {
  int number = N;
};

// Creates one object of each class Numbered<N>; the caller owns them.
template <int... N>
std::vector<IRoot*> MakeNumbered(std::integer_sequence<int, N...>) {
  return {new Numbered<N>()...};
}

TEST(AsTest, AnswersWhatDynamicCastAnswersEveryTimeItIsAsked) {
  Twice twice;
  IRoot* left = static_cast<LeftSide*>(&twice);
  IRoot* right = static_cast<RightSide*>(&twice);
  SharedTwice shared;
  IRoot* virtualRoot = &shared;
  for (int round = 0; round < 3; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(As<Part>(left), static_cast<Part*>(static_cast<LeftSide*>(&twice)));
    EXPECT_EQ(As<Part>(right), static_cast<Part*>(static_cast<RightSide*>(&twice)));
    EXPECT_EQ(As<IOffered>(left), static_cast<IOffered*>(&twice));
    EXPECT_EQ(As<IOffered>(right), static_cast<IOffered*>(&twice));
    EXPECT_EQ(As<IMissing>(left), nullptr);
    // A static_cast cannot go down from a virtual base; the place has to be found at run time.
    EXPECT_EQ(As<SharedTwice>(virtualRoot), &shared);
    EXPECT_EQ(As<IOffered>(virtualRoot), static_cast<IOffered*>(&shared));
    EXPECT_EQ(As<IMissing>(virtualRoot), nullptr);
    EXPECT_EQ(As<const IOffered>(static_cast<const IRoot*>(left)),
              static_cast<const IOffered*>(&twice));
    EXPECT_EQ(As<IOffered>(static_cast<IRoot*>(nullptr)), nullptr);
  }
}

TEST(AsTest, AnObjectBeingConstructedIsCastAsWhatItIsSoFar) {
  struct Inner : IRoot {
    bool offered = true;
    // While this constructor runs the object is still an Inner, without IOffered. That "no" must
    // not stick: the same pointer is asked again once the Outer is complete.
    Inner() { offered = As<IOffered>(static_cast<IRoot*>(this)) != nullptr; }
  };
  struct Outer : Inner, IOffered {};
  Outer first;
  Outer second;
  EXPECT_FALSE(first.offered);
  EXPECT_FALSE(second.offered);
  EXPECT_EQ(As<IOffered>(static_cast<IRoot*>(&first)), static_cast<IOffered*>(&first));
}

TEST(AsTest, ThreadsCastingManyClassesAtOnceAllGetTheRightAnswers) {
  const std::vector<IRoot*> objects = MakeNumbered(std::make_integer_sequence<int, 100>());
  std::vector<int> wrong(8, 0);
  std::vector<std::thread> threads;
  for (size_t t = 0; t < wrong.size(); ++t)
    threads.emplace_back([&, t] {
      for (int round = 0; round < 50; ++round)
        for (size_t i = 0; i < objects.size(); ++i) {
          // The threads start 13 objects apart, at 0, 13, ... 91, so they meet different classes
          // at the same time.
          const size_t k = (i + t * 13) % objects.size();
          auto* offered = As<IOffered>(objects[k]);
          if (offered != dynamic_cast<IOffered*>(objects[k]) || As<IMissing>(objects[k]) != nullptr)
            ++wrong[t];
        }
    });
  for (std::thread& thread : threads) thread.join();
  for (size_t t = 0; t < wrong.size(); ++t) EXPECT_EQ(wrong[t], 0) << "thread " << t;
  for (IRoot* object : objects) delete object;
}

}  // namespace
}  // namespace qs
