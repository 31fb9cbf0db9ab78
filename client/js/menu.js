// Loomwork Framework menus, showing and closing: the layers that a popup menu writes before
// the page's form are hidden until a control opens them with ShowContextMenu; the link area of
// each row calls SelectMenuItem when the pointer enters it. One menu is open at a time; it
// closes when the pointer has been away from it (and from the control that opened it) for a
// moment, on a press outside it, on Escape and after a choice.
//
// The object tree comes from menuglobal.js, the element helpers from common.js; this file only
// defines functions and installs its document handlers, so it may load before both.

// How long the pointer may be away before the open menu closes, in milliseconds.
var cxMenuCloseDelay = 400;

// The open menu's top-level object and the element that opened it, or null.
var cxOpenMenu = null;
var cxMenuOpener = null;
var cxMenuCloseTimer = null;

// Opens the top level of the menu below the control the event came from (beside it when
// there is no room below), closing any other open menu. Controls call it on mouse-over or
// click with their popup menu's "..._MenuItem_Main" id.
function ShowContextMenu(mainId, e) {
  var main = cxFindMenuItem(mainId);
  var layer = main ? main.GetLayer() : null;
  if (!layer) return false;
  e = cxGetEvent(e);
  var opener = (e && e.currentTarget) || cxGetEventSource(e);
  cxKeepMenuOpen();
  if (cxOpenMenu == main && cxMenuOpener == opener) return false;
  cxCloseMenu();
  var at = cxGetPosition(opener);
  var size = cxGetSize(opener);
  var layerSize = cxGetSize(layer);
  var view = cxGetVisibleArea();
  var x = at.x + main.offset.x;
  var y = at.y + size.y + main.offset.y;
  if (y + layerSize.y > view.bottom) {
    x = at.x + size.x + main.offset.x;
    y = at.y + main.offset.y;
  }
  cxPlaceLayer(layer, x, y, view);
  cxSetVisible(layer, true);
  cxOpenMenu = main;
  cxMenuOpener = opener;
  return false;
}

// Highlights the item and opens the layer of its children to the right of its row (to the
// left when there is no room), closing what was open below its siblings. Link areas call it.
function SelectMenuItem(itemId) {
  var item = cxFindMenuItem(itemId);
  if (!item || !item.parent) return false;
  cxKeepMenuOpen();
  var level = item.parent;
  if (level.selectedItem == item) {
    if (item.selectedItem) cxDeselectMenuItem(item.selectedItem);
    return false;
  }
  if (level.selectedItem) cxDeselectMenuItem(level.selectedItem);
  level.selectedItem = item;
  cxSetVisible(item.GetSelectedCopy(), true);
  var layer = item.GetLayer();
  var anchor = item.GetAnchor();
  if (layer && anchor) {
    var at = cxGetPosition(anchor);
    var view = cxGetVisibleArea();
    var x = at.x + item.offset.x;
    if (x + cxGetSize(layer).x > view.right) x = at.x + item.altOffset.x;
    cxPlaceLayer(layer, x, at.y + item.offset.y, view);
    cxSetVisible(layer, true);
  }
  return false;
}

// Hides the open menu with every highlight and sub-menu in it.
function cxCloseMenu() {
  cxKeepMenuOpen();
  if (!cxOpenMenu) return;
  if (cxOpenMenu.selectedItem) cxDeselectMenuItem(cxOpenMenu.selectedItem);
  cxSetVisible(cxOpenMenu.GetLayer(), false);
  cxOpenMenu = null;
  cxMenuOpener = null;
}

// Removes the item's highlight and hides its children's layer, with everything open below it.
function cxDeselectMenuItem(item) {
  if (item.selectedItem) cxDeselectMenuItem(item.selectedItem);
  cxSetVisible(item.GetSelectedCopy(), false);
  cxSetVisible(item.GetLayer(), false);
  item.parent.selectedItem = null;
}

// Stops a pending close.
function cxKeepMenuOpen() {
  if (cxMenuCloseTimer) clearTimeout(cxMenuCloseTimer);
  cxMenuCloseTimer = null;
}

// Closes the open menu after the delay unless the pointer comes back first.
function cxCloseMenuSoon() {
  if (cxOpenMenu && !cxMenuCloseTimer) cxMenuCloseTimer = setTimeout(cxCloseMenu, cxMenuCloseDelay);
}

// True when the element lies in the control that opened the menu or in one of its open layers.
function cxIsInOpenMenu(element) {
  if (!cxOpenMenu) return false;
  for (var e = element; e; e = e.parentNode) {
    if (e == cxMenuOpener || e == cxOpenMenu.GetLayer()) return true;
    for (var item = cxOpenMenu.selectedItem; item; item = item.selectedItem) {
      if (e == item.GetLayer()) return true;
    }
  }
  return false;
}

// The page area in view, in page coordinates.
function cxGetVisibleArea() {
  var scroll = cxGetScrollPosition();
  var size = cxGetWindowSize();
  return { left: scroll.x, top: scroll.y, right: scroll.x + size.x, bottom: scroll.y + size.y };
}

// Moves the layer to page position x, y, shifted back into view where it would stick out on
// the right or at the bottom (never past the left or top edge).
function cxPlaceLayer(layer, x, y, view) {
  var size = cxGetSize(layer);
  x = Math.max(view.left, Math.min(x, view.right - size.x));
  y = Math.max(view.top, Math.min(y, view.bottom - size.y));
  // A template may put the layers into a positioned element: page positions are then taken
  // from that element's corner.
  var container = layer.offsetParent;
  if (container && container != document.body && container != document.documentElement) {
    var origin = cxGetPosition(container);
    x -= origin.x + (container.clientLeft || 0);
    y -= origin.y + (container.clientTop || 0);
  }
  cxMoveTo(layer, x, y);
}

cxAddEvent(document, "mouseover", function (e) {
  if (cxIsInOpenMenu(cxGetEventSource(e))) {
    cxKeepMenuOpen();
  } else {
    cxCloseMenuSoon();
  }
});

// Leaving the window.
cxAddEvent(document, "mouseout", function (e) {
  e = cxGetEvent(e);
  if (e && !e.relatedTarget && !e.toElement) cxCloseMenuSoon();
});

cxAddEvent(document, "mousedown", function (e) {
  if (!cxIsInOpenMenu(cxGetEventSource(e))) cxCloseMenu();
});

// A choice closes the menu; the link area's own href or onclick has done its work by now. A
// disabled item's link has no href and changes nothing. The href "#" of a post-back or of an
// item without a link would only scroll the page to its top.
cxAddEvent(document, "click", function (e) {
  var area = cxFindLinkArea(cxGetEventSource(e));
  var link = area ? area.getElementsByTagName("a")[0] : null;
  var href = link ? link.getAttribute("href") : null;
  if (!href) return true;
  cxCloseMenu();
  return href == "#" ? cxCancelEvent(e) : true;
});

cxAddEvent(document, "keydown", function (e) {
  e = cxGetEvent(e);
  if (e && e.keyCode == 27) cxCloseMenu();
});
