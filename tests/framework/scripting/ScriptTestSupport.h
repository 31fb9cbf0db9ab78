// Calling wrappers the way script engines do: a name to an identifier, then Invoke with the
// arguments in call order.
#pragma once

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "framework/scripting/ScriptDispFactory.h"
#include "framework/scripting/ScriptObjectModel.h"
#include "platform/script/Dispatch.h"
#include "platform/script/OleVariant.h"

namespace qs::test {

// What one Invoke gave.
struct TInvokeResult {
  HResult Code = S_OK;
  OleVariant Value;
  TExcepInfo Error;
};

// Invokes the member of that name; a name the object does not know gives its result code.
inline TInvokeResult InvokeName(IDispatch& object, std::string_view name, uint16_t flags,
                                std::vector<OleVariant> args = {}) {
  TInvokeResult out;
  DISPID id = DISPID_UNKNOWN;
  out.Code = object.GetIDsOfNames(name, id);
  if (Succeeded(out.Code)) out.Code = object.Invoke(id, flags, args, &out.Value, &out.Error);
  return out;
}

inline TInvokeResult InvokeId(IDispatch& object, DISPID id, uint16_t flags,
                              std::vector<OleVariant> args = {}) {
  TInvokeResult out;
  out.Code = object.Invoke(id, flags, args, &out.Value, &out.Error);
  return out;
}

// A read or call that must succeed.
inline OleVariant Get(IDispatch& object, std::string_view name, std::vector<OleVariant> args = {}) {
  TInvokeResult r =
      InvokeName(object, name, DISPATCH_METHOD | DISPATCH_PROPERTYGET, std::move(args));
  EXPECT_EQ(r.Code, S_OK) << name << ": " << r.Error.Description;
  return r.Value;
}

inline DispatchPtr GetObject(IDispatch& object, std::string_view name,
                             std::vector<OleVariant> args = {}) {
  OleVariant value = Get(object, name, std::move(args));
  EXPECT_TRUE(value.IsObject()) << name;
  return value.Object();
}

inline void Put(IDispatch& object, std::string_view name, OleVariant value) {
  TInvokeResult r = InvokeName(object, name, DISPATCH_PROPERTYPUT, {std::move(value)});
  EXPECT_EQ(r.Code, S_OK) << name << ": " << r.Error.Description;
}

// The wrapper classes registered for each test, every thread's wrappers released after it.
class ScriptObjectModelTest : public ::testing::Test {
 protected:
  void SetUp() override { InitializeScriptObjectModel(); }
  void TearDown() override { FinalizeScriptObjectModel(); }
};

}  // namespace qs::test
