// TcxWebExistingComponentProducer: the component producer that places components a page module
// already has. A tag names the module itself (by the module's name, by the class text "form" or
// by a page class), or the module's component with the tag's id; it makes no component and
// assigns no property.
//
//   TcxWebExistingComponentProducer producer(page);
//   const TClassInfo* cls = nullptr;
//   producer.Produce(tag, true, cls, true);   // page->FindComponent(tag.Name)
#pragma once

#include "framework/intf/WebComponentProducer.h"

namespace qs {

class TcxWebExistingComponentProducer : public IcxWebComponentProducer {
 public:
  // The producer of the module (not owned).
  explicit TcxWebExistingComponentProducer(TComponent& module) : module_(module) {}

  // The class is the first of "TcxWeb", "Tcx", "T" and no prefix followed by the class text
  // that the class registry or the module's components know; raises
  // EcxComponentProducerException "The web classname in the tag: loom:%s is invalid" when
  // there is none.
  TComponent* Produce(const TcxWebHTMLComponent& tag, bool create,
                      const TClassInfo*& componentClass, bool assign) override;

 private:
  const TClassInfo* ResolveClass(const std::string& classText) const;

  TComponent& module_;
};

}  // namespace qs
