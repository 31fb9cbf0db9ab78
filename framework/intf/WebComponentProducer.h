// IcxWebComponentProducer: what the HTML production asks for each "loom" tag of a template —
// the page module's component the tag names, found or made, with the tag's properties.
//
//   TcxWebHTMLComponent tag{"Button", "Button1", "", {}};
//   tag.Properties.Add("Caption=OK");
//   const TClassInfo* cls = nullptr;
//   TComponent* button = producer.Produce(tag, page->IsFirstRequest(), cls, true);
#pragma once

#include <string>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/StringList.h"

namespace qs {

class TClassInfo;
class TComponent;

// A tag as the production read it.
struct TcxWebHTMLComponent {
  // The class name as written after "loom:".
  std::string ClassText;
  // The tag's id.
  std::string Name;
  // The name of the enclosing container tag's component; "" at top level.
  std::string ParentName;
  // The tag's other attributes as name=value lines, the first occurrence of each name only.
  TStringList Properties;
};

// A tag the producer refuses; the production reports it with the tag's text.
QS_DECLARE_EXCEPTION(EcxComponentProducerException, Exception);

class IcxWebComponentProducer {
 public:
  virtual ~IcxWebComponentProducer() = default;
  // The component the tag names, or nullptr; componentClass returns the class the tag resolved
  // to. Components may be made and properties assigned only when create is true, and assigned
  // only when assign is true too. Raises EcxComponentProducerException.
  virtual TComponent* Produce(const TcxWebHTMLComponent& tag, bool create,
                              const TClassInfo*& componentClass, bool assign) = 0;
};

}  // namespace qs
