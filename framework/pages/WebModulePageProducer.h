// TcxWebModulePageProducer: the page producer of a page module. It runs a template's
// server-side script blocks, block by block in the language each block asks for, then hands the
// result to the HTML production (HTMLProduction.h), which turns its "loom" tags into the page.
//
//   <%serverscript=VBScript%> VBScript here <%/serverscript%> the page's own language again
//
//   TcxWebModulePageProducer& producer = pageHelper.PageProducer();
//   TStringStream page(templateText);
//   std::string html = producer.ContentFromStream(page);
#pragma once

#include <string>
#include <vector>

#include "framework/intf/WebPageModule.h"
#include "platform/rtl/Exceptions.h"
#include "platform/web/PageProducer.h"

namespace qs {

// One block of a template: its text, the language it runs in and where it starts in the
// template (offset of its first character, from 0).
struct TcxScriptBlock {
  std::string Text;
  TcxServerScript Language = JScript;
  int StartOffset = 0;
};

// A malformed server-script directive; Position is the offending token's offset, from 1.
class EcxWebPreParsingException : public Exception {
 public:
  // The message and the offending token's offset, from 1.
  EcxWebPreParsingException(std::string message, int position)
      : Exception(std::move(message)), position_(position) {}
  const char* ClassName() const noexcept override { return "EcxWebPreParsingException"; }
  // The offending token's offset in the template, from 1.
  int Position() const { return position_; }

 private:
  int position_;
};

class TcxWebModulePageProducer : public TBasePageProducer {
  QS_CLASS(TcxWebModulePageProducer)
 public:
  // The producer of the owner, its module; a producer made without owner (design time) is
  // given its module with SetModule.
  explicit TcxWebModulePageProducer(TComponent* owner);

  // The page module the producer works for.
  TComponent* Module() const { return module_; }
  void SetModule(TComponent* module) { module_ = module; }

  // The page made from the template read from the stream's position: its script blocks run
  // through the installed script production (without one its "<#" tags are replaced by
  // HandleTag), then the HTML production parses and renders the result.
  std::string ContentFromStream(TStream& stream) override;
  // "JScript" or "VBScript": the module's ServerScript; "JScript" for a module that is no
  // page.
  virtual std::string GetScriptEngine() const;
  // Cuts the template into Blocks at its server-script directives. Raises
  // EcxWebPreParsingException "Expected =", "Expected script engine name", "Expected %" or
  // "Expected >".
  virtual void PreParse(const std::string& text);
  // The blocks of the last PreParse.
  const std::vector<TcxScriptBlock>& Blocks() const { return blocks_; }

 private:
  // The template after its script blocks ran (or its tags were replaced).
  std::string ProduceScript(const std::string& templateText);

  TComponent* module_;
  std::vector<TcxScriptBlock> blocks_;
};

}  // namespace qs
