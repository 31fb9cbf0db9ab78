// The popup menu page of menu.test.mjs: a page module Form1 with the two-level menu
// PopupMenu1, opened by the button Button1 on mouse-over and by the label Label1 on click, in
// the markup and statements the menu writes, and the post-back script with its hidden fields as
// the page writes them. Everything the test expects of the page is in MENU_PAGE; a page made by
// the server can take the place of menuPage() as long as it has these names.
//
//   const html = menuPage({ action: '/posted' });
//   await page.hover(`#${MENU_PAGE.opener}`);

const M = 'PopupMenu1';
const IMAGES = '/Loomwork%20Framework/Images/';
const SCRIPTS = '/Loomwork%20Framework/js/';

// The menu: Width 150, ItemHeight 20, no images, default colours. Width is the row width of a
// top-level item, subMenuWidth the width of the layer of its children.
const MENU = {
  name: M,
  width: 150,
  itemHeight: 20,
  items: [
    {
      name: 'File',
      caption: 'File',
      width: 150,
      subMenuWidth: 120,
      items: [
        { name: 'Open', caption: 'Open', onClick: true },
        { name: 'Export', caption: 'Export', enabled: false, href: '/export.html' },
      ],
    },
    { name: 'Line', caption: '', break: true },
    {
      name: 'Tools',
      caption: 'Tools',
      width: 150,
      subMenuWidth: 130,
      items: [{ name: 'Docs', caption: 'Docs', href: '/target.html' }],
    },
  ],
};

// What the test checks, by id.
export const MENU_PAGE = {
  form: 'Form1',
  opener: 'Button1', // opens the menu on mouse-over
  clickOpener: 'Label1', // opens it on click; it stands at the right edge of the window
  main: `${M}_MenuItem_Main_Menu`,
  item: (name) => `${M}_MenuItem_${name}`,
  layer: (name) => `${M}_MenuItem_${name}_Menu`,
  selected: (name) => `${M}_MenuItem_${name}_Selected`,
  link: (name) => `${M}_MenuItem_${name}_Link`,
  // Top-level items with a sub-menu, with that sub-menu's width.
  subMenus: [
    ['File', 120],
    ['Tools', 130],
  ],
  postBackItem: { parent: 'File', name: 'Open', target: M, action: 'CLICK:Open' },
  urlItem: { parent: 'Tools', name: 'Docs', path: '/target.html' },
  disabledItem: { parent: 'File', name: 'Export' },
  // The row width of the top-level items.
  rowWidth: 150,
};

// The page's HTML writer: begin and end tags with indentation and CR LF line breaks, attributes
// in order, style properties gathered into one style attribute where the first one comes.
class Builder {
  constructor() {
    this.text = '';
    this.indentation = '';
  }

  // flags: 'IN', 'I-', '-N' or '--' (indent, line break).
  begin(tag, attributes = [], flags = 'IN') {
    this.write(flags[0] === 'I', `<${tag}${this.attributes(attributes)}>`, flags[1] === 'N');
    this.indentation += '  ';
  }

  end(tag, flags = 'IN') {
    this.indentation = this.indentation.slice(2);
    this.write(flags[0] === 'I', `</${tag}>`, flags[1] === 'N');
  }

  single(tag, attributes, flags = '--') {
    this.write(flags[0] === 'I', `<${tag}${this.attributes(attributes)} />`, flags[1] === 'N');
  }

  textLine(text, flags = 'IN') {
    const indented = flags[0] === 'I' ? text.replace(/\r\n/g, `\r\n${this.indentation}`) : text;
    this.write(flags[0] === 'I', indented, flags[1] === 'N');
  }

  spacer(width, height, extra = []) {
    this.single('img', [
      ['src', `${IMAGES}1x1.gif`],
      ['width', width],
      ['height', height],
      ['alt', ''],
      ['border', 0],
      ...extra,
    ]);
  }

  write(indent, text, newLine) {
    this.text += (indent ? this.indentation : '') + text + (newLine ? '\r\n' : '');
  }

  attributes(list) {
    return list
      .map(([name, value]) => {
        if (name !== 'style') return ` ${name}="${value}"`;
        return ` style="${Object.entries(value)
          .map(([property, v]) => `${property}:${v}; `)
          .join('')}"`;
      })
      .join('');
  }
}

const Z_INDEX = 50000;
const ITEM_COLOR = '#d3d3d3';
const HOVER_COLOR = '#00008b';
const BORDER_COLOR = '#000000';
const SEPARATOR_COLOR = '#000000';

const enabled = (item) => item.enabled !== false;
const visibleItems = (item) => item.items ?? [];
const plainTable = (more = []) => [['border', 0], ['cellpadding', 0], ['cellspacing', 0], ...more];
const rowTable = (color, item, menu) =>
  plainTable([['bgcolor', color], ['width', item.rowWidth], ['height', menu.itemHeight]]);
