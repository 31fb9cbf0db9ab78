// The style interfaces: components that own styles and hear of style changes, and the style
// sheets (style controllers) whose rules the page writes into its style element.
//
//   if (auto* sheet = As<IcxWebStyleSheet>(component)) sheet->WriteStyles(builder);
#pragma once

namespace qs {

class TcxHTMLTextBuilder;
class TcxWebStyles;
class TcxWebStyleItem;

// A component with a Default and a Hover style item.
class IcxWebStyleOwner {
 public:
  virtual ~IcxWebStyleOwner() = default;
  // The component's styles (owned by it).
  virtual TcxWebStyles* GetStyles() = 0;
};

// A listener of style items: told after the style of an item it uses changed.
class IcxWebStyleChanged {
 public:
  virtual ~IcxWebStyleChanged() = default;
  // The item (or nullptr when a style reference was cleared) changed or was newly assigned.
  virtual void StyleChanged(TcxWebStyleItem* item) = 0;
};

// A set of CSS rules, one per style item.
class IcxWebStyleSheet {
 public:
  virtual ~IcxWebStyleSheet() = default;
  // Writes one rule per item into the page's style element.
  virtual void WriteStyles(TcxHTMLTextBuilder& builder) = 0;
};

}  // namespace qs
