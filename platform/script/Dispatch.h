// Automation objects: the dispatch interface through which script engines reach the system's
// objects, their enumerators and the result codes both sides agree on.
//
//   DispatchPtr object = factory.Wrap(&request);
//   DISPID id;
//   if (Succeeded(object->GetIDsOfNames("Method", id))) {
//     OleVariant result;
//     TExcepInfo error;
//     object->Invoke(id, DISPATCH_PROPERTYGET, {}, &result, &error);
//   }
//
// A dispatch object is reference-counted (atomically) and freed by its last reference. Names
// are UTF-8; arguments are passed in call order (the first argument first).
#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace qs {

class OleVariant;

// A result code: the high bit set means failure.
using HResult = uint32_t;
inline constexpr bool Succeeded(HResult result) {
  return (result & 0x80000000u) == 0;
}
inline constexpr bool Failed(HResult result) {
  return !Succeeded(result);
}

inline constexpr HResult S_OK = 0;
inline constexpr HResult S_FALSE = 1;
inline constexpr HResult E_NOTIMPL = 0x80004001;
inline constexpr HResult E_POINTER = 0x80004003;
inline constexpr HResult E_ABORT = 0x80004004;
inline constexpr HResult E_FAIL = 0x80004005;
inline constexpr HResult E_OUTOFMEMORY = 0x8007000E;
inline constexpr HResult E_INVALIDARG = 0x80070057;
inline constexpr HResult DISP_E_UNKNOWNINTERFACE = 0x80020001;
inline constexpr HResult DISP_E_MEMBERNOTFOUND = 0x80020003;
inline constexpr HResult DISP_E_PARAMNOTFOUND = 0x80020004;
inline constexpr HResult DISP_E_TYPEMISMATCH = 0x80020005;
inline constexpr HResult DISP_E_UNKNOWNNAME = 0x80020006;
inline constexpr HResult DISP_E_EXCEPTION = 0x80020009;
inline constexpr HResult DISP_E_OVERFLOW = 0x8002000A;
inline constexpr HResult DISP_E_BADINDEX = 0x8002000B;
inline constexpr HResult DISP_E_BADPARAMCOUNT = 0x8002000E;
inline constexpr HResult TYPE_E_ELEMENTNOTFOUND = 0x8002802B;
// An engine name that names no engine ("invalid class string").
inline constexpr HResult CO_E_CLASSSTRING = 0x800401F3;

// The system's text for a result code, without a trailing full stop ("Unknown name" for
// DISP_E_UNKNOWNNAME); "Unexpected failure 0x%.8X" for codes it does not know.
std::string ResultText(HResult result);

// A member's identifier, valid for the object that gave it.
using DISPID = int32_t;
inline constexpr DISPID DISPID_VALUE = 0;     // the default member
inline constexpr DISPID DISPID_UNKNOWN = -1;  // no member
inline constexpr DISPID DISPID_NEWENUM = -4;  // the enumerator
inline constexpr DISPID DISPID_PROPERTYPUT = -3;

// What an Invoke asks for; a call may combine method and get (a call whose syntax cannot tell
// a method from an indexed read).
inline constexpr uint16_t DISPATCH_METHOD = 1;
inline constexpr uint16_t DISPATCH_PROPERTYGET = 2;
inline constexpr uint16_t DISPATCH_PROPERTYPUT = 4;
inline constexpr uint16_t DISPATCH_PROPERTYPUTREF = 8;

// What a failed Invoke says: with DISP_E_EXCEPTION its Description is the error's message.
struct TExcepInfo {
  uint16_t Code = 0;
  std::string Source;
  std::string Description;
  HResult SCode = 0;
};

// How a member is used, for engines whose syntax cannot tell a read from a call (JavaScript
// reads `a.b` before it calls it): a property is read at once, a method or a property with
// parameters is handed out as a function.
enum class TMemberKind { mkProperty, mkMethod };

// An object that scripts can use.
class IDispatch {
 public:
  virtual ~IDispatch() = default;
  IDispatch() = default;
  IDispatch(const IDispatch&) = delete;
  IDispatch& operator=(const IDispatch&) = delete;

  void AddRef() noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
  // Frees the object with its last reference.
  void Release() noexcept {
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete this;
  }

  // The number of type descriptions: 0 here.
  virtual HResult GetTypeInfoCount(unsigned& count) {
    count = 0;
    return S_OK;
  }
  // Type descriptions are not offered: E_NOTIMPL.
  virtual HResult GetTypeInfo() { return E_NOTIMPL; }
  // The identifier of the member with that name, letter case ignored; DISP_E_UNKNOWNNAME when
  // there is none.
  virtual HResult GetIDsOfNames(std::string_view name, DISPID& id) = 0;
  // How the member of that identifier is used.
  virtual TMemberKind GetMemberKind(DISPID id) = 0;
  // Reads, writes or calls the member. `result` may be nullptr when the caller needs none;
  // `error` is filled when the result is DISP_E_EXCEPTION.
  virtual HResult Invoke(DISPID id, uint16_t flags, std::span<OleVariant> args, OleVariant* result,
                         TExcepInfo* error) = 0;

 private:
  std::atomic<int> refs_{0};
};

// An owning reference to a dispatch object (or to an interface derived from it).
template <class T>
class TComPtr {
 public:
  TComPtr() = default;
  TComPtr(std::nullptr_t) {}  // NOLINT: implicit by design
  // Takes a reference of its own.
  explicit TComPtr(T* object) : object_(object) {
    if (object_ != nullptr) object_->AddRef();
  }
  TComPtr(const TComPtr& other) : TComPtr(other.object_) {}
  TComPtr(TComPtr&& other) noexcept : object_(std::exchange(other.object_, nullptr)) {}
  template <class U>
  requires std::is_convertible_v<U*, T*> TComPtr(const TComPtr<U>& other)  // NOLINT
      : TComPtr(other.Get()) {}
  ~TComPtr() { Reset(); }
  TComPtr& operator=(TComPtr other) noexcept {
    std::swap(object_, other.object_);
    return *this;
  }

  T* Get() const { return object_; }
  T* operator->() const { return object_; }
  T& operator*() const { return *object_; }
  explicit operator bool() const { return object_ != nullptr; }
  void Reset() {
    if (object_ != nullptr) std::exchange(object_, nullptr)->Release();
  }
  friend bool operator==(const TComPtr& a, const TComPtr& b) { return a.object_ == b.object_; }

 private:
  T* object_ = nullptr;
};

using DispatchPtr = TComPtr<IDispatch>;

// A dispatch object made by the caller: the pointer takes the first reference.
template <class T, class... A>
TComPtr<T> MakeDispatch(A&&... args) {
  return TComPtr<T>(new T(std::forward<A>(args)...));
}

// The enumerator of a collection, handed out by DISPID_NEWENUM as a dispatch object that also
// derives from this interface (find it with dynamic_cast).
class IEnumVARIANT {
 public:
  virtual ~IEnumVARIANT() = default;
  // Up to `count` elements into `elements`; S_OK when all were fetched, S_FALSE when fewer.
  virtual HResult Next(uint32_t count, OleVariant* elements, uint32_t& fetched) = 0;
  virtual HResult Skip(uint32_t count) = 0;
  virtual HResult Reset() = 0;
  // A new enumerator at the same position.
  virtual HResult Clone(DispatchPtr& clone) = 0;
};

}  // namespace qs
