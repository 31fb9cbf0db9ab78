// IScriptVariableName: the name under which scripts and producers know an object of a page
// (web components and style controllers answer their component name).
//
//   if (auto* named = As<IScriptVariableName>(component)) named->GetScriptName();
#pragma once

#include <string>

namespace qs {

class IScriptVariableName {
 public:
  virtual ~IScriptVariableName() = default;
  // The variable name of the object in page scripts.
  virtual std::string GetScriptName() const = 0;
};

}  // namespace qs
