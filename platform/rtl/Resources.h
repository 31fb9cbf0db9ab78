// Named raw-data resources of the process: bytes built into the binaries (form designs, client
// files) that live as long as the process. Init functions register them; after start-up they
// are only read, from any thread. Names compare case-insensitively.
//
//   RegisterResource("TIt", kItForm, sizeof kItForm);   // from an init function
//   TResourceStream design("TIt");                       // EResNotFound when absent
//   std::optional<std::string_view> form = FindFormResource("TIt");
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/Streams.h"

namespace qs {

// Registers the bytes under the name without copying them; they must outlive every reader.
// A name already registered (in any letter case) raises EInvalidOperation.
void RegisterResource(std::string_view name, const void* data, size_t size);
// The bytes registered under the name, or nothing.
std::optional<std::string_view> FindResource(std::string_view name);
// The names of all resources in registration order.
std::vector<std::string> EnumerateResources();
// The binary design of a form or module class: the resource named after the class.
std::optional<std::string_view> FindFormResource(std::string_view className);

// A read-only stream over a registered resource.
class TResourceStream : public TPointerStream {
 public:
  // Raises EResNotFound "Resource <name> not found" when no resource has the name.
  explicit TResourceStream(std::string_view name);

 private:
  struct Bytes {
    std::string_view data;
  };
  explicit TResourceStream(Bytes bytes) : TPointerStream(bytes.data.data(), bytes.data.size()) {}
};

}  // namespace qs
