/*
 * Publishes collections and their items to scripts through member tables whose entries forward to
 * the wrapped object. Arguments and results travel as TPropValue, with integers widened to int64_t
 * on the way out and narrowed to int on the way in. The item wrapper also remembers its collection
 * and ID, from which WrappedExists tells whether the item is still there. The collection wrapper
 * adds no state of its own.
 */
#include "framework/scripting/ScriptDispCollection.h"

#include "framework/scripting/Messages.h"
#include "platform/rtl/Collection.h"
#include "platform/rtl/Format.h"

namespace qs {

namespace {

// Relies on the member declaring its first parameter as an Integer: std::get throws if the
// argument holds another type.
int IndexArg(TcxScriptArgs args) {
  return static_cast<int>(std::get<int64_t>(args[0]));
}

}  // namespace

// The description is built on the first call and shared from then on. It names TCollectionItem as
// the class served, which TcxScriptDispClassFactory compares with an object's class when it picks
// a wrapper.
const TcxScriptDispMeta& TcxScriptDispCollectionItemImpl::StaticClass() {
  using W = TcxScriptDispCollectionItemImpl;
  static const TcxScriptDispClass<W> info(
      "TcxScriptDispCollectionItemImpl", &TcxScriptDispPersistentImpl::StaticClass(),
      &TCollectionItem::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType collection = TcxScriptType::Object(&TCollection::StaticClass());
        m.Function("GetNamePath_", {}, TcxScriptType::String(),
                   [](W& w, TcxScriptArgs) -> TPropValue {
                     return w.Object<TCollectionItem>().GetNamePath();
                   });
        m.ReadWrite(
            "Collection", collection,
            [](W& w) -> TPropValue { return w.Object<TCollectionItem>().Collection(); },
            [](W&, const TPropValue&) {
              // The message puts the second argument first: "The object cannot write Collection:
              // it has no such operation".
              throw EInvalidOperation(
                  Format(msg::scripting::kMemberUnsupported, {"Collection", "write"}));
            });
        m.Read("ID", TcxScriptType::Integer(),
               [](W& w) -> TPropValue { return int64_t{w.Object<TCollectionItem>().ID()}; });
        m.ReadWrite(
            "Index", TcxScriptType::Integer(),
            [](W& w) -> TPropValue { return int64_t{w.Object<TCollectionItem>().Index()}; },
            [](W& w, const TPropValue& value) {
              w.Object<TCollectionItem>().SetIndex(static_cast<int>(std::get<int64_t>(value)));
            });
        m.ReadWrite(
            "DisplayName", TcxScriptType::String(),
            [](W& w) -> TPropValue { return w.Object<TCollectionItem>().DisplayName(); },
            [](W&, const TPropValue&) {
              throw EInvalidOperation(
                  Format(msg::scripting::kMemberUnsupported, {"DisplayName", "write"}));
            });
      });
  return info;
}

TcxScriptDispCollectionItemImpl::TcxScriptDispCollectionItemImpl(TObject* wrapped)
    : TcxScriptDispPersistentImpl(wrapped) {
  // An item outside any collection leaves collection_ null, which WrappedExists takes as nothing
  // to look up.
  if (auto* item = As<TCollectionItem>(wrapped)) {
    collection_ = item->Collection();
    id_ = item->ID();
  }
}

bool TcxScriptDispCollectionItemImpl::WrappedExists() const {
  // The lookup uses the remembered collection and ID and never reads the item, whose memory may be
  // gone. Comparing addresses alone would not do: a new item may take the freed one's address, but
  // under another ID it is not what FindItemID returns for the old one. An item that has moved to
  // another collection counts as gone too.
  return collection_ == nullptr || collection_->FindItemID(id_) == Wrapped();
}

const TcxScriptDispMeta& TcxScriptDispCollectionImpl::StaticClass() {
  using W = TcxScriptDispCollectionImpl;
  static const TcxScriptDispClass<W> info(
      "TcxScriptDispCollectionImpl", &TcxScriptDispPersistentImpl::StaticClass(),
      &TCollection::StaticClass(), [](TcxScriptMemberTable<W>& m) {
        const TcxScriptType item = TcxScriptType::Object(&TCollectionItem::StaticClass());
        const TcxScriptParam index{"Index", TcxScriptType::Integer()};
        m.Read("Count", TcxScriptType::Integer(),
               [](W& w) -> TPropValue { return int64_t{w.Object<TCollection>().Count()}; });
        // The owner may be an object of any class, so the result type names none.
        m.Function("Owner_", {}, TcxScriptType::Object(), [](W& w, TcxScriptArgs) -> TPropValue {
          return w.Object<TCollection>().GetOwner();
        });
        m.Function("Add", {}, item,
                   [](W& w, TcxScriptArgs) -> TPropValue { return w.Object<TCollection>().Add(); });
        m.Procedure("Clear", {}, [](W& w, TcxScriptArgs) { w.Object<TCollection>().Clear(); });
        m.Procedure("Delete", {index}, [](W& w, TcxScriptArgs args) {
          w.Object<TCollection>().Delete(IndexArg(args));
        });
        m.Function("Insert", {index}, item, [](W& w, TcxScriptArgs args) -> TPropValue {
          return w.Object<TCollection>().Insert(IndexArg(args));
        });
        m.Indexed("Items", {index}, item, [](W& w, TcxScriptArgs args) -> TPropValue {
          return w.Object<TCollection>().Items(IndexArg(args));
        });
      });
  return info;
}

}  // namespace qs
