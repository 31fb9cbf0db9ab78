// The class registry: classes that streams and templates can name.
//
//   RegisterClass(TButton::StaticClass());
//   const TClassInfo& c = FindClass("TButton");   // EClassNotFound "Class %s not found"
#pragma once

#include <string_view>
#include <vector>

#include "platform/rtl/Object.h"

namespace qs {

// Registers the class; registering it again does nothing, another class of the same name
// raises EFilerError "A class named %s already exists".
void RegisterClass(const TClassInfo& cls);
void UnregisterClass(const TClassInfo& cls);
// The registered class of that name (case-insensitive), or nullptr.
const TClassInfo* GetClass(std::string_view name);
// The registered class of that name; raises EClassNotFound when there is none.
const TClassInfo& FindClass(std::string_view name);
// Every registered class, in registration order.
std::vector<const TClassInfo*> RegisteredClasses();

}  // namespace qs
