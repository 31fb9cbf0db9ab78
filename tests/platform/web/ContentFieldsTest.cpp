// THTTPFieldList against the eager split it stands in for: the same lines for every text, the
// same list after the same changes, and no second copy of a large body.
#include <gtest/gtest.h>
#include <malloc.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/ReleasableMemory.h"
#include "platform/web/HTTPEncoding.h"
#include "platform/web/HTTPFieldList.h"
#include "tests/support/TestWeb.h"

#if defined(__SANITIZE_ADDRESS__)
// The sanitizer's count of live heap bytes (its malloc bypasses mallinfo2).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace qs {
namespace {

// Bytes the heap has handed out and not yet taken back.
size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
  return __sanitizer_get_current_allocated_bytes();
#else
  return mallinfo2().uordblks;
#endif
}

struct Split {
  const char* separators;
  const char* leading;
  bool decode;
};
constexpr Split kSplits[] = {{"&", "", true}, {";", " ", true}, {"&", "", false}, {"", "", true}};

// A text of the bytes that matter to splitting and decoding, long enough for many marks.
std::string RandomText(std::mt19937& random, size_t size) {
  static constexpr char kBytes[] = "ab=&&; \r\n\"+%%4e1z";
  std::uniform_int_distribution<size_t> pick(0, sizeof kBytes - 2);
  std::string text(size, ' ');
  for (char& c : text) c = kBytes[pick(random)];
  return text;
}

std::vector<std::string> Lines(const TStrings& list) {
  std::vector<std::string> lines;
  for (int i = 0; i < list.Count(); ++i) lines.push_back(list.Strings(i));
  return lines;
}

TEST(ContentFields, ListTheLinesOfTheEagerSplitReadInAnyOrder) {
  std::mt19937 random(7);
  for (const Split& split : kSplits) {
    for (size_t size : {0, 1, 3, 40, 5000, 60000}) {
      const std::string text = RandomText(random, size);
      TStringList eager;
      ExtractHTTPFields(text, split.separators, split.leading, eager, split.decode);
      THTTPFieldList lazy(text, split.separators, split.leading, split.decode);
      ASSERT_EQ(Lines(lazy), Lines(eager)) << split.separators << " " << size;
      // Backwards and at random, across marks and back to lines read before.
      for (int i = eager.Count() - 1; i >= 0; --i) ASSERT_EQ(lazy.Strings(i), eager.Strings(i));
      std::uniform_int_distribution<int> index(0, std::max(eager.Count() - 1, 0));
      for (int n = 0; n < 2000 && eager.Count() > 0; ++n) {
        const int i = index(random);
        ASSERT_EQ(lazy.Strings(i), eager.Strings(i)) << i;
        ASSERT_EQ(lazy.Objects(i), nullptr);
      }
    }
  }
}

TEST(ContentFields, FindNamesAndValuesAsTheEagerSplit) {
  const std::string body = "__FORMNAME=It&__FORMSTATE=&test=%22x%22&Edit1=a+b%26c&edit1=2";
  THTTPFieldList fields(body, "&", "");
  EXPECT_EQ(fields.Values("__FORMNAME"), "It");
  EXPECT_EQ(fields.IndexOfName("__FORMSTATE"), 1);
  EXPECT_EQ(fields.Values("EDIT1"), "a b&c");  // names match in any case, the first wins
  EXPECT_EQ(fields.IndexOf("EDIT1=2"), 4);
  EXPECT_EQ(fields.Values("missing"), "");
  EXPECT_THROW(fields.Strings(5), EListError);
  EXPECT_THROW(fields.Strings(-1), EListError);
}