const fontColor = (item) => (enabled(item) ? '#000000' : '#808080');
const hoverFontColor = (item) => (enabled(item) ? '#ffffff' : '#d3d3d3');

// Links each item to its parent and gives it the row width W of its level.
function prepare(menu) {
  const walk = (parent, items, rowWidth) => {
    for (const item of items) {
      item.parent = parent;
      item.subMenuWidth ??= 150;
      item.width ??= 150;
      item.rowWidth = parent === menu ? item.width : rowWidth;
      walk(item, visibleItems(item), item.subMenuWidth);
    }
  };
  walk(menu, menu.items, menu.width);
}

function writeScripts(b, menu) {
  const line = (text) => b.textLine(text);
  line('var menu = CreateMainMenu();');
  line(`menu.id = "${menu.name}";`);
  line('menu.horizontal = 0;');
  line(`menu.width = ${menu.width};`);
  line(`menu.itemHeight = ${menu.itemHeight};`);
  line(`menu = menu.AddItem('${menu.name}_MenuItem_Main');`);
  line(`menu.width = ${menu.width};`);
  line("menu.offset.FromString('0;0');");
  line("menu.altOffset.FromString('0;0');");
  const writeItem = (item) => {
    line(`menu = menu.AddItem('${menu.name}_MenuItem_${item.name}');`);
    line(`menu.width = ${item.subMenuWidth};`);
    line('menu.borderWidth = 1;');
    const across = item.parent === menu ? item.width : item.parent.subMenuWidth;
    line(`menu.offset.FromString('${across};-1');`);
    line(`menu.altOffset.FromString('${-item.subMenuWidth - 2};-1');`);
    visibleItems(item).filter((child) => !child.break).forEach(writeItem);
    line('menu = menu.parent;');
  };
  menu.items.filter((item) => !item.break).forEach(writeItem);
  line('menu = menu.parent;');
}

function writeLayer(b, menu, id, width, items) {
  b.begin('div', [
    ['id', id],
    ['style', { position: 'absolute', left: 0, top: 0, visibility: 'hidden', 'z-index': Z_INDEX }],
  ]);
  b.begin('table', plainTable([['width', width], ['onselectstart', 'return false;']]));
  const edge = () => {
    b.begin('tr');
    b.begin('td', [['colspan', 3], ['bgcolor', BORDER_COLOR]], 'I-');
    b.spacer(1, 1);
    b.end('td', '-N');
    b.end('tr');
  };
  const side = () => {
    b.begin('td', [['bgcolor', BORDER_COLOR]], 'I-');
    b.spacer(1, 1);
    b.end('td', '-N');
  };
  edge();
  b.begin('tr');
  side();
  b.begin('td');
  b.begin('table', plainTable());
  for (const item of items) writeMenuItem(b, menu, item);
  b.end('table');
  b.end('td');
  side();
  b.end('tr');
  edge();
  b.end('table');
  b.end('div');
}

function writeSubMenu(b, menu, item) {
  const children = visibleItems(item);
  if (children.length === 0) return;
  writeLayer(b, menu, `${menu.name}_MenuItem_${item.name}_Menu`, item.subMenuWidth, children);
  for (const child of children) writeSubMenu(b, menu, child);
}

function writeArrowCell(b, item) {
  if (visibleItems(item).length === 0) return;
  b.begin('td', [], 'I-');
  b.single('img', [['src', `${IMAGES}mtoright.gif`]]);
  b.end('td', '-N');
}

function writeCaptionCell(b, item, color) {
  b.begin('td', [['width', 3000], ['align', 'left'], ['style', { color }]], 'I-');
  b.textLine(`&nbsp;${item.caption}`, '--');
  b.end('td', '-N');
}

function writeItemLink(item, menu) {
  if (!enabled(item)) return [];
  if (item.onClick) {
    return [
      ['href', '#'],
      ['onclick', `javascript:__doPostBack('${menu.name}', 'CLICK:${item.name}')`],
    ];
  }
  if (item.href) return [['href', item.href]];
  return [['href', '#']];
}

function writeSelectedLayer(b, menu, item) {
  const id = `${menu.name}_MenuItem_${item.name}`;
  b.begin('div', [
    ['id', `${id}_Selected`],
    [
      'style',
      { position: 'absolute', width: item.rowWidth, visibility: 'hidden', 'z-index': Z_INDEX + 2000 },
    ],
  ]);
  b.begin('table', rowTable(HOVER_COLOR, item, menu));
  b.begin('tr');
  writeCaptionCell(b, item, hoverFontColor(item));
  writeArrowCell(b, item);
  b.end('tr');
  b.end('table');
  b.end('div');
  b.begin('div', [['id', `${id}_Link`], ['style', { position: 'absolute', 'z-index': Z_INDEX + 4000 }]]);
  const select = `SelectMenuItem('${id}'); return false;`;
  b.begin('a', [...writeItemLink(item, menu), ['onmouseover', select]], 'I-');
  b.spacer(item.rowWidth, menu.itemHeight);
  b.end('a', '-N');
  b.end('div');
}

