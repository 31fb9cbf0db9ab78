// The texts of the web components and controls: messages and the script texts they write.
#pragma once

namespace qs::msg::controls {

// Part of the reader's error for a URL label's URL stored as a plain string (older designs).
inline constexpr const char* kOldURLValue = "URL: Invalid property value";

// The class name of a style item: its owner's name followed by its own.
inline constexpr const char* kStyleClassName = "%s%s";
// The hover style handlers: restore the element's class, switch to the hover class.
inline constexpr const char* kChangeStyleRestore = "__ChangeStyle(event, this);";
inline constexpr const char* kChangeStyleHover = "__ChangeStyle(event, this, '%s');";
// The first line of a generated client event handler.
inline constexpr const char* kHandlerFunction = "function %s";
// The client script file every component renderer needs.
inline constexpr const char* kCommonScriptFile = "common.js";

// Controls and containers.
inline constexpr const char* kUnableInsertWebControl = "Unable insert WebControl on this module";
inline constexpr const char* kControlParentItself = "A control cannot have itself as its parent";
// The popup menu trigger of a control; %s is the popup menu's name.
inline constexpr const char* kShowContextMenu = "ShowContextMenu('%s_MenuItem_Main', event);";
// The attribute and style texts of a control's extra Name=Value entries.
inline constexpr const char* kCustomAttribute = "%s=\"%s\"";
inline constexpr const char* kCustomStyle = "%s: %s;";

// Buttons and labels.
// The focus handlers of a form control.
inline constexpr const char* kElementFocusScript = "__onElementFocus(event)";
inline constexpr const char* kElementBlurScript = "__onElementBlur(event)";
// The click of a push button; %s is the button's name.
inline constexpr const char* kButtonClickScript = "__doPostBack('%s', 'CLICK')";
// The action a button's click posts.
inline constexpr const char* kClickAction = "CLICK";
// The blanks around a button's caption.
inline constexpr const char* kButtonCaption = "&nbsp;%s&nbsp;";
// What a label's caption puts in place of a blank when the browser must not wrap it.
inline constexpr const char* kNoBreakSpace = "&nbsp;";
// The text whose height is the height of one line of a label.
inline constexpr const char* kLineHeightText = "Wg";
// The name of a URL label's link element: the label's name followed by it.
inline constexpr const char* kURLLabelLinkSuffix = "Link";

// Edits and lists.
// The type attribute of an edit: a password field or a text field.
inline constexpr const char* kPasswordType = "password";
inline constexpr const char* kTextType = "text";
// The wrap attribute of a memo that wraps its lines, and of one that does not.
inline constexpr const char* kSoftWrap = "soft";
inline constexpr const char* kNoWrap = "off";
// The change of a list box's selection; %s is the list box's name.
inline constexpr const char* kListChangeScript = "__doPostBack('%s', 'CHANGE')";
// The action a list box's change posts.
inline constexpr const char* kChangeAction = "CHANGE";
// Check boxes, radio groups and panels.
// The value a check box posts when its Value is empty.
inline constexpr const char* kCheckBoxDefaultValue = "true";
// What a panel's caption puts in place of a blank.
inline constexpr const char* kPanelCaptionSpace = "&nbsp;&nbsp;";

// Popup menus.
inline constexpr const char* kUnableInsertWebComponent =
    "Unable insert this WebComponent on this module";
// The identifiers of a menu's parts in the page: the menu's name, then the item's name.
inline constexpr const char* kMenuItemId = "%s_MenuItem_%s";
inline constexpr const char* kMenuMainName = "Main";
inline constexpr const char* kMenuLayerSuffix = "_Menu";
inline constexpr const char* kMenuSelectedSuffix = "_Selected";
inline constexpr const char* kMenuLinkSuffix = "_Link";
inline constexpr const char* kMenuAnchorSuffix = "_Anchor";
// The link areas of the menu items.
inline constexpr const char* kMenuSelectScript = "SelectMenuItem('%s_MenuItem_%s'); return false;";
inline constexpr const char* kMenuClickScript = "javascript:__doPostBack('%s', 'CLICK:%s')";
inline constexpr const char* kMenuNoSelectScript = "return false;";
inline constexpr const char* kMenuCaption = "&nbsp;%s";
// The statements that build a menu's client object tree.
inline constexpr const char* kMenuCreateLine = "var menu = CreateMainMenu();";
inline constexpr const char* kMenuIdLine = "menu.id = \"%s\";";
inline constexpr const char* kMenuHorizontalLine = "menu.horizontal = 0;";
inline constexpr const char* kMenuWidthLine = "menu.width = %d;";
inline constexpr const char* kMenuItemHeightLine = "menu.itemHeight = %d;";
inline constexpr const char* kMenuAddItemLine = "menu = menu.AddItem('%s_MenuItem_%s');";
inline constexpr const char* kMenuHrefLine = "menu.href = '%s';";
inline constexpr const char* kMenuTargetLine = "menu.target = '%s';";
inline constexpr const char* kMenuBorderWidthLine = "menu.borderWidth = %d;";
inline constexpr const char* kMenuOffsetLine = "menu.offset.FromString('%d;-1');";
inline constexpr const char* kMenuAltOffsetLine = "menu.altOffset.FromString('%d;-1');";
inline constexpr const char* kMenuNoOffsetLine = "menu.offset.FromString('0;0');";
inline constexpr const char* kMenuNoAltOffsetLine = "menu.altOffset.FromString('0;0');";
inline constexpr const char* kMenuParentLine = "menu = menu.parent;";
// The client events of a popup menu.
inline constexpr const char* kMenuEventArguments = "(Sender, ItemName)";
inline constexpr const char* kMenuScriptObject = "_Menu";
// The class of the Netscape 4 highlighted layers of menu items.
inline constexpr const char* kMenuSelectedClass = "clsSelectedItem";

}  // namespace qs::msg::controls
