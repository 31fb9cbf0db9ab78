// A dispatch object made of named members with handlers, its enumerator, and a site that hands
// out named items and records the errors of a run; for the engines' tests.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/rtl/SysUtils.h"
#include "platform/script/Dispatch.h"
#include "platform/script/OleVariant.h"
#include "platform/script/ScriptEngine.h"

namespace qs::test {

// A member's handler: the Invoke flags and arguments in, the result (or a failure) out.
using MemberHandler =
    std::function<HResult(uint16_t flags, std::span<OleVariant> args, OleVariant& result)>;

class FakeEnumerator final : public IDispatch, public IEnumVARIANT {
 public:
  explicit FakeEnumerator(std::vector<OleVariant> items, size_t position = 0)
      : items_(std::move(items)), position_(position) {}
  HResult GetIDsOfNames(std::string_view, DISPID&) override { return DISP_E_UNKNOWNNAME; }
  TMemberKind GetMemberKind(DISPID) override { return TMemberKind::mkProperty; }
  HResult Invoke(DISPID, uint16_t, std::span<OleVariant>, OleVariant*, TExcepInfo*) override {
    return DISP_E_MEMBERNOTFOUND;
  }
  HResult Next(uint32_t count, OleVariant* elements, uint32_t& fetched) override {
    if (count != 1) return E_INVALIDARG;
    fetched = 0;
    if (position_ >= items_.size()) return S_FALSE;
    elements[0] = items_[position_++];
    fetched = 1;
    return S_OK;
  }
  HResult Skip(uint32_t count) override {
    position_ += count;
    return S_OK;
  }
  HResult Reset() override {
    position_ = 0;
    return S_OK;
  }
  HResult Clone(DispatchPtr& clone) override {
    clone = MakeDispatch<FakeEnumerator>(items_, position_);
    return S_OK;
  }

 private:
  std::vector<OleVariant> items_;
  size_t position_;
};

class FakeObject final : public IDispatch {
 public:
  // Counts the live fakes, so that tests see every reference released.
  static inline std::atomic<int> live{0};
  FakeObject() { ++live; }
  ~FakeObject() override { --live; }

  // A member of the name (DISPIDs count from 1).
  FakeObject& Member(std::string name, TMemberKind kind, MemberHandler handler) {
    members_.push_back({std::move(name), kind, std::move(handler)});
    return *this;
  }
  // A read/write property holding a value; every put is recorded in `puts`.
  FakeObject& Property(std::string name, OleVariant initial) {
    auto value = std::make_shared<OleVariant>(std::move(initial));
    return Member(std::move(name), TMemberKind::mkProperty,
                  [this, value](uint16_t flags, std::span<OleVariant> args, OleVariant& result) {
                    if ((flags & DISPATCH_PROPERTYPUT) != 0) {
                      if (args.size() != 1) return DISP_E_BADPARAMCOUNT;
                      *value = args[0];
                      puts.push_back(args[0]);
                      return S_OK;
                    }
                    result = *value;
                    return S_OK;
                  });
  }
  // A method that records its arguments in `calls` and answers `answer`.
  FakeObject& Method(std::string name, OleVariant answer = {}) {
    return Member(std::move(name), TMemberKind::mkMethod,
                  [this, answer](uint16_t, std::span<OleVariant> args, OleVariant& result) {
                    calls.emplace_back(args.begin(), args.end());
                    result = answer;
                    return S_OK;
                  });
  }
  FakeObject& Default(MemberHandler handler) {
    default_ = std::move(handler);
    return *this;
  }
  // The enumerator DISPID_NEWENUM hands out, instead of a new one over the items.
  FakeObject& Enumerator(DispatchPtr enumerator) {
    enumerator_ = std::move(enumerator);
    enumerable_ = true;
    return *this;
  }
  FakeObject& Items(std::vector<OleVariant> items) {
    items_ = std::move(items);
    enumerable_ = true;
    return *this;
  }

  // Drops the members, items and records, and with them references to objects (itself too).
  void Clear() {
    members_.clear();
    default_ = nullptr;
    items_.clear();
    enumerator_.Reset();
    calls.clear();
    puts.clear();
  }

  HResult GetIDsOfNames(std::string_view name, DISPID& id) override {
    for (size_t i = 0; i < members_.size(); ++i) {
      if (SameText(members_[i].name, name)) {
        id = static_cast<DISPID>(i + 1);
        return S_OK;
      }
    }
    id = DISPID_UNKNOWN;
    return DISP_E_UNKNOWNNAME;
  }
  TMemberKind GetMemberKind(DISPID id) override {
    return id >= 1 && static_cast<size_t>(id) <= members_.size() ? members_[id - 1].kind
                                                                 : TMemberKind::mkProperty;
  }
  HResult Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args, OleVariant* result,
                 TExcepInfo* error) override {
    OleVariant ignored;
    OleVariant& out = result != nullptr ? *result : ignored;
    HResult answer = DISP_E_MEMBERNOTFOUND;
    if (id == DISPID_NEWENUM) {
      if (!enumerable_) return DISP_E_UNKNOWNINTERFACE;
      out = enumerator_ ? OleVariant(enumerator_)
                        : OleVariant(DispatchPtr(MakeDispatch<FakeEnumerator>(items_)));
      return S_OK;
    }
    if (id == DISPID_VALUE) {
      if (default_) answer = default_(flags, args, out);
    } else if (id >= 1 && static_cast<size_t>(id) <= members_.size()) {
      answer = members_[id - 1].handler(flags, args, out);
    }
    if (answer == DISP_E_EXCEPTION && error != nullptr) error->Description = exceptionText;
    return answer;
  }

  std::vector<std::vector<OleVariant>> calls;
  std::vector<OleVariant> puts;
  // The description a handler's DISP_E_EXCEPTION carries.
  std::string exceptionText = "The member failed";

 private:
  struct Entry {
    std::string name;
    TMemberKind kind;
    MemberHandler handler;
  };
  std::vector<Entry> members_;
  MemberHandler default_;
  std::vector<OleVariant> items_;
  DispatchPtr enumerator_;
  bool enumerable_ = false;
};

using FakePtr = TComPtr<FakeObject>;

// A site of named objects that records the errors and which items were asked for.
class RecordingSite final : public IScriptSite {
 public:
  void Add(const std::string& name, DispatchPtr object) { items_[name] = std::move(object); }
  void Clear() { items_.clear(); }
  HResult GetItemInfo(std::string_view name, DispatchPtr& item) override {
    asked.emplace_back(name);
    for (const auto& [key, object] : items_) {
      if (SameText(key, name)) {
        item = object;
        return S_OK;
      }
    }
    return TYPE_E_ELEMENTNOTFOUND;
  }
  void OnScriptError(const TScriptErrorInfo& error) override { errors.push_back(error); }

  std::vector<std::string> asked;
  std::vector<TScriptErrorInfo> errors;

 private:
  std::map<std::string, DispatchPtr> items_;
};

}  // namespace qs::test