function writeMenuItem(b, menu, item) {
  if (item.break) {
    b.begin('tr');
    b.begin('td', [['bgcolor', SEPARATOR_COLOR]], 'I-');
    b.spacer(1, 1);
    b.end('td', '-N');
    b.end('tr');
    return;
  }
  b.begin('tr');
  b.begin('td');
  writeSelectedLayer(b, menu, item);
  b.begin('table', rowTable(ITEM_COLOR, item, menu));
  b.begin('tr');
  if (visibleItems(item).length > 0) {
    b.begin('td', [['valign', 'top']], 'I-');
    b.spacer(1, 1, [['id', `${menu.name}_MenuItem_${item.name}_Anchor`]]);
    b.end('td', '-N');
  }
  writeCaptionCell(b, item, fontColor(item));
  writeArrowCell(b, item);
  b.end('tr');
  b.end('table');
  b.end('td');
  b.end('tr');
}

// The post-back script as the page writes it for a form named Form1.
const POST_BACK = [
  'var AllowPostBack = true;',
  [
    'function __doPostBack(eventTarget, eventArgument) {',
    '    if (AllowPostBack == false) return;',
    '    var theForm = document.Form1;',
    '    theForm.__TARGETNAME.value = eventTarget;',
    '    theForm.__ACTIONNAME.value = eventArgument;',
    '    if (navigator.appName.indexOf("Netscape") != -1) {',
    '        theForm.__LEFTPOS.value = window.pageXOffset;',
    '        theForm.__TOPPOS.value = window.pageYOffset;',
    '    } else {',
    '        theForm.__LEFTPOS.value = document.body.scrollLeft;',
    '        theForm.__TOPPOS.value = document.body.scrollTop;',
    '    }',
    '    theForm.submit();',
    '    AllowPostBack = false;',
    '}',
  ].join('\r\n'),
];

function hidden(b, name, value = '') {
  b.single('input', [['type', 'hidden'], ['name', name], ['id', name], ['value', value]], 'IN');
}

function scriptElement(b, attributes, lines) {
  b.begin('script', [['language', 'JavaScript1.2'], ...attributes, ['type', 'text/javascript']], 'I-');
  for (const text of lines) b.textLine(text, '--');
  b.end('script', '-N');
}

// The whole page; the form posts to `action`, `head` goes into the page's head.
export function menuPage({ action, head = '' }) {
  const menu = structuredClone(MENU);
  prepare(menu);
  const b = new Builder();
  b.textLine(`<html><head><link rel="icon" href="data:,"><title>Menu</title>${head}</head>`);
  b.textLine('<body style="margin:0">');
  writeLayer(b, menu, `${M}_MenuItem_Main_Menu`, menu.width, menu.items);
  for (const item of menu.items) writeSubMenu(b, menu, item);
  b.begin('form', [
    ['name', 'Form1'],
    ['action', action],
    ['method', 'post'],
    ['enctype', 'application/x-www-form-urlencoded'],
  ]);
  hidden(b, '__FORMNAME', 'Form1');
  hidden(b, '__FORMSTATE');
  for (const name of ['__TARGETNAME', '__ACTIONNAME', '__ACTIVECONTROLNAME', '__LEFTPOS', '__TOPPOS']) {
    hidden(b, name);
  }
  scriptElement(b, [], ['var LoomVersion = "1.0";']);
  for (const file of ['common.js', 'menu.js', 'menuglobal.js']) {
    scriptElement(b, [['src', SCRIPTS + file]], []);
  }
  b.begin('script', [['language', 'JavaScript1.2'], ['type', 'text/javascript']]);
  b.textLine('<!--');
  writeScripts(b, menu);
  for (const text of POST_BACK) b.textLine(text);
  b.textLine('// -->');
  b.end('script');
  const popup = `ShowContextMenu('${M}_MenuItem_Main', event);`;
  b.begin('div', [['style', { position: 'absolute', left: '20px', top: '20px' }]]);
  b.single(
    'input',
    [['type', 'button'], ['name', 'Button1'], ['id', 'Button1'], ['value', 'Button1'], ['onmouseover', popup]],
    'IN',
  );
  b.end('div');
  b.begin('div', [['style', { position: 'absolute', right: '10px', top: '20px' }]]);
  b.begin('span', [['id', 'Label1'], ['onclick', popup]], 'I-');
  b.textLine('Label1', '--');
  b.end('span', '-N');
  b.end('div');
  b.end('form');
  b.textLine('</body></html>');
  return b.text;
}
