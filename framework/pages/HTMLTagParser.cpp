// TcxWebHTMLProd::Parse: the "loom" tag language.
#include <string>

#include "framework/intf/WebComponentProducer.h"
#include "framework/intf/WebPageModule.h"
#include "framework/pages/HTMLProduction.h"
#include "framework/pages/Messages.h"
#include "framework/render/Parser.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

constexpr const char* kTagPrefix = "loom";
constexpr const char* kFormClassText = "form";

// What one opening tag carries besides its component.
struct TagState {
  std::string id;
  bool render = true;
  TcxRenderChildren renderChildren = beginTableRender;
  TcxWebControlLayout layout = wclInheritable;
  TStringList properties;
};

// The ordinal the name has in the enumeration; a name outside it gives a value outside it.
template <class E>
E EnumValue(const std::string& name) {
  return static_cast<E>(EnumTypeInfo(E{}).IndexOf(name));
}

}  // namespace

class TcxWebHTMLProd::Parser {
 public:
  Parser(TcxWebHTMLProd& prod, const std::string& text)
      : prod_(prod), stream_(text), parser_(stream_), current_(prod.root_.get()) {}

  void Run() {
    parser_.NextToken();
    while (!parser_.IsEOF()) {
      if (parser_.Token() != '<') {
        parser_.SkipTo('<');
        continue;
      }
      const int64_t tagStart = parser_.TextLength() - 1;
      bool closing = parser_.NextToken() == '/';
      if (closing) parser_.NextToken();
      if (parser_.Token() != ptWord) continue;
      if (!SameText(parser_.ReadWord(), kTagPrefix)) {
        parser_.NextToken();
        continue;
      }
      const std::string className = ReadClassName();
      if (closing)
        CloseTag(className, tagStart);
      else
        OpenTag(className, tagStart);
      parser_.NextToken();
    }
    current_->AddChild<TcxTextHTMLItem>(parser_.GetText());
    if (current_ != prod_.root_.get())
      RaiseRead(Format(msg::pages::kExpectedClosingTag, {ItemClassName(*current_)}));
  }

 private:
  [[noreturn]] void RaiseRead(const std::string& message) const {
    throw EcxWebHTMLParserException(message, parser_.GetText(), true);
  }
  [[noreturn]] void RaiseExpected(char c) const {
    RaiseRead(Format(msg::pages::kExpectedChar, {std::string(1, c)}));
  }

  static const char* ItemClassName(const TcxComponentHTMLItem& item) {
    return As<const TcxWebModuleHTMLItem>(&item) != nullptr
               ? "TcxWebModuleHTMLItem"
               : "TcxWebContainerControlHTMLItem";
  }

  // After "<loom" or "</loom": the module test, ":" and the class name.
  std::string ReadClassName() {
    if (prod_.PageModule() == nullptr) RaiseRead(msg::pages::kLoomTagNotOnPage);
    if (parser_.NextToken() != ':') RaiseExpected(':');
    if (parser_.NextToken() != ptWord) RaiseRead(msg::pages::kExpectedClassName);
    return parser_.ReadWord();
  }

  // The text read before the tag that starts at tagStart, as a text item of Current.
  void AddTextBefore(int64_t tagStart) {
    current_->AddChild<TcxTextHTMLItem>(parser_.GetText().substr(0, tagStart));
  }

  void OpenTag(const std::string& className, int64_t tagStart) {
    TagState tag;
    ReadAttributes(tag);
    const std::string tagText = parser_.GetText().substr(tagStart);

    TcxWebHTMLComponent request;
    request.ClassText = className;
    request.Name = tag.id;
    request.ParentName = current_ == prod_.root_.get() ? std::string() : current_->Name();
    request.Properties.Assign(&tag.properties);
    const TClassInfo* componentClass = nullptr;
    TComponent* component = nullptr;
    try {
      component = prod_.ComponentProducer().Produce(request, prod_.IsFirstRequest(), componentClass,
                                                    prod_.GetAssignProperties());
    } catch (const EcxComponentProducerException& e) {
      throw EcxWebHTMLParserException(e.Message(), tagText, false);
    }
    if (auto* container = As<IcxWebContainerControl>(component))
      container->SetLayout(tag.layout);

    AddTextBefore(tagStart);
    if (component != nullptr) {
      auto& placed = current_ == prod_.root_.get() ? prod_.topComponents_ : current_->Components();
      placed.push_back(component);
    }
    AddItem(tag, tagText, className, componentClass, component);
    parser_.ClearText();
  }

