#include "framework/intf/PostBackFields.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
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

// The post-back field names in a text: "__" and capitals, unlike every script function's name.
Names FieldNamesIn(const std::string& text) {
  static const std::regex field(R"(\b__[A-Z][A-Z0-9_]*\b)");
  Names names;
  for (std::sregex_iterator it(text.begin(), text.end(), field), end; it != end; ++it)
    names.insert(it->str());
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
