// TcxWebStyleObject: the base of the parts of a style that track which of their values were
// set (borders, numbering, shading). Only assigned values are written as CSS.
//
//   shading->SetColor(clWebBlue);   // marks wsavColor unless the style item is being read
#pragma once

#include <utility>

#include "platform/rtl/Object.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TBasecxWebStyle;

class TcxWebStyleObject : public TPersistent {
  QS_CLASS(TcxWebStyleObject)
 public:
  // A part of the style (not owned; may be null for a free-standing part).
  explicit TcxWebStyleObject(TBasecxWebStyle* style) : style_(style) {}
  TcxWebStyleObject(const TcxWebStyleObject&) = delete;
  TcxWebStyleObject& operator=(const TcxWebStyleObject&) = delete;

  // The style this part belongs to.
  TBasecxWebStyle* OwnerStyle() const { return style_; }
  // Update brackets of the owning style: change notices wait for the outermost EndUpdate.
  void BeginUpdate();
  void EndUpdate();
  // The owning style, for name paths.
  TPersistent* GetOwner() const override;

 protected:
  // Passes a change notice on to the owning style.
  void Changed();
  // True while the owning style item is read from a stream: values set then are not marked
  // assigned, the stream's own AssignedValues decide.
  bool IsLoading() const;
  // Stores the value and, unless loading, marks its flag assigned; a change notice follows when
  // the value or the flags changed.
  template <class V, class E>
  void SetAssignedValue(V& field, V value, TSet<E>& assigned, E flag) {
    bool changed = !(field == value);
    field = std::move(value);
    if (!IsLoading() && !assigned.Contains(flag)) {
      assigned.Include(flag);
      changed = true;
    }
    if (changed) Changed();
  }
  // Replaces the flags; a change notice follows when they differ.
  template <class E>
  void SetAssignedFlags(TSet<E>& assigned, TSet<E> values) {
    if (assigned == values) return;
    assigned = values;
    Changed();
  }

 private:
  TBasecxWebStyle* style_;
};

}  // namespace qs