// Names looked up as in the eager list: the names of the text's own lines (decoded, in any
// case, some only as "%XX" or "+"), absent ones, and names met only after changes. Texts from
// kFilteredText on note their names at the first lookup; both sizes must answer alike.
TEST(ContentFields, LookUpNamesAsTheEagerSplitInSmallAndLargeTexts) {
  std::mt19937 random(5);
  for (size_t size : {size_t{2000}, THTTPFieldList::kFilteredText + 3000}) {
    for (const Split& split : {kSplits[0], kSplits[2]}) {
      const std::string text = RandomText(random, size);
      TStringList eager;
      ExtractHTTPFields(text, split.separators, split.leading, eager, split.decode);
      THTTPFieldList lazy(text, split.separators, split.leading, split.decode);
      std::uniform_int_distribution<int> index(0, eager.Count() - 1);
      std::vector<std::string> names = {"", "missing", "N", "n", "ab", "%4e", "a b", "b=a"};
      for (int i = 0; i < 60; ++i) names.push_back(eager.Names(index(random)));
      for (int round = 0; round < 3; ++round) {
        for (const std::string& name : names)
          ASSERT_EQ(lazy.IndexOfName(name), eager.IndexOfName(name)) << name << " " << size;
        // Changes between rounds: lines deleted, replaced and added with names of their own.
        for (int n = 0; n < 20; ++n) {
          const int i = index(random) % eager.Count();
          eager.Delete(i);
          lazy.Delete(i);
        }
        const int put = index(random) % eager.Count();
        eager.Put(put, "put" + std::to_string(round) + "=1");
        lazy.Put(put, "put" + std::to_string(round) + "=1");
        eager.Add("added" + std::to_string(round) + "=2");
        lazy.Add("added" + std::to_string(round) + "=2");
        names.push_back("PUT" + std::to_string(round));
        names.push_back("added" + std::to_string(round));
      }
    }
  }
}

// Runs the same random changes on both lists, comparing lines and objects after each.
TEST(ContentFields, ChangeAsAStringListDoes) {
  std::mt19937 random(11);
  TObject marker[3];
  for (int round = 0; round < 40; ++round) {
    const std::string text = RandomText(random, 3000);
    TStringList eager;
    ExtractHTTPFields(text, "&", "", eager);
    THTTPFieldList lazy(text, "&", "");
    for (int step = 0; step < 60; ++step) {
      const int count = eager.Count();
      std::uniform_int_distribution<int> index(-1, count);
      const int a = index(random);
      const int b = index(random);
      const std::string line = "new" + std::to_string(step);
      TObject* object = &marker[step % 3];
      auto both = [&](auto change) {
        bool eagerRaised = false;
        bool lazyRaised = false;
        try {
          change(static_cast<TStrings&>(eager));
        } catch (const EListError&) {
          eagerRaised = true;
        }
        try {
          change(static_cast<TStrings&>(lazy));
        } catch (const EListError&) {
          lazyRaised = true;
        }
        ASSERT_EQ(lazyRaised, eagerRaised) << "step " << step << " at " << a << ", " << b;
      };
      switch (random() % 9) {
        case 0:
          both([&](TStrings& l) { l.Delete(a); });
          break;
        case 1:
          both([&](TStrings& l) { l.Put(a, line); });
          break;
        case 2:
          both([&](TStrings& l) { l.PutObject(a, object); });
          break;
        case 3:
          both([&](TStrings& l) { l.InsertObject(a, line, object); });
          break;
        case 4:
          both([&](TStrings& l) { l.AddObject(line, object); });
          break;
        case 5:
          both([&](TStrings& l) { l.Move(a, b); });
          break;
        case 6:
          both([&](TStrings& l) { l.Exchange(a, b); });
          break;
        case 7:
          both([&](TStrings& l) { l.SetValue(l.Names(std::max(a, 0) % std::max(count, 1)), "v"); });
          break;
        default:
          if (random() % 10 == 0) both([&](TStrings& l) { l.Clear(); });
      }
      ASSERT_EQ(lazy.Count(), eager.Count()) << "step " << step;
      for (int i = 0; i < eager.Count(); ++i) {
        ASSERT_EQ(lazy.Strings(i), eager.Strings(i)) << "step " << step << " line " << i;
        ASSERT_EQ(lazy.Objects(i), eager.Objects(i)) << "step " << step << " line " << i;
      }
    }
  }
}

