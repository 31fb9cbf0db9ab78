// Loomwork Framework client library: the helpers that every framework page loads and that the
// menu files (menu.js, menuglobal.js) build on. The post-back, focus, hover-style and start-up
// functions are written into each page itself; this file only defines functions, so loading it
// can never fail or change a page.
//
// It runs in old browsers (Internet Explorer 4, Netscape 4) as in current ones: ECMAScript 3
// only, and every difference between browsers is found by what the browser offers
// (document.getElementById, document.all, document.layers), never by its name. Old script
// engines know no global "undefined", and Netscape 4 compares with "==" strictly in
// JavaScript1.2 scripts: hence the typeof tests and comparisons of values of one type.

// True when the value is defined (null counts as defined).
function cxHas(value) {
  return typeof value != "undefined";
}

// The element (or Netscape 4 layer or image) with that id or name, or null.
function cxGetElement(id) {
  if (document.getElementById) return document.getElementById(id);
  if (document.all) return document.all[id] || null;
  if (document.layers) return cxFindLayer(document, id);
  return null;
}

// Netscape 4: the layer, image or anchor of that name in the document or its nested layers.
function cxFindLayer(doc, id) {
  var found = doc.layers[id] || doc.images[id] || null;
  if (!found && doc.anchors) {
    for (var a = 0; a < doc.anchors.length; a++) {
      if (doc.anchors[a].name == id) return doc.anchors[a];
    }
  }
  for (var i = 0; !found && i < doc.layers.length; i++) {
    found = cxFindLayer(doc.layers[i].document, id);
  }
  return found;
}

// Shows or hides the element, keeping its place in the page's layout.
function cxSetVisible(element, visible) {
  if (!element) return;
  if (element.style) {
    element.style.visibility = visible ? "visible" : "hidden";
  } else {
    element.visibility = visible ? "show" : "hide";
  }
}

// True when the element's own visibility is set to shown.
function cxIsVisible(element) {
  if (!element) return false;
  var visibility = element.style ? element.style.visibility : element.visibility;
  return visibility == "visible" || visibility == "show";
}

// Moves an absolutely positioned element to page position x, y (pixels).
function cxMoveTo(element, x, y) {
  if (!element) return;
  if (element.style) {
    element.style.left = x + "px";
    element.style.top = y + "px";
  } else if (element.moveTo) {
    element.moveTo(x, y);
  }
}

// The element's top-left corner in page coordinates, as a cxPoint.
function cxGetPosition(element) {
  var point = new cxPoint(0, 0);
  if (!element) return point;
  if (element.getBoundingClientRect) {
    var rect = element.getBoundingClientRect();
    var scroll = cxGetScrollPosition();
    point.x = Math.round(rect.left) + scroll.x;
    point.y = Math.round(rect.top) + scroll.y;
  } else if (cxHas(element.offsetParent)) {
    for (var e = element; e; e = e.offsetParent) {
      point.x += e.offsetLeft;
      point.y += e.offsetTop;
    }
  } else if (cxHas(element.pageX)) {
    point.x = element.pageX;
    point.y = element.pageY;
  } else if (cxHas(element.x)) {
    point.x = element.x;
    point.y = element.y;
  }
  return point;
}

// The element's width and height in pixels, as a cxPoint.
function cxGetSize(element) {
  if (!element) return new cxPoint(0, 0);
  if (cxHas(element.offsetWidth)) {
    return new cxPoint(element.offsetWidth, element.offsetHeight);
  }
  if (element.clip) return new cxPoint(element.clip.width, element.clip.height);
  return new cxPoint(element.width || 0, element.height || 0);
}

// How far the page is scrolled, as a cxPoint.
function cxGetScrollPosition() {
  if (cxHas(window.pageXOffset)) return new cxPoint(window.pageXOffset, window.pageYOffset);
  var root = cxGetScrollRoot();
  return root ? new cxPoint(root.scrollLeft, root.scrollTop) : new cxPoint(0, 0);
}

// The size of the window's visible area, as a cxPoint.
function cxGetWindowSize() {
  if (cxHas(window.innerWidth)) return new cxPoint(window.innerWidth, window.innerHeight);
  var root = cxGetScrollRoot();
  return root ? new cxPoint(root.clientWidth, root.clientHeight) : new cxPoint(0, 0);
}

// The element that scrolls the page in Internet Explorer: the html element in standards mode,
// the body otherwise.
function cxGetScrollRoot() {
  var html = document.documentElement;
  if (html && html.clientWidth) return html;
  return document.body || null;
}

// The event being handled: the handler's argument, or Internet Explorer's window.event.
function cxGetEvent(e) {
  return e || window.event || null;
}

// The element the event happened on (the element around it for a text node).
function cxGetEventSource(e) {
  e = cxGetEvent(e);
  if (!e) return null;
  var source = e.target || e.srcElement || null;
  if (source && source.nodeType == 3) source = source.parentNode;
  return source;
}

// Where the event happened in page coordinates, as a cxPoint.
function cxGetEventPosition(e) {
  e = cxGetEvent(e);
  if (!e) return new cxPoint(0, 0);
  if (cxHas(e.pageX)) return new cxPoint(e.pageX, e.pageY);
  var scroll = cxGetScrollPosition();
  return new cxPoint(e.clientX + scroll.x, e.clientY + scroll.y);
}

// Stops the event from reaching the page around its element and from its default action.
function cxCancelEvent(e) {
  e = cxGetEvent(e);
  if (!e) return false;
  if (e.stopPropagation) {
    e.stopPropagation();
  } else {
    e.cancelBubble = true;
  }
  if (e.preventDefault) {
    e.preventDefault();
  } else {
    e.returnValue = false;
  }
  return false;
}

// Adds a handler for the event type ("click", "load", ...) of the target, after those it has.
function cxAddEvent(target, type, handler) {
  if (target.addEventListener) {
    target.addEventListener(type, handler, false);
  } else if (target.attachEvent) {
    target.attachEvent("on" + type, handler);
  } else {
    var previous = target["on" + type];
    target["on" + type] = function (e) {
      var result = previous ? previous(e) : true;
      var handled = handler(e);
      return !(handled == false || result == false);
    };
  }
}

// A pair of integers: a position, a size or an offset.
function cxPoint(x, y) {
  this.x = x || 0;
  this.y = y || 0;
}

// Reads the text "x;y" (two integers separated by a semicolon); a part that is no number
// reads as 0. Returns the point.
cxPoint.prototype.FromString = function (text) {
  var parts = String(text).split(";");
  this.x = cxToInteger(parts[0]);
  this.y = cxToInteger(parts.length > 1 ? parts[1] : "");
  return this;
};

// The text "x;y".
cxPoint.prototype.ToString = function () {
  return this.x + ";" + this.y;
};

cxPoint.prototype.toString = cxPoint.prototype.ToString;

// The integer at the start of the text (blanks before it allowed), or 0.
function cxToInteger(text) {
  var value = parseInt(text, 10);
  return isNaN(value) ? 0 : value;
}
