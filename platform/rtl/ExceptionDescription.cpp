/*
 * Rethrows a held exception to sort it by type and turns it into a class name, a message and a
 * host file path. The handler for Exception must precede the one for std::exception, its base, or
 * the class name and path would be lost.
 */
#include "platform/rtl/ExceptionDescription.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "platform/rtl/Exceptions.h"

namespace qs {
namespace {

std::string TypeName(const std::type_info* type) {
  if (type == nullptr) return {};
  int status = 0;
  // The demangler allocates with malloc, hence free as the deleter.
  std::unique_ptr<char, decltype(&std::free)> name(
      abi::__cxa_demangle(type->name(), nullptr, nullptr, &status), &std::free);
  return status == 0 && name != nullptr ? std::string(name.get()) : std::string(type->name());
}

}  // namespace

TExceptionDescription DescribeException(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const Exception& e) {
    return {e.ClassName(), e.Message(), HostPathOf(e)};
  } catch (const std::exception& e) {
    return {TypeName(&typeid(e)), e.what(), {}};
  } catch (...) {
    return {TypeName(abi::__cxa_current_exception_type()), {}, {}};
  }
}

}  // namespace qs
