#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "platform/gdi/LogFont.h"
#include "platform/gdi/Messages.h"
#include "platform/gdi/ScreenDevice.h"
#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

// A negative height gives the size of the em in pixels and a positive one the height of the whole
// cell, so -13 and 13 ask for different fonts. Zero asks for the default size.
TLogFont Font(std::string face, int height, int weight = FW_NORMAL, bool italic = false) {
  TLogFont font;
  font.FaceName = std::move(face);
  font.Height = height;
  font.Weight = weight;
  font.Italic = italic;
  return font;
}

int Width(const TScreenDevice& device, const TLogFont& font, std::string_view text) {
  return device.GetTextExtentPoint(font, text).cx;
}

// What every measurement must satisfy, with installed fonts or with fixed metrics.
void ExpectConsistent(const TScreenDevice& device, const std::string& face) {
  TLogFont regular = Font(face, -13);
  EXPECT_EQ(Width(device, regular, ""), 0);
  EXPECT_GT(Width(device, regular, "U"), 0);
  EXPECT_LT(Width(device, regular, "Upload"), Width(device, regular, "Upload a file"));
  EXPECT_LT(Width(device, regular, "Upload a file"),
            Width(device, Font(face, -26), "Upload a file"));
  // Bold may be as wide as regular but not narrower; the stricter comparison is left to tests that
  // know which face or metrics they measure.
  EXPECT_GE(Width(device, Font(face, -13, FW_BOLD), "Upload a file"),
            Width(device, regular, "Upload a file"));

  TTextMetric small = device.GetTextMetrics(regular);
  TTextMetric large = device.GetTextMetrics(Font(face, -26));
  EXPECT_EQ(small.Height, small.Ascent + small.Descent);
  EXPECT_GE(small.Height, 13);
  EXPECT_GT(large.Height, small.Height);
  // Internal leading is what the cell has beyond the em. With height -13 the em is 13 pixels, so a
  // cell of 16 would have a leading of 3, and a cell below 13 would make it negative.
  EXPECT_EQ(small.InternalLeading, small.Height - 13);
  EXPECT_GE(small.AveCharWidth, 1);
  EXPECT_LE(small.AveCharWidth, small.MaxCharWidth);
  EXPECT_GT(large.AveCharWidth, small.AveCharWidth);
  // The extent's height is the font's, whatever the text.
  EXPECT_EQ(device.GetTextExtentPoint(regular, "Wg").cy, small.Height);
  EXPECT_EQ(device.GetTextExtentPoint(regular, "").cy, small.Height);
}

class TextMetricsTest : public ::testing::Test {
 protected:
  TScreenDevice device_;
};

TEST_F(TextMetricsTest, MeasuresConsistently) {
  ExpectConsistent(device_, "DejaVu Sans");
  ExpectConsistent(device_, "MS Sans Serif");
}

TEST_F(TextMetricsTest, MatchesInstalledFacesAndFallsBackToSansSerif) {
  // The face that "sans-serif" resolves to is the reference for the fallback checks. An empty name
  // would mean that no font was found, which would let those checks pass by comparing empty names.
  std::string sans = device_.GetTextFace(Font("sans-serif", -13));
  ASSERT_FALSE(sans.empty()) << "fonts-dejavu-core must be installed";
  EXPECT_EQ(device_.GetTextFace(Font("DejaVu Sans Mono", -13)), "DejaVu Sans Mono");
  EXPECT_EQ(device_.GetTextFace(Font("MS Sans Serif", -13)), sans);
  EXPECT_EQ(device_.GetTextFace(Font("", -13)), sans);
  EXPECT_EQ(Width(device_, Font("MS Sans Serif", -13), "Upload a file"),
            Width(device_, Font("sans-serif", -13), "Upload a file"));
  // Face names ignore case, as the platform's do.
  EXPECT_EQ(device_.GetTextFace(Font("dejavu sans mono", -13)), "DejaVu Sans Mono");
}

TEST_F(TextMetricsTest, DistinguishesStylesAndFaces) {
  std::string text = "The quick brown fox";
  int regular = Width(device_, Font("DejaVu Sans", -16), text);
  // DejaVu Sans Bold is a face of its own with wider glyphs.
  EXPECT_GT(Width(device_, Font("DejaVu Sans", -16, FW_BOLD), text), regular);
  // Eight narrow letters make the difference between the two faces plain: the monospaced one gives
  // "i" a full cell, the proportional one much less.
  EXPECT_NE(Width(device_, Font("DejaVu Sans Mono", -16), "iiiiiiii"),
            Width(device_, Font("DejaVu Sans", -16), "iiiiiiii"));
  // A monospaced face gives every character the same advance.
  EXPECT_EQ(Width(device_, Font("DejaVu Sans Mono", -20), "iiiiiiiiii"),
            Width(device_, Font("DejaVu Sans Mono", -20), "WWWWWWWWWW"));
  EXPECT_GT(Width(device_, Font("DejaVu Sans", -16, FW_NORMAL, true), text), 0);
}

