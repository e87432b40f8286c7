// Link routing: which clicks stay in the window and which go to the external opener.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { SITE, html, link, openSite, useBrowser } from './harness.mjs';

const chrome = useBrowser();
const KEEP = null; // the router leaves the click to the web view
const REFUSED_DATA_URL =
  'Scoped command argument at position 0 was found, but failed regex validation ' +
  '^((mailto:\\w+)|(tel:\\w+)|(https?://\\w+)).+';

function emptyHrefInsideOuterLink() {
  const outer = document.createElement('a');
  outer.href = '/support';
  const inner = outer.appendChild(document.createElement('a'));
  inner.setAttribute('href', '');
  inner.innerHTML = '<span id="link">inner</span>';
  document.body.replaceChildren(outer);
}

// Page URL -> [case, fixture (markup or a function run in the page), URL handed to the opener or KEEP].
// The clicked element is #link.
const ROUTES = {
  [SITE + '/arcade']: [
    ['in-page anchor', link('#top'), KEEP],
    ['script link', link('javascript:void(0)'), KEEP],
    ['mail link', link('mailto:player@example.org'), KEEP],
    ['phone link', link('tel:+15550100'), KEEP],
    ['mail link with its scheme in capitals', link('MAILTO:player@example.org'), 'mailto:player@example.org'],
    ['allowed path', link('/dashboard/settings'), KEEP],
    ['sign-in path', link('/api/auth/callback/discord?code=1'), KEEP],
    ['path outside the scope, query and fragment kept', link('/support?topic=a#faq'), SITE + '/support?topic=a#faq'],
    ['allowed name in other letter case', link('/Arcade'), SITE + '/Arcade'],
    ['relative href from /arcade', link('leaderboard'), SITE + '/leaderboard'],
    ['own host over http', link('http://arcade.mivora.test/arcade'), 'http://arcade.mivora.test/arcade'],
    ['own host on another port', link('https://arcade.mivora.test:8443/arcade'), 'https://arcade.mivora.test:8443/arcade'],
    ['protocol-relative inline host', link('//discord.com/invite/x'), KEEP],
    ['inline subdomain in capitals', link('https://PTB.DiscordApp.COM/app'), KEEP],
    ['inline host on its default port', link('https://accounts.google.com:443/signin'), KEEP],
    ['inline token host', link('https://oauth2.googleapis.com/token'), KEEP],
    ['inline code host', link('https://github.com/login/oauth/authorize'), KEEP],
    ['inline Apple ID host', link('https://appleid.apple.com/auth/authorize'), KEEP],
    ['inline host on another port', link('https://discord.com:8443/app'), 'https://discord.com:8443/app'],
    ['lookalike host', link('https://evildiscord.com/app'), 'https://evildiscord.com/app'],
    ['inline name followed by more labels', link('https://github.com.evil.test/'), 'https://github.com.evil.test/'],
    ['other site', link('https://example.org/news'), 'https://example.org/news'],
    ['target _blank to an allowed path', link('/dashboard', ' target="_blank"'), KEEP],
    ['target _blank to an inline host', link('https://discord.com/app', ' target="_blank"'), KEEP],
    ['image inside a link', '<a href="/support"><span><img id="link" width="20" height="20" alt=""></span></a>', SITE + '/support'],
    ['text inside a link', '<a href="/support">go <b id="link">here</b></a>', SITE + '/support'],
    ['empty href inside an outer link', emptyHrefInsideOuterLink, KEEP],
    ['anchor without href', '<a id="link">no href</a>', KEEP],
    ['href that does not resolve', link('https://[broken/'), KEEP],
    ['data URL, refused by the opener', link('data:text/html,hi'), 'data:text/html,hi'],
  ],
  [SITE + '/arcade/']: [['relative href from /arcade/', link('leaderboard'), KEEP]],
  // On a sign-in service's own page its links belong to the sign-in flow.
  'https://discord.com/oauth2/authorize': [
    ['own host', link('/app'), KEEP],
    ['another inline host', link('https://accounts.google.com/signin'), KEEP],
    ['the site', link(SITE + '/support'), SITE + '/support'],
    ['other site', link('https://example.org/'), 'https://example.org/'],
  ],
  'https://evildiscord.com/login': [['own host of a lookalike', link('/terms'), 'https://evildiscord.com/terms']],
};

for (const [pageUrl, cases] of Object.entries(ROUTES)) {
  test(`clicks on ${pageUrl}`, async (t) => {
    const site = await openSite(t, chrome.browser, { url: pageUrl, pages: { [pageUrl]: html('') } });
    for (const [name, fixture, opened] of cases) {
      await t.test(name, async () => {
        if (typeof fixture === 'function') await site.page.evaluate(fixture);
        else await site.page.evaluate((markup) => (document.body.innerHTML = markup), fixture);
        await site.resetRecord();
        await site.page.click('#link');
        const record = await site.record();
        assert.deepEqual(record.events, [{ type: 'click', prevented: opened !== KEEP }]);
        assert.deepEqual(record.calls, opened === KEEP ? [] : [{ road: 'api', args: [opened] }]);
        const refused = opened?.startsWith('data:');
        assert.deepEqual(record.console, refused
          ? [{ level: 'warn', args: ['[mivora-bridge] openExternal failed:', REFUSED_DATA_URL] }]
          : []);
      });
    }
  });
}

test('every click is its own request, whatever modifiers or earlier handlers did', async (t) => {
  const url = SITE + '/arcade';
  const site = await openSite(t, chrome.browser, { url, pages: { [url]: html(link('/support')) } });
  await site.page.click('#link');
  await site.page.click('#link', { modifiers: ['Control', 'Shift'] });
  await site.page.evaluate(() => window.addEventListener('click', (event) => event.preventDefault(), true));
  await site.page.click('#link');
  const record = await site.record();
  assert.deepEqual(record.calls, Array(3).fill({ road: 'api', args: [SITE + '/support'] }));
  assert.equal(record.events.length, 3);
});

test('links the router keeps load in the window', async (t) => {
  const cases = [
    [SITE + '/arcade/', 'leaderboard', SITE + '/arcade/leaderboard'],
    [SITE + '/arcade', '//discord.com/oauth2/authorize?client_id=1', 'https://discord.com/oauth2/authorize?client_id=1'],
    ['https://discord.com/oauth2/authorize', '/login', 'https://discord.com/login'],
  ];
  for (const [from, href, to] of cases) {
    await t.test(`${from} -> ${href}`, async (t) => {
      const site = await openSite(t, chrome.browser, {
        url: from,
        holdNavigation: false,
        pages: { [from]: html(link(href)), [to]: html('<p id="arrived">here</p>') },
      });
      await site.page.click('#link');
      await site.page.waitForURL(to);
      assert.equal(await site.page.locator('#arrived').count(), 1);
      assert.equal(await site.page.evaluate(() => document.documentElement.className), 'is-webshell is-desktop');
    });
  }
});