  void AddItem(const TagState& tag, const std::string& tagText, const std::string& className,
               const TClassInfo* componentClass, TComponent* component) {
    TcxComponentHTMLItem& item = prod_.GetItemClass(componentClass, component)(*current_);
    auto* form = As<TcxWebModuleHTMLItem>(&item);
    if (form != nullptr && prod_.formItem_ != nullptr)
      throw EcxWebHTMLParserException(msg::pages::kTooManyForms, tagText, false);
    item.SetComponent(component);
    item.SetComponentClass(componentClass);
    item.SetTagText(tagText);
    item.SetName(tag.id);
    item.SetClassText(className);
    item.SetRender(tag.render);
    if (auto* container = As<TcxWebContainerControlHTMLItem>(&item)) {
      container->SetRenderChildren(tag.renderChildren);
      current_ = container;
      if (form != nullptr) prod_.formItem_ = form;
    }
  }

  // The attributes up to the tag's ">", on which the parser stands afterwards.
  void ReadAttributes(TagState& tag) {
    for (parser_.NextToken(); parser_.Token() != '>';) {
      if (parser_.Token() != ptWord) RaiseExpected('>');
      std::string name = parser_.ReadWord();
      for (;;) {
        const TcxParserToken token = parser_.NextToken();
        if (token == '=') break;
        if (token == '.') {
          name += '.';
        } else if (token == ptWord) {
          name += parser_.ReadWord();
        } else if (token == ptEndOfText) {
          RaiseExpected('=');
        } else {
          RaiseRead(msg::pages::kInvalidPropertyName);
        }
      }
      SetAttribute(tag, name, ReadValue());
      parser_.NextToken();
    }
  }

  // The value after "="; the parser stands on its last character afterwards.
  std::string ReadValue() {
    const TcxParserToken token = parser_.NextToken();
    if (token == '"' || token == '\'') {
      const char quote = static_cast<char>(token);
      const int64_t start = parser_.TextLength();
      if (parser_.NextToken() != token) parser_.SkipTo(quote);
      if (parser_.IsEOF()) RaiseExpected(quote);
      return parser_.GetText().substr(start, parser_.TextLength() - 1 - start);
    }
    if (token != ptWord && token != ptNumber) RaiseRead(msg::pages::kExpectedPropertyValue);
    return parser_.ReadWord();
  }

  static void SetAttribute(TagState& tag, const std::string& name, const std::string& value) {
    if (SameText(name, "id")) {
      tag.id = value;
    } else if (SameText(name, "render")) {
      tag.render = StrToBool(value);
    } else if (SameText(name, "renderchildren")) {
      tag.renderChildren = EnumValue<TcxRenderChildren>(value);
    } else if (SameText(name, "layout")) {
      tag.layout = EnumValue<TcxWebControlLayout>(value);
    } else if (tag.properties.IndexOfName(name) < 0) {
      tag.properties.Add(name + "=" + value);
    }
  }

  void CloseTag(const std::string& className, int64_t tagStart) {
    const std::string lower = LowerCase(className);
    if (current_ == prod_.root_.get())
      RaiseRead(Format(msg::pages::kUnexpectedClosingTag, {lower}));
    const TClassInfo* cls = current_->ComponentClass();
    const bool closes =
        (cls != nullptr && LowerCase(cls->ClassName()).find(lower) != std::string::npos) ||
        (lower == kFormClassText && cls == &prod_.module_.ClassType());
    if (!closes) RaiseRead(Format(msg::pages::kExpectedClosingTag, {current_->ClassText()}));
    for (;;) {
      const TcxParserToken token = parser_.NextToken();
      if (token == '>') break;
      if (token == ptEndOfText || token == '<') RaiseExpected('>');
    }
    current_->SetEndTagText(parser_.GetText().substr(tagStart));
    AddTextBefore(tagStart);
    current_ = static_cast<TcxComponentHTMLItem*>(current_->Parent());
    parser_.ClearText();
  }

  TcxWebHTMLProd& prod_;
  TStringStream stream_;
  TcxParser parser_;
  TcxComponentHTMLItem* current_;
};

void TcxWebHTMLProd::Parse(const std::string& text) {
  Parser(*this, text).Run();
}

}  // namespace qs
