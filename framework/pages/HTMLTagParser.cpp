// TcxWebHTMLProd::Parse: the "loom" tags of a text (TemplateTags.h) become the item tree, each
// with the component it names.
#include <string>

#include "framework/intf/WebComponentProducer.h"
#include "framework/intf/WebPageModule.h"
#include "framework/pages/HTMLProduction.h"
#include "framework/pages/Messages.h"
#include "framework/pages/TemplateTags.h"
#include "platform/rtl/Component.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// Compared with the lower-cased name of a closing tag, so it has to stay lower case.
constexpr const char* kFormClassText = "form";

}  // namespace

// Builds the tree in one pass. current_ is the innermost container still open, or the root when
// none is: new text and items go under it, an opening container tag moves it down and a matching
// closing tag moves it back up.
class TcxWebHTMLProd::Parser {
 public:
  explicit Parser(TcxWebHTMLProd& prod) : prod_(prod), current_(prod.root_.get()) {}

  // The tags in order, as reading the text met them: a malformed tag's error is raised after
  // what reading it would have asked of the module before.
  void Run(const TcxTemplateTags& tags) {
    for (const TcxTemplateTag& tag : tags.Tags) {
      // Checked per tag, so a text without tags parses even for a module that is no page.
      if (prod_.PageModule() == nullptr)
        Raise(msg::pages::kLoomTagNotOnPage, tag.ReadText(tag.ReadBeforeClassName));
      // For a closing tag, an error met after the class name waits until CloseTag has checked that
      // the name fits the open container.
      if (tag.Error && !tag.ErrorAfterClassName) std::rethrow_exception(tag.Error);
      if (tag.Closing)
        CloseTag(tag);
      else
        OpenTag(tag);
    }
    current_->AddChild<TcxTextHTMLItem>(tags.Rest);
    if (current_ != prod_.root_.get())
      Raise(Format(msg::pages::kExpectedClosingTag, {ItemClassName(*current_)}), tags.Rest);
  }

 private:
  [[noreturn]] static void Raise(const std::string& message, std::string readText) {
    throw EcxWebHTMLParserException(message, std::move(readText), true);
  }

  // Two names are enough because, apart from the root, only container items ever become current_.
  static const char* ItemClassName(const TcxComponentHTMLItem& item) {
    return As<const TcxWebModuleHTMLItem>(&item) != nullptr ? "TcxWebModuleHTMLItem"
                                                            : "TcxWebContainerControlHTMLItem";
  }

  void OpenTag(const TcxTemplateTag& tag) {
    TcxWebHTMLComponent request;
    request.ClassText = tag.ClassName;
    request.Name = tag.Id;
    request.ParentName = current_ == prod_.root_.get() ? std::string() : current_->Name();
    for (const std::string& property : tag.Properties) request.Properties.Add(property);
    const TClassInfo* componentClass = nullptr;
    TComponent* component = nullptr;
    try {
      component = prod_.ComponentProducer().Produce(request, prod_.IsFirstRequest(), componentClass,
                                                    prod_.GetAssignProperties());
    } catch (const EcxComponentProducerException& e) {
      throw EcxWebHTMLParserException(e.Message(), tag.TagText, false);
    }
    if (auto* container = As<IcxWebContainerControl>(component)) container->SetLayout(tag.Layout);

    // Added only once the component has been produced, and before the tag's item, so that the
    // children keep the order of the text.
    current_->AddChild<TcxTextHTMLItem>(tag.TextBefore);
    if (component != nullptr) {
      auto& placed = current_ == prod_.root_.get() ? prod_.topComponents_ : current_->Components();
      placed.push_back(component);
    }
    AddItem(tag, componentClass, component);
  }

  void AddItem(const TcxTemplateTag& tag, const TClassInfo* componentClass, TComponent* component) {
    // The new item gets the container open at this point as its parent, so this has to come before
    // current_ moves.
    TcxComponentHTMLItem& item = prod_.GetItemClass(componentClass, component)(*current_);
    auto* form = As<TcxWebModuleHTMLItem>(&item);
    if (form != nullptr && prod_.formItem_ != nullptr)
      throw EcxWebHTMLParserException(msg::pages::kTooManyForms, tag.TagText, false);
    item.SetComponent(component);
    item.SetComponentClass(componentClass);
    item.SetTagText(tag.TagText);
    item.SetName(tag.Id);
    item.SetClassText(tag.ClassName);
    item.SetRender(tag.Render);
    // Only a container waits for a closing tag. After a button tag current_ stays put, and the
    // next tag becomes the button's sibling.
    if (auto* container = As<TcxWebContainerControlHTMLItem>(&item)) {
      container->SetRenderChildren(tag.RenderChildren);
      current_ = container;
      if (form != nullptr) prod_.formItem_ = form;
    }
  }

  void CloseTag(const TcxTemplateTag& tag) {
    const std::string lower = LowerCase(tag.ClassName);
    if (current_ == prod_.root_.get())
      Raise(Format(msg::pages::kUnexpectedClosingTag, {lower}),
            tag.ReadText(tag.ReadWithClassName));
    const TClassInfo* cls = current_->ComponentClass();
    // The tag name need only occur somewhere in the class name, ignoring case: "panel" closes a
    // container whose class name contains "Panel". The page module's class may lack the word
    // "form", so that name is accepted for it separately. A container without a class matches
    // nothing.
    const bool closes =
        (cls != nullptr && LowerCase(cls->ClassName()).find(lower) != std::string::npos) ||
        (lower == kFormClassText && cls == &prod_.module_.ClassType());
    if (!closes)
      Raise(Format(msg::pages::kExpectedClosingTag, {current_->ClassText()}),
            tag.ReadText(tag.ReadWithClassName));
    if (tag.Error) std::rethrow_exception(tag.Error);
    current_->SetEndTagText(tag.TagText);
    // The text before a closing tag still lies inside the container, so it is added before
    // current_ moves to the parent.
    current_->AddChild<TcxTextHTMLItem>(tag.TextBefore);
    current_ = static_cast<TcxComponentHTMLItem*>(current_->Parent());
  }

  TcxWebHTMLProd& prod_;
  TcxComponentHTMLItem* current_;
};

void TcxWebHTMLProd::Parse(const std::string& text) {
  Parse(ReadTemplateTags(text));
}

void TcxWebHTMLProd::Parse(const TcxTemplateTags& tags) {
  Parser(*this).Run(tags);
}

}  // namespace qs
