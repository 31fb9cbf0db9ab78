/*
 * Keeps one process-wide list of class descriptions, searched by name, behind a reader-writer
 * lock: registration and removal hold it alone, lookups share it. The list stores bare pointers,
 * so a registered class must stay alive until it is unregistered.
 */
#include "platform/rtl/ClassRegistry.h"

#include <mutex>
#include <shared_mutex>
#include <vector>

#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/SysUtils.h"

namespace qs {
namespace {

struct Registry {
  std::shared_mutex lock;
  std::vector<const TClassInfo*> classes;

  // Takes no lock itself: the caller holds one, and std::shared_mutex must not be locked twice by
  // one thread.
  const TClassInfo* Find(std::string_view name) const {
    for (const TClassInfo* c : classes)
      if (SameText(c->ClassName(), name)) return c;
    return nullptr;
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterClass(const TClassInfo& cls) {
  Registry& r = TheRegistry();
  std::unique_lock guard(r.lock);
  const TClassInfo* existing = r.Find(cls.ClassName());
  if (existing == &cls) return;
  if (existing != nullptr) throw EFilerError(Format(msg::kDuplicateClass, {cls.ClassName()}));
  r.classes.push_back(&cls);
}

void UnregisterClass(const TClassInfo& cls) {
  Registry& r = TheRegistry();
  std::unique_lock guard(r.lock);
  std::erase(r.classes, &cls);
}

const TClassInfo* GetClass(std::string_view name) {
  Registry& r = TheRegistry();
  std::shared_lock guard(r.lock);
  return r.Find(name);
}

const TClassInfo& FindClass(std::string_view name) {
  const TClassInfo* cls = GetClass(name);
  if (cls == nullptr) throw EClassNotFound(Format(msg::kClassNotFound, {name}));
  return *cls;
}

std::vector<const TClassInfo*> RegisteredClasses() {
  Registry& r = TheRegistry();
  std::shared_lock guard(r.lock);
  // The copy is made while the guard is still held, so the caller can walk it freely.
  return r.classes;
}

}  // namespace qs
