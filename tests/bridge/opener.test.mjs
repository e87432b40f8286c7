// The two roads to the external opener and the bridge's one log line.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SITE, html, link, openSite, useBrowser } from './harness.mjs';

const chrome = useBrowser();
const PAGE = SITE + '/arcade';
const TARGET = SITE + '/support';
const WARNING = '[mivora-bridge] openExternal failed:';
const ACL_REFUSAL = 'Command shell.open not allowed by ACL';
const viaApi = { road: 'api', args: [TARGET] };
const viaInvoker = { road: 'invoke', command: 'shell.open', args: { path: TARGET } };

// [case, page API, invoker, calls made, second argument of each warning]
const ROADS = [
  ['page API accepts', 'validate', 'validate', [viaApi], []],
  ['page API refuses and the invoker is not tried', 'deny', 'validate', [viaApi], [ACL_REFUSAL]],
  ['page API throws', 'throw', 'validate', [viaApi], ['Error: host bridge unavailable']],
  ['no page API, invoker accepts', 'absent', 'validate', [viaInvoker], []],
  ['page API without open, invoker accepts', 'no-open', 'validate', [viaInvoker], []],
  ['no page API, invoker refuses', 'absent', 'deny', [viaInvoker], [ACL_REFUSAL]],
  ['neither road', 'absent', 'absent', [], []],
];

test('an out-of-scope click takes the first road that exists', async (t) => {
  for (const [name, api, invoker, calls, warnings] of ROADS) {
    await t.test(name, async (t) => {
      const site = await openSite(t, chrome.browser, { url: PAGE, api, invoker, pages: { [PAGE]: html(link(TARGET)) } });
      await site.page.click('#link');
      const record = await site.record();
      assert.deepEqual(record.calls, calls);
      assert.deepEqual(record.console, warnings.map((error) => ({ level: 'warn', args: [WARNING, error] })));
      assert.deepEqual(record.events, [{ type: 'click', prevented: true }]);
    });
  }
});

test('a refused call shows nothing and writes one console warning', async (t) => {
  const site = await openSite(t, chrome.browser, {
    url: PAGE,
    api: 'deny',
    holdNavigation: false,
    pages: { [PAGE]: html(link(TARGET)) },
  });
  const warning = site.page.waitForEvent('console');
  await site.page.click('#link');
  const message = await warning;
  assert.equal(message.type(), 'warning');
  assert.deepEqual(await Promise.all(message.args().map((arg) => arg.jsonValue())), [WARNING, ACL_REFUSAL]);
  assert.equal(site.page.url(), PAGE);
  assert.deepEqual(site.requests.map((r) => r.url), [PAGE]);
});
