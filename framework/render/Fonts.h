// TcxWebFont and TcxWebFontSize: fonts as the framework's styles hold them and write them as
// CSS, and DefaultWebFont, the font of controls without a style.
//
//   TcxWebFont font;
//   font.SetOnChange([](TcxWebFont*) { /* restyle */ });
//   font.BeginUpdate();
//   font.SetName("Verdana");
//   font.SetBold(true);
//   font.Size()->SetValue(12);
//   font.EndUpdate();                 // the hook runs once
//   font.WriteFontStyle(builder);     // color:windowtext; font-family:Verdana; font-size:12pt;
//                                     // font-weight:bold;
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "framework/render/Colors.h"
#include "framework/render/Units.h"
#include "platform/rtl/Object.h"
#include "platform/rtl/StringList.h"
#include "platform/rtl/TypeInfo.h"

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebFont;

// The CSS font properties; the "not set" value of each writes nothing.
QS_ENUM(TcxWebFontDecoration, wfdNone, wfdUnderline, wfdOverline, wfdLineThrough);
using TcxWebFontDecorations = TSet<TcxWebFontDecoration>;
QS_ENUM(TcxWebFontStyle, wfsNotSet, wfsNormal, wfsItalic, wfsOblique);
QS_ENUM(TcxWebFontTransform, wftNotSet, wftCapitalize, wftUppercase, wftLowercase, wftNone);
QS_ENUM(TcxWebFontVariant, wfvNotSet, wfvNormal, wfvSmallCaps);
QS_ENUM(TcxWebFontWeight, wfwNotSet, wfwNormal, wfwBold, wfwBolder, wfwLighter, wfw100, wfw200,
        wfw300, wfw400, wfw500, wfw600, wfw700, wfw800, wfw900);

// The CSS font-weight value: "normal", "bold", "bolder", "lighter", "100" ... "900"; empty for
// wfwNotSet.
std::string_view WebFontWeightText(TcxWebFontWeight weight);

// The size of a font: a value and its unit.
class TcxWebFontSize : public TPersistent {
  QS_CLASS(TcxWebFontSize)
 public:
  // 10 points; changes notify the font, when there is one.
  explicit TcxWebFontSize(TcxWebFont* font = nullptr) : font_(font) {}
  TcxWebFontSize(const TcxWebFontSize&) = delete;
  TcxWebFontSize& operator=(const TcxWebFontSize&) = delete;

  // The unit of Value; wuPoints by default.
  TcxWebUnit Units() const { return units_; }
  void SetUnits(TcxWebUnit units);
  // The size in Units; 10 by default.
  int Value() const { return value_; }
  // Values below 2 are stored as 2.
  void SetValue(int value);

  // Copies units and value from another size, inside one update of the owning font.
  void Assign(const TPersistent* source) override;
  // The owning font.
  TPersistent* GetOwner() const override;
  // Writes the style property font-size, e.g. "10pt".
  void WriteFontSize(TcxHTMLTextBuilder& builder) const;

 private:
  void Changed();

  TcxWebFont* font_;
  TcxWebUnit units_ = wuPoints;
  int value_ = 10;
};

// Called after a font changed (once per outermost update).
using TcxWebFontChangeHook = std::function<void(TcxWebFont* sender)>;

class TcxWebFont : public TPersistent {
  QS_CLASS(TcxWebFont)
 public:
  // A font with every default; owner is what GetOwner answers (the style, for name paths).
  explicit TcxWebFont(TPersistent* owner = nullptr);
  ~TcxWebFont() override;
  TcxWebFont(const TcxWebFont&) = delete;
  TcxWebFont& operator=(const TcxWebFont&) = delete;

