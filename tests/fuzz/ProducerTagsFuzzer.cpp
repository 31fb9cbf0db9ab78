// Templates through the page producer's "<#" tag replacement. Input: one byte of settings (bit 0:
// strip the parameters' double quotes), then the template.
//
// Besides memory errors it checks that a template whose tags are all written back comes out
// unchanged, that every tag found stands in the template as "<#" and its name, that no name
// holds a blank or ">", no parameter is empty and stripped parameters hold no double quote, and
// that the producer replaces the tags the same way.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/web/PageProducer.h"
#include "tests/fuzz/FuzzInput.h"

namespace qs::fuzz {
namespace {

// What a replacer saw of a tag, written in place of it.
std::string Describe(const std::string& name, TStrings& params) {
  std::string text = "[" + name;
  for (int i = 0; i < params.Count(); ++i) text += "|" + params.Strings(i);
  return text + "]";
}

void CheckTag(std::string_view text, bool stripQuotes, const std::string& name, TStrings& params) {
  Expect(text.find("<#" + name) != std::string_view::npos, "a tag name that is not in the text");
  for (char c : name) Expect(!IsBlank(c) && c != '>', "a blank or '>' in a tag name");
  for (int i = 0; i < params.Count(); ++i) {
    const std::string& param = params.Strings(i);
    Expect(!param.empty(), "an empty parameter");
    if (stripQuotes) Expect(param.find('"') == std::string::npos, "a quote left in a parameter");
  }
}

}  // namespace
}  // namespace qs::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace qs;
  using namespace qs::fuzz;
  FuzzInput input(data, size);
  const bool stripQuotes = (input.Byte() & 1) != 0;
  const std::string_view text = input.Rest();

  const std::string unchanged =
      ReplaceTags(text, stripQuotes, [&](const std::string& name, TStrings& params, std::string&) {
        CheckTag(text, stripQuotes, name, params);
        return false;
      });
  Expect(unchanged == text, "tags written back changed the text");

  const std::string described = ReplaceTags(
      text, stripQuotes, [&](const std::string& name, TStrings& params, std::string& replacement) {
        replacement = Describe(name, params);
        return true;
      });
  TComponentPtr<TBasePageProducer> producer = MakeOwnerless<TBasePageProducer>();
  producer->SetStripParamQuotes(stripQuotes);
  producer->SetOnHTMLTag([](TObject*, TTag, const std::string& name, TStrings& params,
                            std::string& replacement) { replacement = Describe(name, params); });
  Expect(producer->ContentFromString(text) == described,
         "the producer replaced the tags otherwise");
  return 0;
}
