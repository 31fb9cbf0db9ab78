// Page templates through the template tokenizer, the reading of their "loom" tags, and the HTML
// production of the upload page: the tags' components found or created with their properties
// assigned, and the page rendered for a browser. Input: one byte choosing the browser, a line of
// tokenizer steps (each byte one step), then the template.
//
// Besides memory errors and hangs (a run that takes seconds is reported) it checks that the
// tokenizer's passed-over text stays in step with its moves, that the tags and the text between
// them are the template, and that malformed templates are refused with the platform's errors.
#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>

#include "framework/pages/HTMLProduction.h"
#include "framework/pages/TemplateTags.h"
#include "framework/render/Parser.h"
#include "platform/rtl/Streams.h"
#include "tests/fuzz/FuzzInput.h"
#include "tests/fuzz/UploadPageUnits.h"

namespace qs::fuzz {
namespace {

// One User-Agent of each kind of browser the renderers tell apart.
constexpr const char* kUserAgents[] = {
    "Mozilla/4.0 (compatible; MSIE 6.0; Windows NT 5.1)",
    "Mozilla/4.0 (compatible; MSIE 4.01; Windows 98)",
    "Mozilla/4.7 [en] (WinNT; I)",
    "Mozilla/5.0 (Windows; U; Windows NT 5.0; en-US; rv:0.9.4) Gecko/20011128 Netscape6/6.2.1",
    "Opera/9.80 (Windows NT 6.1; U; en) Presto/2.12.388 Version/12.16",
};

bool IsWordCharacter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}

// Moves the tokenizer as the steps say and checks it after each move.
void Step(std::string_view steps, const std::string& text) {
  TStringStream stream(text);
  TcxParser parser(stream);
  const auto size = static_cast<int64_t>(text.size());
  for (size_t i = 0; i < steps.size(); ++i) {
    switch (static_cast<uint8_t>(steps[i]) % 6) {
      case 0:
        parser.NextToken();
        break;
      case 1:
        parser.PrevToken();
        break;
      case 2:
        parser.SkipTo(i + 1 < steps.size() ? steps[++i] : '<');
        break;
      case 3: {
        // The word starts with the current character, whatever it is (the caller looked at the
        // token); the rest of the run is letters, digits and "_".
        const std::string word = parser.ReadWord();
        for (size_t c = 1; c < word.size(); ++c)
          Expect(IsWordCharacter(word[c]), "a word of other characters");
        break;
      }
      case 4:
        parser.ClearText();
        break;
      case 5:
        parser.Reset();
        break;
    }
    Expect(parser.SourcePos() >= 0 && parser.SourcePos() <= size + 1, "a position outside");
    Expect(parser.TextLength() == static_cast<int64_t>(parser.GetText().size()) &&
               parser.TextLength() <= size,
           "passed-over text longer than the template");
  }
}

void CheckTags(const TcxTemplateTags& tags, const std::string& text) {
  if (!tags.WellFormed()) return;
  std::string read;
  for (const TcxTemplateTag& tag : tags.Tags) read += tag.TextBefore + tag.TagText;
  Expect(read + tags.Rest == text, "the tags and the text between them are not the template");
}

// The template produced as the upload page, in a request from the browser.
void Produce(const std::string& userAgent, const TcxTemplateTags& tags) {
  const UploadPageRequest request(userAgent, "");
  TComponentPtr<TComponent> page = request.NewPage();
  TcxWebHTMLProd production(*page);
  production.Parse(tags);
  std::string html;
  production.Render(html);
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  qs::fuzz::StartUploadPageUnits();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  const char* userAgent = kUserAgents[input.Byte() % std::size(kUserAgents)];
  const std::string_view steps = input.Line();
  const std::string text(input.Rest());
  Step(steps, text);
  const TcxTemplateTags tags = ReadTemplateTags(text);
  CheckTags(tags, text);
  IgnoringRefusals([&] { Produce(userAgent, tags); });
  return 0;
}
