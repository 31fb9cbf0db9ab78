// Loomwork Framework menus, the object tree: what a page's menu statements build. A popup menu
// writes, in the page's script element,
//
//   var menu = CreateMainMenu();
//   menu.id = "PopupMenu1";
//   menu = menu.AddItem('PopupMenu1_MenuItem_Main');
//   menu.offset.FromString('0;0');
//   menu = menu.AddItem('PopupMenu1_MenuItem_File');
//   menu.offset.FromString('150;-1');
//   ...
//   menu = menu.parent;
//
// and this file answers those statements: every object knows its parent, its children and the
// elements of the page that belong to it (found by the ids the menu writes). Showing, placing
// and closing the layers is menu.js's work. Needs common.js; ECMAScript 3 only, as common.js.

// Every menu object made by AddItem, by id, so that the handlers in the page reach them.
var cxMenuItems = new Object();

// A new menu: the object the statements of one popup menu start from.
function CreateMainMenu() {
  return new cxMenuItem(null, "");
}

// The menu object itself when it has that id, or null.
function cxFindMenuItem(id) {
  if (!Object.prototype.hasOwnProperty.call(cxMenuItems, id)) return null;
  return cxMenuItems[id];
}

// One object of the tree: a menu (without parent), a menu's top level (its child, the id of
// which controls open) or an item. The properties are the ones the statements set.
function cxMenuItem(parent, id) {
  this.parent = parent;
  this.id = id;
  this.horizontal = 0;
  this.width = 0;
  this.itemHeight = 0;
  this.href = "";
  this.target = "";
  this.borderWidth = 0;
  // Where the layer of the children goes, from the top-left corner of the row (for the top
  // level: from the bottom-left corner of the control that opens it); altOffset when offset
  // leaves no room on the right.
  this.offset = new cxPoint(0, 0);
  this.altOffset = new cxPoint(0, 0);
  this.items = new Array();
  // The child whose row is highlighted, or null.
  this.selectedItem = null;
}

// Appends a child with that id and returns it; a later object with the same id replaces the
// earlier one in the look-up, as the later element with an id does in the page.
cxMenuItem.prototype.AddItem = function (id) {
  var item = new cxMenuItem(this, id);
  this.items[this.items.length] = item;
  cxMenuItems[id] = item;
  return item;
};

// The layer of the object's children ("..._Menu"), or null when the page has none.
cxMenuItem.prototype.GetLayer = function () {
  return cxGetElement(this.id + "_Menu");
};

// The highlighted copy of the item's row ("..._Selected").
cxMenuItem.prototype.GetSelectedCopy = function () {
  return cxGetElement(this.id + "_Selected");
};

// The spacer at the top-left corner of the item's row ("..._Anchor"); only rows with children
// have one.
cxMenuItem.prototype.GetAnchor = function () {
  return cxGetElement(this.id + "_Anchor");
};

// The link area ("..._Link") of an item that the element lies in, or null.
function cxFindLinkArea(element) {
  var suffix = "_Link";
  for (var e = element; e; e = e.parentNode) {
    var id = typeof e.id == "string" ? e.id : "";
    var end = id.length - suffix.length;
    if (end > 0 && id.substring(end) == suffix && cxFindMenuItem(id.substring(0, end))) return e;
  }
  return null;
}
