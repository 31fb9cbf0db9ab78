// The "loom" tags of a page text as the tag language reads them, before any module is asked
// about them: what the text says, the same for every page module and every request. The HTML
// production (HTMLProduction.h) finds each tag's component afterwards, so the tags of a
// template file are read once and kept with the file (PageTemplate.h).
//
//   TcxTemplateTags tags = ReadTemplateTags("<p><loom:Button id=\"B\"></p>");
//   tags.Tags[0].ClassName;   // "Button"; TextBefore "<p>", TagText "<loom:Button id=\"B\">"
//   tags.Rest;                // "</p>"
#pragma once

#include <cstddef>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

#include "framework/intf/WebControls.h"
#include "framework/pages/HTMLItems.h"

namespace qs {

// One opening or closing "loom" tag and the text before it.
struct TcxTemplateTag {
  // A closing tag "</loom:...>".
  bool Closing = false;
  // The text since the previous tag, up to this tag's "<".
  std::string TextBefore;
  // The tag as written, from its "<" to its ">"; for a malformed tag, as far as it was read.
  std::string TagText;
  // How much of TextBefore and TagText had been read when the module was to be asked whether
  // it holds tags (just after "loom"), and once the class name had been read.
  std::size_t ReadBeforeClassName = 0;
  std::size_t ReadWithClassName = 0;
  // The class name as written after "loom:".
  std::string ClassName;
  // An opening tag's attributes: id, render, renderchildren and layout, and the other ones as
  // name=value lines, the first occurrence of each name only.
  std::string Id;
  bool Render = true;
  TcxRenderChildren RenderChildren = beginTableRender;
  TcxWebControlLayout Layout = wclInheritable;
  std::vector<std::string> Properties;
  // What made the tag malformed, raised where reading the tag raised it: for a closing tag
  // whose class name was read, after the checks of the class name; otherwise just after the
  // module was asked. Reading ended with this tag.
  std::exception_ptr Error;
  bool ErrorAfterClassName = false;

  // The first length characters of the text read up to the tag's end.
  std::string ReadText(std::size_t length) const;
};

// The tags of a text in order and the text after the last one.
struct TcxTemplateTags {
  std::vector<TcxTemplateTag> Tags;
  std::string Rest;

  // True when no tag is malformed.
  bool WellFormed() const { return Tags.empty() || !Tags.back().Error; }
};

// Reads the text's tags. A malformed tag does not raise here: it ends the list and carries its
// error, which the HTML production raises at the point where it reaches it.
TcxTemplateTags ReadTemplateTags(const std::string& text);

}  // namespace qs
