// TBasecxWebStyle and TcxWebStyle: the structured content of a style item (borders, font,
// numbering, shading) and the CSS properties it writes into a rule.
//
//   style->BeginUpdate();
//   style->Shading()->SetColor(clWebBlue);
//   style->Borders()->SetStyle(wbsSolid);
//   style->EndUpdate();          // one change notice to the item's listeners
//   style->WriteStyle(builder);  // background-color:#0000ff; border-style:solid; color:...
#pragma once

#include <memory>

#include "platform/rtl/Object.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebBorders;
class TcxWebFont;
class TcxWebNumbering;
class TcxWebShading;
class TcxWebStyleItem;

class TBasecxWebStyle : public TPersistent {
  QS_CLASS(TBasecxWebStyle)
 public:
  // A style with default parts; the font's changes become the style's.
  TBasecxWebStyle();
  ~TBasecxWebStyle() override;
  TBasecxWebStyle(const TBasecxWebStyle&) = delete;
  TBasecxWebStyle& operator=(const TBasecxWebStyle&) = delete;

  // The owned parts; assigning to them copies.
  TcxWebBorders* Borders() const { return borders_.get(); }
  TcxWebFont* Font() const { return font_.get(); }
  TcxWebNumbering* Numbering() const { return numbering_.get(); }
  TcxWebShading* Shading() const { return shading_.get(); }

  // Nested updates: change notices wait for the outermost EndUpdate, which gives one.
  void BeginUpdate();
  void EndUpdate();
  // Passes a change notice on unless an update is open.
  void Changed();
  // True while the style's values are read from a stream; never for a free-standing style.
  virtual bool IsLoading() const { return false; }

  // Copies all four parts of another style inside one update.
  void Assign(const TPersistent* source) override;
  // Resets borders, numbering and shading to their defaults inside one update.
  void RestoreDefaults();
  // Writes shading, borders, font and numbering, in this order.
  void WriteStyle(TcxHTMLTextBuilder& builder) const;

 protected:
  // Receives the change notices that are passed on; nothing here.
  virtual void DoChanged() {}

 private:
  std::unique_ptr<TcxWebBorders> borders_;
  std::unique_ptr<TcxWebFont> font_;
  std::unique_ptr<TcxWebNumbering> numbering_;
  std::unique_ptr<TcxWebShading> shading_;
  int updateCount_ = 0;
};

// The style of a style item: its change notices reach the item's listeners.
class TcxWebStyle : public TBasecxWebStyle {
  QS_CLASS(TcxWebStyle)
 public:
  // The style of the item (not owned).
  explicit TcxWebStyle(TcxWebStyleItem* item) : item_(item) {}

  TcxWebStyleItem* Item() const { return item_; }
  // True while the item is being loaded.
  bool IsLoading() const override;
  // The item, for name paths.
  TPersistent* GetOwner() const override;

 protected:
  void DoChanged() override;

 private:
  TcxWebStyleItem* item_;
};

}  // namespace qs