// Text is shaped as browsers shape it: kerning pairs close up.
TEST_F(TextMetricsTest, KerningPairsCloseUp) {
  TLogFont font = Font("DejaVu Sans", -100);
  for (const char* pair : {"AV", "To", "Wa"}) {
    int apart = Width(device_, font, std::string(1, pair[0])) +
                Width(device_, font, std::string(1, pair[1]));
    EXPECT_LT(Width(device_, font, pair), apart - 5) << pair;
  }
}

// An exact pixel size takes the place of Height, set as browsers set it, in 1/64 pixel; the
// widths are what Chromium draws in DejaVu Sans, rounded up.
TEST_F(TextMetricsTest, MeasuresAtTheExactPixelSize) {
  struct Case {
    double pixelSize;
    const char* text;
    int width;
  };
  for (const Case& c : {Case{40.0 / 3, "Upload a file", 84},  // drawn 83.64; 82 at 13 pixels
                        Case{44.0 / 3, "Upload a file", 92},  // 91.98; 93 at exactly 14.67
                        Case{32.0 / 3, "Total: 1,234.50 (VAT 7%)", 131},  // 130.91
                        Case{13, "Upload a file", 82}}) {
    TLogFont font = Font("DejaVu Sans", -1000);
    font.PixelSize = c.pixelSize;
    EXPECT_EQ(Width(device_, font, c.text), c.width) << c.pixelSize << " " << c.text;
  }
  // Only a positive finite size is exact; otherwise Height holds.
  TLogFont rounded = Font("DejaVu Sans", -13);
  for (double none : {0.0, -13.5, std::nan(""), std::numeric_limits<double>::infinity(),
                      -std::numeric_limits<double>::infinity()}) {
    TLogFont font = rounded;
    font.PixelSize = none;
    EXPECT_EQ(Width(device_, font, "Upload a file"), 82) << none;
    EXPECT_EQ(device_.GetTextMetrics(font), device_.GetTextMetrics(rounded)) << none;
  }
}

TEST_F(TextMetricsTest, PositiveHeightsAskForTheCellHeight) {
  for (int cell : {12, 17, 30}) {
    TTextMetric metric = device_.GetTextMetrics(Font("DejaVu Sans", cell));
    // A cell height is met by choosing an em size whose ascent and descent together come close to
    // it, so one pixel of rounding either way is accepted.
    EXPECT_NEAR(metric.Height, cell, 1) << cell;
  }
  // Height 0 is the default size, 12 points: 16 pixels per em at 96 dots per inch.
  EXPECT_EQ(device_.GetTextMetrics(Font("DejaVu Sans", 0)),
            device_.GetTextMetrics(Font("DejaVu Sans", -16)));
}

TEST_F(TextMetricsTest, MeasuresTextBeyondAscii) {
  TLogFont font = Font("DejaVu Sans", -16);
  EXPECT_GT(Width(device_, font, "\xC3\xA9"), 0);          // é, Latin-1
  EXPECT_GT(Width(device_, font, "\xE2\x82\xAC"), 0);      // €
  EXPECT_GT(Width(device_, font, "\xF0\x9F\x98\x80"), 0);  // an emoji the face lacks
  EXPECT_LT(Width(device_, font, "\xE2\x82\xAC"), Width(device_, font, "\xE2\x82\xAC\xE2\x82\xAC"));
  // Malformed UTF-8 is measured, not refused.
  EXPECT_GT(Width(device_, font, "\xFF\xFE"), 0);
}

TEST_F(TextMetricsTest, HugeFontsSaturateInsteadOfOverflowing) {
  TLogFont font = Font("DejaVu Sans", INT_MIN);
  EXPECT_EQ(Width(device_, font, std::string(1000, 'W')), INT_MAX);
  EXPECT_GT(device_.GetTextMetrics(font).Height, 0);
  TLogFont exact = Font("DejaVu Sans", -13);
  exact.PixelSize = 1e300;
  EXPECT_EQ(Width(device_, exact, std::string(1000, 'W')), INT_MAX);
  EXPECT_EQ(Width(device_, exact, ""), 0);
  EXPECT_GT(device_.GetTextMetrics(exact).Height, 0);
}

TEST(ScreenDeviceTest, SystemMetricsFollowTheResolution) {
  TScreenDevice standard;
  EXPECT_EQ(standard.PixelsPerInch(), 96);
  EXPECT_EQ(standard.CheckBoxBitmapSize(), (TSize{52, 39}));
  EXPECT_EQ(standard.BorderHeight(), 1);
  TScreenDevice sharp({192, ""});
  EXPECT_EQ(sharp.PixelsPerInch(), 192);
  // Twice the resolution doubles the bitmap: 52 by 39 at 96 dots per inch becomes 104 by 78 at
  // 192.
  EXPECT_EQ(sharp.CheckBoxBitmapSize(), (TSize{104, 78}));
  // Only the default size depends on the resolution; pixel heights do not.
  EXPECT_EQ(sharp.GetTextMetrics(Font("DejaVu Sans", 0)),
            standard.GetTextMetrics(Font("DejaVu Sans", -32)));
  EXPECT_THROW(TScreenDevice({0, ""}), EAssertionFailed);
}

