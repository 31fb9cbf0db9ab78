// Damaged states that carry a valid code (as if the key had leaked): decoding, applying and
// reading them fails only with the platform's errors, never reads past an end, never crashes.
#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "framework/pages/StateSignature.h"
#include "framework/pages/WebFiler.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Streams.h"
#include "tests/framework/pages/StateTestModule.h"

namespace qs::test {
namespace {

constexpr int kRounds = 4000;

class StateFuzzTest : public StateTest {
 protected:
  // The patches of a few typical states, to mutate.
  std::vector<std::string> SeedPatches() {
    const std::function<void(TStatePage&)> changes[] = {
        [](TStatePage& p) { p.Label("Label1")->SetCaption("First File Uploaded: a.txt"); },
        [](TStatePage& p) { p.Label("Label1")->SetVisible(true); },
        [](TStatePage& p) {
          p.Create<TStateLabel>("Label3")->SetCaption("new");
          p.Label("Label2")->Free();
        },
        [](TStatePage& p) {
          p.Box()->Options = {soItalic};
          p.Box()->Lines.Add("three");
          p.Box()->Text = std::string(300, 't');
          static_cast<TStateColumn*>(p.Box()->Columns.Add())->Title = "Size";
        },
        [](TStatePage& p) { p.Values().SetText("test=y\r\n"); },
    };
    std::vector<std::string> patches;
    for (const auto& change : changes) {
      auto page = TStatePage::Fresh();
      change(*page);
      patches.push_back(PatchOf(TcxWebFiler::StaticClass().SaveState(*page), *page));
    }
    return patches;
  }
};

std::string Mutate(std::string bytes, std::mt19937& random) {
  auto below = [&random](size_t n) { return n == 0 ? 0 : static_cast<size_t>(random() % n); };
  int edits = 1 + static_cast<int>(random() % 3);
  for (int i = 0; i < edits; ++i) {
    switch (random() % 6) {
      case 0:  // flip one bit
        if (!bytes.empty()) bytes[below(bytes.size())] ^= static_cast<char>(1 << (random() % 8));
        break;
      case 1:  // any byte
        if (!bytes.empty()) bytes[below(bytes.size())] = static_cast<char>(random());
        break;
      case 2:  // a boundary value, where lengths and positions live
        if (!bytes.empty()) {
          static const char values[] = {'\x00', '\x01', '\x7F', '\x80', '\xFE', '\xFF'};
          bytes[below(bytes.size())] = values[below(sizeof values)];
        }
        break;
      case 3:  // bytes inserted
        bytes.insert(below(bytes.size() + 1),
                     std::string(1 + below(8), static_cast<char>(random())));
        break;
      case 4:  // bytes removed
        if (!bytes.empty()) {
          size_t at = below(bytes.size());
          bytes.erase(at, 1 + below(8));
        }
        break;
      case 5:  // cut
        bytes.resize(below(bytes.size() + 1));
        break;
    }
  }
  return bytes;
}

TEST_F(StateFuzzTest, DamagedStatesFailOnlyWithThePlatformsErrors) {
  const std::vector<std::string> seeds = SeedPatches();
  const std::string design = DesignOf("TStatePage");
  const TcxStateOrigin origin{"TStatePage", design};
  std::mt19937 random(4242);
  int loaded = 0;
  int refused = 0;
  for (int round = 0; round < kRounds; ++round) {
    const std::string& seed = seeds[static_cast<size_t>(round) % seeds.size()];
    // Half the rounds damage the patch bytes, half the text itself.
    std::string text;
    if (round % 2 == 0) {
      TStringStream damaged(Mutate(seed, random));
      text = TcxWebFiler::StaticClass().Encode(damaged);
    } else {
      TStringStream patch(seed);
      text = Mutate(TcxWebFiler::StaticClass().Encode(patch), random);
    }
    std::string state = text.empty() ? text : TcxStateSignature::Process().Sign(text, origin);
    try {
      auto page = TStatePage::FromState(state);
      // Whatever was read is a module that writes and saves like any other.
      TcxWebFiler::StaticClass().SaveState(*page);
      ++loaded;
    } catch (const EFilerError&) {  // EReadError and EClassNotFound
      ++refused;
    } catch (const EComponentError&) {  // invalid or duplicate component names
      ++refused;
    }
  }
  EXPECT_GT(loaded, 0);
  EXPECT_GT(refused, kRounds / 4);
}

}  // namespace
}  // namespace qs::test
