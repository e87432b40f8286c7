// The native context menu survives only in editable fields.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SITE, html, openSite, useBrowser } from './harness.mjs';

const chrome = useBrowser();
const PAGE = SITE + '/dashboard';

// [element, markup (the right-clicked element is #target), whether the native menu stays]
const ELEMENTS = [
  ['text field', '<input id="target" value="name">', true],
  ['checkbox', '<input id="target" type="checkbox">', true],
  ['text area', '<textarea id="target">notes</textarea>', true],
  ['editable region', '<div id="target" contenteditable="true">edit me</div>', true],
  ['text inside an editable region', '<div contenteditable="true">edit <b id="target">me</b></div>', true],
  ['link', '<a id="target" href="/arcade">arcade</a>', false],
  ['image', '<img id="target" width="30" height="30" alt="">', false],
  ['select', '<select id="target"><option>one</option></select>', false],
  ['button', '<button id="target">press</button>', false],
  ['plain text', '<p id="target">just text</p>', false],
  ['editable region switched off', '<div id="target" contenteditable="false">fixed</div>', false],
];

test('right-clicks keep the native menu in editable fields only', async (t) => {
  const site = await openSite(t, chrome.browser, { url: PAGE, pages: { [PAGE]: html('') } });
  for (const [name, markup, menuShown] of ELEMENTS) {
    await t.test(name, async () => {
      await site.page.evaluate((body) => (document.body.innerHTML = body), markup);
      await site.resetRecord();
      await site.page.click('#target', { button: 'right' });
      const record = await site.record();
      assert.deepEqual(record.events, [{ type: 'contextmenu', prevented: !menuShown }]);
    });
  }
});
