/*
 * Reads and writes published properties as text, driven by the property tables of the metaclasses.
 * A dotted path is first walked to the object that holds its last name, then the property's kind
 * selects the conversion between text and the value that its Get and Set functions exchange. Sets
 * have their own pair of converters, used in both directions. Names of components and event
 * handlers are looked up in the root the caller passes, so without a root such a property can only
 * be cleared.
 */
#include "platform/rtl/PropertyAccess.h"

#include "platform/rtl/Component.h"
#include "platform/rtl/Exceptions.h"
#include "platform/rtl/Format.h"
#include "platform/rtl/Messages.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/SysUtils.h"
#include "platform/rtl/Unicode.h"

namespace qs {

// Each round consumes one leading name: for "Font.Size" it looks up "Font", moves to that object
// and leaves "Size" in last. A path without a dot returns the instance unchanged, and whether the
// last name exists is not checked here. The result in last is a view into path, so it is valid
// only as long as the caller's text.
TObject* ResolvePropOwner(TObject* instance, std::string_view path, std::string_view& last) {
  TObject* target = instance;
  last = path;
  for (size_t dot = last.find('.'); dot != std::string_view::npos; dot = last.find('.')) {
    const TPropInfo* prop = target->ClassType().FindProperty(last.substr(0, dot));
    if (prop == nullptr || prop->Kind != TTypeKind::tkClass) return nullptr;
    target = std::get<TObject*>(prop->Get(target));
    if (target == nullptr) return nullptr;
    last = last.substr(dot + 1);
  }
  return target;
}

TPropTarget ResolvePropPath(TObject* instance, std::string_view path) {
  std::string_view last;
  TObject* target = ResolvePropOwner(instance, path, last);
  const TPropInfo* prop = target != nullptr ? target->ClassType().FindProperty(last) : nullptr;
  // A missing step, a nil sub-object and an unknown last name all end here, and the message
  // carries the whole path.
  if (prop == nullptr) throw EReadError(Format(msg::kUnknownProperty, {path}));
  return {target, prop};
}

std::string SetToString(const TEnumInfo& elements, uint64_t bits) {
  std::string text = "[";
  // A 64-bit mask has no bit 64 and shifting that far is undefined, hence the second bound. With
  // names a, b, c, bits 5 gives "[a,c]"; bits without a name are left out.
  for (size_t i = 0; i < elements.Names.size() && i < 64; ++i) {
    if ((bits & (uint64_t{1} << i)) == 0) continue;
    if (text.size() > 1) text += ',';
    text += elements.Names[i];
  }
  return text + "]";
}

uint64_t StringToSet(const TEnumInfo& elements, std::string_view text) {
  std::string body = Trim(text);
  if (!body.empty() && body.front() == '[') body.erase(0, 1);
  if (!body.empty() && body.back() == ']') body.pop_back();
  uint64_t bits = 0;
  size_t start = 0;
  // The bound includes body.size() so that empty text and a trailing comma end in one empty piece,
  // which is skipped. For "a, b" the pieces start at 0 and 2, then start becomes 5 and the loop
  // ends. A repeated name sets the same bit again.
  while (start <= body.size()) {
    size_t comma = body.find(',', start);
    if (comma == std::string::npos) comma = body.size();
    std::string name = Trim(std::string_view(body).substr(start, comma - start));
    if (!name.empty()) {
      int index = elements.IndexOf(name);
      if (index < 0 || index >= 64)
        throw EConvertError(Format(msg::kInvalidPropertyElement, {name}));
      bits |= uint64_t{1} << index;
    }
    start = comma + 1;
  }
  return bits;
}

std::string GetPropText(TObject* instance, const TPropInfo& prop) {
  TPropValue value = prop.Get(instance);
  switch (prop.Kind) {
    case TTypeKind::tkInteger: {
      int64_t v = std::get<int64_t>(value);
      std::string ident;
      if (prop.Integer != nullptr && prop.Integer->ToIdent && prop.Integer->ToIdent(v, ident))
        return ident;
      // Reached when the property has no identifier table or the table has no name for this value.
      return IntToStr(v);
    }
    case TTypeKind::tkInt64:
      return IntToStr(std::get<int64_t>(value));
    case TTypeKind::tkChar:
      return std::string(1, static_cast<char>(std::get<int64_t>(value)));
    case TTypeKind::tkWChar:
      return Utf16ToUtf8(std::u16string(1, static_cast<char16_t>(std::get<int64_t>(value))));
    case TTypeKind::tkEnumeration: {
      int64_t v = std::get<int64_t>(value);
      // A stored value outside the name list is shown as its number instead of indexing past the
      // end.
      if (v < 0 || v >= static_cast<int64_t>(prop.Enum->Names.size())) return IntToStr(v);
      return prop.Enum->Names[static_cast<size_t>(v)];
    }
    case TTypeKind::tkSet:
      return SetToString(*prop.Enum, static_cast<uint64_t>(std::get<int64_t>(value)));
    case TTypeKind::tkFloat:
      return FloatToStr(std::get<double>(value));
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      return std::get<std::string>(value);
    case TTypeKind::tkVariant:
      return std::get<Variant>(value).AsString();
    case TTypeKind::tkClass: {
      // Nil and objects that are no components both give empty text.
      auto* component = dynamic_cast<TComponent*>(std::get<TObject*>(value));
      return component != nullptr ? component->Name() : std::string();
    }
    case TTypeKind::tkMethod:
      return std::get<TMethodValue>(value).Name;
  }
  return {};
}

std::string GetPropText(TObject* instance, std::string_view path) {
  TPropTarget t = ResolvePropPath(instance, path);
  return GetPropText(t.instance, *t.prop);
}

void SetPropText(TObject* instance, const TPropInfo& prop, std::string_view text,
                 TComponent* lookupRoot) {
  if (!prop.IsWritable()) throw EReadError(msg::kPropertyReadOnly);
  switch (prop.Kind) {
    case TTypeKind::tkInteger: {
      int64_t v = 0;
      // Identifiers are tried first; only text that is none of them is parsed as a number.
      if (prop.Integer != nullptr && prop.Integer->FromIdent && prop.Integer->FromIdent(text, v)) {
        prop.Set(instance, v);
      } else {
        prop.Set(instance, static_cast<int64_t>(StrToInt(text)));
      }
      return;
    }
    case TTypeKind::tkInt64:
      prop.Set(instance, StrToInt64(text));
      return;
    case TTypeKind::tkChar:
      prop.Set(instance,
               static_cast<int64_t>(text.empty() ? 0 : static_cast<unsigned char>(text[0])));
      return;
    case TTypeKind::tkWChar: {
      const std::u16string wide = Utf8ToUtf16(text);
      // Takes only the first UTF-16 unit, so a character outside the basic plane is cut to its
      // high surrogate.
      prop.Set(instance, static_cast<int64_t>(wide.empty() ? 0 : wide[0]));
      return;
    }
    case TTypeKind::tkEnumeration: {
      int index = prop.Enum->IndexOf(text);
      if (index < 0) throw EConvertError(Format(msg::kInvalidPropertyElement, {text}));
      prop.Set(instance, static_cast<int64_t>(index));
      return;
    }
    case TTypeKind::tkSet:
      prop.Set(instance, static_cast<int64_t>(StringToSet(*prop.Enum, text)));
      return;
    case TTypeKind::tkFloat:
      prop.Set(instance, StrToFloat(text));
      return;
    case TTypeKind::tkString:
    case TTypeKind::tkWString:
      prop.Set(instance, std::string(text));
      return;
    case TTypeKind::tkVariant:
      prop.Set(instance, Variant(std::string(text)));
      return;
    case TTypeKind::tkClass: {
      if (text.empty() || SameText(text, "nil")) {
        prop.Set(instance, static_cast<TObject*>(nullptr));
        return;
      }
      TComponent* component = lookupRoot != nullptr ? lookupRoot->FindComponent(text) : nullptr;
      if (component == nullptr) throw EConvertError(msg::kInvalidPropertyValue);
      prop.Set(instance, static_cast<TObject*>(component));
      return;
    }
    case TTypeKind::tkMethod: {
      if (text.empty()) {
        prop.Set(instance, TMethodValue{});
        return;
      }
      const TMethodInfo* method =
          lookupRoot != nullptr ? lookupRoot->ClassType().FindMethod(text) : nullptr;
      // The bound function travels as a std::any, so its signature must match the event's type
      // exactly before it is handed over.
      if (method == nullptr || !prop.EventType || method->Signature != *prop.EventType)
        throw EConvertError(msg::kInvalidPropertyValue);
      // Stores the name as declared, whatever case the text used. The bound function keeps a plain
      // pointer to lookupRoot, which must therefore outlive the event's use.
      prop.Set(instance, TMethodValue{lookupRoot, method->Name, method->Bind(lookupRoot)});
      return;
    }
  }
}

void SetPropText(TObject* instance, std::string_view path, std::string_view text,
                 TComponent* lookupRoot) {
  TPropTarget t = ResolvePropPath(instance, path);
  // For "Font.Size" the value is set on the Font object itself; the outer object's own setter for
  // Font does not run.
  SetPropText(t.instance, *t.prop, text, lookupRoot);
}

}  // namespace qs