// The scan gives back the memory of a long text behind it, also inside a field that runs
// over several steps, and still cuts the same fields.
TEST(ContentFields, ScanningGivesBackWhatItPassed) {
  std::string text(3 * kReleaseStep + 1000, 'x');
  text[10] = '&';
  text[kReleaseStep + 7] = '\n';
  std::vector<std::pair<size_t, size_t>> released;
  TReleasableMemory registration(text, [&](std::string_view range) {
    released.emplace_back(range.data() - text.data(), range.size());
  });
  THTTPFieldList fields(text, "&", "");
  ASSERT_EQ(fields.Count(), 3);
  EXPECT_EQ(fields.Strings(1).size(), kReleaseStep + 7 - 11);
  std::vector<bool> covered(text.size());
  for (auto [offset, size] : released)
    for (size_t i = offset; i < offset + size; ++i) covered[i] = true;
  EXPECT_EQ(std::count(covered.begin(), covered.end(), true), 3 * kReleaseStep);
}

// A large text whose names run on past what the name filter reads of a field: lookups of long
// names still find them (plain and encoded), short ones are still told apart.
TEST(ContentFields, LongNamesInALargeTextAreFound) {
  const std::string longName(5000, 'n');
  const std::string encodedName = "%6E" + std::string(1500, 'n');  // decodes to 1501 'n's
  std::string text = "a=1&" + longName + "=v&" + encodedName + "=w&" + std::string(3000, 'z');
  text += "&" + std::string(THTTPFieldList::kFilteredText, 'x') + "&b=2";
  THTTPFieldList fields(text, "&", "");
  EXPECT_EQ(fields.Values(longName), "v");
  EXPECT_EQ(fields.Values(std::string(1501, 'n')), "w");
  EXPECT_EQ(fields.IndexOfName(std::string(4999, 'n')), -1);
  EXPECT_EQ(fields.IndexOfName(std::string(3000, 'z')), -1);  // no "=": no name
  EXPECT_EQ(fields.Values("a"), "1");
  EXPECT_EQ(fields.Values("b"), "2");
  EXPECT_EQ(fields.IndexOfName("__FORMNAME"), -1);
}

TEST(ContentFields, OfTheRequestAreTheLazyList) {
  TTestWebRequest request;
  request.SetBody("a=1&b=2");
  EXPECT_TRUE(request.ContentFields().InheritsFrom(THTTPFieldList::StaticClass()));
  EXPECT_EQ(request.ContentFields().CommaText(), "a=1,b=2");
}

// A multipart body of 64 MiB whose file part cuts into about a million fields.
std::string LargeMultipartBody() {
  std::string body =
      "------B7\r\nContent-Disposition: form-data; name=\"FileUpload\"; "
      "filename=\"big.bin\"\r\nContent-Type: application/octet-stream\r\n\r\n";
  const size_t header = body.size();
  body.resize(header + (size_t{64} << 20));
  uint32_t state = 1;
  for (size_t i = header; i < body.size(); ++i) {
    state = state * 1664525u + 1013904223u;
    body[i] = static_cast<char>(state >> 24);
  }
  body += "\r\n------B7--\r\n";
  return body;
}

TEST(ContentFields, OfALargeBodyDoNotCopyIt) {
  const std::string body = LargeMultipartBody();
  TStringList eagerHead;
  ExtractHTTPFields(std::string_view(body).substr(0, 4096), "&", "", eagerHead);
  const size_t before = HeapInUse();
  {
    THTTPFieldList fields(body, "&", "");
    EXPECT_GT(fields.Count(), 500000);
    EXPECT_EQ(fields.Strings(0), "------B7");
    EXPECT_EQ(fields.Values("__FORMNAME"), "");  // reads every line once
    EXPECT_EQ(fields.Strings(fields.Count() - 1), "------B7--");
    for (int i = 0; i + 1 < eagerHead.Count(); ++i)
      EXPECT_EQ(fields.Strings(i), eagerHead.Strings(i));
    const size_t grown = HeapInUse() - before;
    EXPECT_LT(grown, size_t{4} << 20) << grown << " bytes for a body of " << body.size();
  }
}

}  // namespace
}  // namespace qs