  // The text colour; the window-text system colour by default.
  TcxWebColor Color() const { return color_; }
  void SetColor(TcxWebColor color);
  // The text-decoration members; empty by default.
  TcxWebFontDecorations Decoration() const { return decoration_; }
  void SetDecoration(TcxWebFontDecorations decoration);
  // The family written as font-family and measured with; "MS Sans Serif" by default.
  const std::string& Name() const { return name_; }
  // Also makes Names this single line.
  void SetName(const std::string& name);
  // The family list; its first line is Name.
  TStrings* Names() const { return names_.get(); }
  // A non-empty list is copied and its first line becomes Name; an empty one (or nullptr)
  // resets Names to Name. Does not call the hook.
  void SetNames(const TStrings* names);
  // The owned size; assigning to it copies.
  TcxWebFontSize* Size() const { return size_.get(); }
  // font-style, font-variant, font-weight and text-transform; each "not set" by default, and
  // then not written.
  TcxWebFontStyle Style() const { return style_; }
  void SetStyle(TcxWebFontStyle style);
  TcxWebFontTransform Transform() const { return transform_; }
  void SetTransform(TcxWebFontTransform transform);
  TcxWebFontVariant Variant() const { return variant_; }
  void SetVariant(TcxWebFontVariant variant);
  TcxWebFontWeight Weight() const { return weight_; }
  void SetWeight(TcxWebFontWeight weight);

  // True for the weights bold, bolder and 600 to 900; setting gives wfwBold or wfwNormal.
  bool Bold() const;
  void SetBold(bool bold);
  // True for the styles italic and oblique; setting gives wfsItalic or wfsNormal.
  bool Italic() const;
  void SetItalic(bool italic);
  // Membership of wfdUnderline, wfdOverline and wfdLineThrough in Decoration.
  bool Underline() const { return decoration_.Contains(wfdUnderline); }
  void SetUnderline(bool on) { SetDecorationMember(wfdUnderline, on); }
  bool Overline() const { return decoration_.Contains(wfdOverline); }
  void SetOverline(bool on) { SetDecorationMember(wfdOverline, on); }
  bool Strikeout() const { return decoration_.Contains(wfdLineThrough); }
  void SetStrikeout(bool on) { SetDecorationMember(wfdLineThrough, on); }

  // The hook called on changes; the owning style sets it.
  void SetOnChange(TcxWebFontChangeHook hook) { onChange_ = std::move(hook); }
  // Holds the hook back until the matching EndUpdate.
  void BeginUpdate() { ++updateCount_; }
  // Ends an update; the end of the outermost one calls the hook.
  void EndUpdate();
  // Calls the hook unless an update is open.
  void Changed();

  // Copies every property of another font inside one update.
  void Assign(const TPersistent* source) override;
  TPersistent* GetOwner() const override { return owner_; }

  // Writes color, font-family and font-size, then font-style, font-variant, font-weight,
  // text-decoration and text-transform where they are set.
  void WriteFontStyle(TcxHTMLTextBuilder& builder) const;
  // Each writes its property unless it is not set.
  virtual void WriteTextDecoration(TcxHTMLTextBuilder& builder) const;
  virtual void WriteFontStyleProperty(TcxHTMLTextBuilder& builder) const;
  virtual void WriteTextTransform(TcxHTMLTextBuilder& builder) const;
  virtual void WriteFontVariant(TcxHTMLTextBuilder& builder) const;
  virtual void WriteFontWeight(TcxHTMLTextBuilder& builder) const;

 private:
  void SetDecorationMember(TcxWebFontDecoration member, bool on);

  TPersistent* owner_;
  TcxWebColor color_ = clWebWindowText;
  TcxWebFontDecorations decoration_;
  std::string name_;
  std::unique_ptr<TStringList> names_;
  std::unique_ptr<TcxWebFontSize> size_;
  TcxWebFontStyle style_ = wfsNotSet;
  TcxWebFontTransform transform_ = wftNotSet;
  TcxWebFontVariant variant_ = wfvNotSet;
  TcxWebFontWeight weight_ = wfwNotSet;
  int updateCount_ = 0;
  TcxWebFontChangeHook onChange_;
};

// One shared font with every default, made on first use; only ever read.
const TcxWebFont& DefaultWebFont();

}  // namespace qs
