#include "framework/intf/PostBackFields.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "framework/pages/WebPageModule.h"
#include "framework/render/ClientScripts.h"
#include "framework/render/HTMLTextBuilder.h"
#include "framework/render/RenderUnit.h"
#include "platform/rtl/ClassRegistry.h"

namespace qs::test {
namespace {

using Names = std::set<std::string>;

bool InIdentifier(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

// The post-back field names in a text: identifiers of "__" and capitals, unlike every script
// function's name.
Names FieldNamesIn(const std::string& text) {
  Names names;
  for (size_t start = 0; start < text.size();) {
    if (!InIdentifier(text[start])) {
      ++start;
      continue;
    }
    size_t end = start;
    while (end < text.size() && InIdentifier(text[end])) ++end;
    const std::string word = text.substr(start, end - start);
    start = end;
    if (word.size() < 3 || !word.starts_with("__") || !std::isupper(word[2])) continue;
    if (std::all_of(word.begin() + 2, word.end(),
                    [](char c) { return std::isupper(c) || std::isdigit(c) || c == '_'; }))
      names.insert(word);
  }
  return names;
}

// A file of the source tree, which this file lies in at tests/framework/pages.
std::string SourceFile(const std::string& relative) {
  const std::filesystem::path root =
      std::filesystem::path(__FILE__).parent_path().parent_path().parent_path().parent_path();
  std::ifstream in(root / relative, std::ios::binary);
  EXPECT_TRUE(in.good()) << (root / relative) << " cannot be read";
  return {std::istreambuf_iterator<char>(in), {}};
}

// The client library is served as a file and cannot take the names from the header: it may
// name no field but those the page writes and the page module reads back.
TEST(PostBackFieldsTest, TheClientLibraryNamesOnlyPostBackFields) {
  const Names declared(kPostBackFields.begin(), kPostBackFields.end());
  const std::string library = SourceFile("client/js/common.js");
  ASSERT_FALSE(library.empty());
  for (const std::string& name : FieldNamesIn(library))
    EXPECT_TRUE(declared.contains(name)) << "common.js names " << name;
}

// The page form and the scripts' hidden fields are every post-back field, and a script sets
// no field that the page lacks.
TEST(PostBackFieldsTest, ThePageWritesEveryFieldItsScriptsSet) {
  InitializeRender();
  TComponentPtr<TcxWebPageModule> page = MakeOwnerless<TcxWebPageModule>();
  page->SetName("Page1");
  page->SetDesignerRendering(true);  // a bare page has no design to take its state against
  TcxHTMLTextBuilder form(nullptr);
  page->GetRenderHelper().RenderBegin(form);
  std::string scripts;
  for (const TClassInfo* cls : RegisteredClasses()) {
    auto* script = dynamic_cast<const TcxWebScriptMeta*>(cls);
    if (script == nullptr) continue;
    script->WriteHiddenFields(form, *page);
    TcxHTMLTextBuilder text(nullptr);
    script->WriteScript(text, *page);
    scripts += text.Text();
  }
  const Names written = FieldNamesIn(form.Text());
  EXPECT_EQ(written, Names(kPostBackFields.begin(), kPostBackFields.end())) << form.Text();
  const Names set = FieldNamesIn(scripts);
  EXPECT_FALSE(set.empty());
  for (const std::string& name : set)
    EXPECT_TRUE(written.contains(name)) << "a script sets " << name << ", which the page lacks";
  page.reset();
  FinalizeRender();
}

}  // namespace
}  // namespace qs::test
