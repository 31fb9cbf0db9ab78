// TcxWebComponentProducer: the component producer of the HTML production. A "loom" tag names
// the page module itself (by the module's name) or the module's component with the tag's id;
// on a first request a tag whose component the module lacks makes it, and the tag's attributes
// are set on the component's published properties. An attribute that names no property it can
// set becomes an HTML attribute of a control (style as CSS properties), or is refused.
//
//   TcxWebComponentProducer producer(*page);
//   TcxWebHTMLComponent tag{"Button", "Button1", "It", {}};
//   tag.Properties.Add("Caption=a, b");
//   tag.Properties.Add("onmouseover=hint()");   // no property: onmouseover="hint()" on the button
//   const TClassInfo* cls = nullptr;
//   producer.Produce(tag, page->IsFirstRequest(), cls, true);   // a TcxWebButton owned by page
#pragma once

#include <string>
#include <vector>

#include "framework/intf/WebComponentProducer.h"

namespace qs {

class TStrings;

class TcxWebComponentProducer : public IcxWebComponentProducer {
 public:
  // The producer of the module (not owned).
  explicit TcxWebComponentProducer(TComponent& module);
  // Frees the components it made while the module is being designed.
  ~TcxWebComponentProducer() override;
  TcxWebComponentProducer(const TcxWebComponentProducer&) = delete;
  TcxWebComponentProducer& operator=(const TcxWebComponentProducer&) = delete;

  // The module when the tag's id is the module's name; otherwise the class of the class text
  // ("form": the module's class; else the first of "TcxWeb", "Tcx", "T" and no prefix followed
  // by the text that the class registry or the module's components know) and the module's
  // component of the tag's id, or the module for a page class. With create, an existing
  // component must be of exactly that class and a missing one is made, owned by the module and
  // put into the tag's parent container; with assign too, the tag's properties are set
  // (raising). Raises EcxComponentProducerException "The web classname in the tag: loom:%s is
  // invalid" and "The class name of the component: %s is not: %s"; the platform's name errors
  // of a made component propagate.
  TComponent* Produce(const TcxWebHTMLComponent& tag, bool create,
                      const TClassInfo*& componentClass, bool assign) override;
  // SetProperty for every name=value line, in order.
  void AssignProperties(TComponent& component, const TStrings& properties, bool raise);
  // Sets the published property at the dotted path (through the object properties before its
  // last name) from the value text. What cannot be set is dropped unless raise is true: then
  // a control takes it as a custom HTML attribute ("style" as its CSS declarations), and any
  // other component raises EcxComponentProducerException "Cannot assign the property %s of the
  // %s component.".
  void SetProperty(TComponent& component, const std::string& path, bool raise,
                   const std::string& value);

  TComponent& Module() const { return module_; }
  // The components made while the module is being designed; empty at run time, when what it
  // makes belongs to the module.
  const std::vector<TComponent*>& DesignCreated() const { return designCreated_; }

 private:
  const TClassInfo* ResolveClass(const std::string& classText) const;
  TComponent* CreateComponent(const TcxWebHTMLComponent& tag, const TClassInfo& cls);
  // The value as a custom attribute of a control; false for a component that is none.
  bool AddCustomAttribute(TComponent& component, const std::string& path,
                          const std::string& value) const;

  TComponent& module_;
  std::vector<TComponent*> designCreated_;
};

}  // namespace qs
