/*
 * Keeps one process-wide table from names to byte blocks, which it refers to and does not copy.
 * Registration takes the lock exclusively, while lookups and enumeration share it. Opening a
 * stream goes through the same lookup and turns a missing name into an exception.
 */
#include "platform/rtl/Resources.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

// Names in registration order for enumeration, and the bytes keyed by name for lookup.
struct ResourceRegistry {
  std::shared_mutex lock;
  std::vector<std::string> names;  // registration order
  std::unordered_map<std::string, std::string_view, CaseInsensitiveHash, CaseInsensitiveEqual>
      bytes;
};

ResourceRegistry& Registry() {
  // Built on the first call, so a registration made during static initialisation finds it ready.
  static ResourceRegistry registry;
  return registry;
}

std::string_view RequireResource(std::string_view name) {
  std::optional<std::string_view> bytes = FindResource(name);
  if (!bytes) throw EResNotFound(Format(msg::kResNotFound, {name}));
  return *bytes;
}

}  // namespace

void RegisterResource(std::string_view name, const void* data, size_t size) {
  ResourceRegistry& registry = Registry();
  std::unique_lock guard(registry.lock);
  std::string_view view(static_cast<const char*>(data), size);
  // The map decides whether the name is new. The list grows only afterwards, so a refused
  // duplicate is not enumerated twice.
  if (!registry.bytes.emplace(std::string(name), view).second)
    throw EInvalidOperation(Format(msg::kDuplicateResource, {name}));
  registry.names.emplace_back(name);
}

std::optional<std::string_view> FindResource(std::string_view name) {
  ResourceRegistry& registry = Registry();
  std::shared_lock guard(registry.lock);
  auto found = registry.bytes.find(name);
  if (found == registry.bytes.end()) return std::nullopt;
  return found->second;
}

std::vector<std::string> EnumerateResources() {
  ResourceRegistry& registry = Registry();
  std::shared_lock guard(registry.lock);
  return registry.names;
}

std::optional<std::string_view> FindFormResource(std::string_view className) {
  return FindResource(className);
}

// Bytes carries pointer and size from a single lookup to the private constructor.
TResourceStream::TResourceStream(std::string_view name)
    : TResourceStream(Bytes{RequireResource(name)}) {}

}  // namespace qs
