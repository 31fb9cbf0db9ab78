// What the menu test expects of the Menus page of the control pages (tests/e2e/controls/app:
// Menus.form, Menus.html): the popup menu PopupMenu1, opened by the button Button1 on
// mouse-over and by the label Label1 on click, with its items and the ids the menu writes for
// them.
//
//   await page.hover(MENU_PAGE.opener);
//   await page.locator(`#${MENU_PAGE.layer('File')}`).isVisible();
const M = 'PopupMenu1';

export const MENU_PAGE = {
  path: '/Menus',
  form: 'Menus',
  opener: '[name="Button1"]', // opens the menu on mouse-over
  clickOpener: '#Label1', // opens it on click; it stands at the right edge of the window
  result: '#Result', // the label that the post-back item's OnClick writes to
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
  postBackItem: { parent: 'File', name: 'Open', result: 'Open was chosen' },
  urlItem: { parent: 'Tools', name: 'Docs', path: '/Controls' },
  disabledItem: { parent: 'File', name: 'Export' },
  // The row width of the top-level items.
  rowWidth: 150,
};