TEST(ScreenDeviceTest, ProcessWideDeviceIsCreatedOnce) {
  TScreenDevice& device = ScreenDevice();
  EXPECT_EQ(&ScreenDevice(), &device);
  EXPECT_EQ(device.PixelsPerInch(), 96);
  try {
    InitializeScreenDevice({120, ""});
    FAIL() << "a second device was accepted";
  } catch (const EInvalidOperation& e) {
    EXPECT_EQ(e.Message(), msg::gdi::kScreenDeviceInUse);
  }
  EXPECT_EQ(&ScreenDevice(), &device);
}

// Several threads measuring the same texts on a fresh device, so that they also race to fill
// the cache, get what one thread alone gets.
TEST(ScreenDeviceTest, EveryThreadGetsTheSameAnswer) {
  std::vector<TLogFont> fonts;
  for (const char* face : {"DejaVu Sans", "MS Sans Serif", "DejaVu Serif", "Courier New"}) {
    for (int weight : {FW_NORMAL, FW_BOLD}) {
      for (int height : {-11, -13, -16, 20}) fonts.push_back(Font(face, height, weight));
      fonts.push_back(Font(face, -13, weight));
      fonts.back().PixelSize = 40.0 / 3;
    }
  }
  std::vector<std::string> texts = {"Upload", "Upload a file", "Wg", "\xE2\x82\xAC 10",
                                    "\xD0\x9F\xD1\x80\xD0\xB8\xD0\xB2\xD0\xB5\xD1\x82"};
  auto measureAll = [&](const TScreenDevice& device) {
    std::vector<int> results;
    for (const TLogFont& font : fonts) {
      results.push_back(device.GetTextMetrics(font).AveCharWidth);
      for (const std::string& text : texts) {
        TSize size = device.GetTextExtentPoint(font, text);
        results.push_back(size.cx);
        results.push_back(size.cy);
      }
    }
    return results;
  };
  std::vector<int> expected = measureAll(TScreenDevice());

  TScreenDevice shared;
  constexpr int kThreads = 8;
  std::vector<std::vector<int>> got(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 20; ++round) {
        std::vector<int> results = measureAll(shared);
        if (round == 0 || results != expected) got[t] = std::move(results);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  for (int t = 0; t < kThreads; ++t) EXPECT_EQ(got[t], expected) << "thread " << t;
}

// Devices come and go, and a face may open where a closed one was: what a thread measured
// with one face is never taken for another's.
TEST(ScreenDeviceTest, EachFaceMeasuresItsOwnTexts) {
  TScreenDevice reference;
  const char* faces[] = {"DejaVu Sans Mono", "DejaVu Serif"};
  int expected[2];
  for (int i = 0; i < 2; ++i) expected[i] = Width(reference, Font(faces[i], -40), "iiii");
  ASSERT_NE(expected[0], expected[1]);
  for (int round = 0; round < 6; ++round) {
    TScreenDevice device;
    EXPECT_EQ(Width(device, Font(faces[round % 2], -40), "iiii"), expected[round % 2]) << round;
  }
}

// A device whose fontconfig configuration names no font directory.
class NoFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp replaces the X characters in place, so it needs a writable string, and the
    // directory's real name is in pattern only after the call.
    std::string pattern = (std::filesystem::temp_directory_path() / "qs-fonts-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before a device reads it.
    std::ofstream(dir_ / "empty.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  std::string ConfigFile(const char* name) const { return (dir_ / name).string(); }

  static int Occurrences(const std::string& text, const std::string& part) {
    int count = 0;
    // The search resumes one character after each match, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
      ++count;
    return count;
  }

  std::filesystem::path dir_;
};

TEST_F(NoFontsTest, MeasuresWithFixedMetricsAndSaysSoOnce) {
  testing::internal::CaptureStderr();
  {
    TScreenDevice device({96, ConfigFile("empty.conf")});
    ExpectConsistent(device, "MS Sans Serif");
    ExpectConsistent(device, "DejaVu Sans");
    EXPECT_EQ(device.GetTextFace(Font("DejaVu Sans", -13)), "");
    // Fixed metrics still make bold wider and scale with the size.
    EXPECT_GT(Width(device, Font("Arial", -13, FW_BOLD), "Upload"),
              Width(device, Font("Arial", -13), "Upload"));
    EXPECT_EQ(Width(device, Font("Arial", -20), "iiii"), Width(device, Font("Arial", -20), "WWWW"));
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Occurrences(err, msg::gdi::kFixedFontMetrics), 1) << err;
}

TEST_F(NoFontsTest, UnreadableConfigurationMeansFixedMetrics) {
  testing::internal::CaptureStderr();
  {
    TScreenDevice device({96, ConfigFile("missing.conf")});
    ExpectConsistent(device, "MS Sans Serif");
    EXPECT_EQ(device.GetTextFace(Font("MS Sans Serif", -13)), "");
  }
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(Occurrences(err, msg::gdi::kFixedFontMetrics), 1) << err;
}

}  // namespace
}  // namespace qs
