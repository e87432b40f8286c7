// Navigation scope: the landing check, what a replaced page keeps, and the start-up
// work that must survive Chromium's root-less document start.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { BRIDGE_SOURCE, NO_CONTENT, SITE, html, openSite, useBrowser } from './harness.mjs';

const chrome = useBrowser();
const DISCORD_LINK = '<a id="discord" href="/api/auth/discord">Sign in</a>';

// Whether start-up went past the landing check: only then are Discord links rewritten.
function passedLanding(page) {
  return page.evaluate(() => document.getElementById('discord').getAttribute('href') !== '/api/auth/discord');
}

test('pages inside the scope are kept', async (t) => {
  const paths = [
    '/arcade', '/arcade/', '/arcade/anything', '/dashboard', '/dashboard/settings', '/login', '/register/',
    '/api/auth/discord', '/.netlify/functions/auth-callback', '/arcade?tab=2#top',
  ];
  const pages = Object.fromEntries(paths.map((path) => [SITE + path.split('#')[0], html(DISCORD_LINK)]));
  const site = await openSite(t, chrome.browser, { pages });
  for (const path of paths) {
    await t.test(path, async () => {
      await site.page.goto(SITE + path);
      assert.equal(await passedLanding(site.page), true);
      assert.equal(site.page.url(), SITE + path);
    });
  }
});

test('pages outside the scope are replaced by /arcade of their own origin', async (t) => {
  const cases = [
    ['https://arcade.mivora.test/', 'https://arcade.mivora.test/arcade'],
    ...['/arcade-x', '/arcadex', '/Arcade', '/apix', '/.netlifyx', '/leaderboard', '/support', '/privacy-policy']
      .map((path) => [SITE + path, SITE + '/arcade']),
    ['https://arcade.mivora.test/auth-callback', 'https://arcade.mivora.test/arcade'],
    ['http://arcade.mivora.test/', 'http://arcade.mivora.test/arcade'],
    ['https://arcade.mivora.test:8443/support?x=1', 'https://arcade.mivora.test:8443/arcade'],
    // Lookalikes and non-default ports are not sign-in services.
    ['https://evildiscord.com/oauth2/authorize', 'https://evildiscord.com/arcade'],
    ['https://discord.com:8443/oauth2/authorize', 'https://discord.com:8443/arcade'],
  ];
  const pages = {};
  for (const [from, to] of cases) {
    pages[from] = html(DISCORD_LINK);
    // The replacement answers 204 so the replaced page stays where it was.
    pages[to] = NO_CONTENT;
  }
  const site = await openSite(t, chrome.browser, { pages });
  for (const [from, to] of cases) {
    await t.test(from, async () => {
      const replaced = site.nextRequest(to);
      await site.page.goto(from, { waitUntil: 'commit' });
      await replaced;
      assert.equal(site.page.url(), from);
    });
  }
});

test('sign-in services keep their own pages, whatever the path', async (t) => {
  const urls = [
    'https://discord.com/oauth2/authorize?client_id=1',
    'https://canary.discord.com/login/handoff',
    'https://discordapp.com/oauth2/authorize',
    'https://accounts.google.com/o/oauth2/v2/auth',
    'https://oauth2.googleapis.com/token',
    'https://github.com/login/oauth/authorize',
    'https://appleid.apple.com/auth/authorize',
  ];
  const site = await openSite(t, chrome.browser, { pages: Object.fromEntries(urls.map((url) => [url, html(DISCORD_LINK)])) });
  for (const url of urls) {
    await t.test(url, async () => {
      const before = site.requests.length;
      await site.page.goto(url);
      assert.equal(await passedLanding(site.page), true);
      assert.deepEqual(site.requests.slice(before).map((r) => r.url), [url]);
    });
  }
});

test('a replaced page gets the marker classes and the menu filter but no router or sign-in help', async (t) => {
  const from = SITE + '/auth-callback';
  const site = await openSite(t, chrome.browser, {
    pages: { [from]: html(DISCORD_LINK), [SITE + '/arcade']: NO_CONTENT },
  });
  await site.page.goto(from, { waitUntil: 'commit' });
  await site.requested(SITE + '/arcade');
  // Chromium stops parsing a document that navigates away at its start, so the
  // probe gives the abandoned document a root and content of its own.
  await site.page.evaluate(() => {
    const root = document.createElement('html');
    document.appendChild(root);
    root.innerHTML =
      '<head></head><body><a id="out" href="/leaderboard">out</a><a id="discord" href="/api/auth/discord">d</a></body>';
  });
  const state = await site.page.evaluate(() => ({
    startedWithRoot: window.__startState.root,
    classes: document.documentElement.className,
    overlay: document.getElementById('mivora-loading-overlay') !== null,
  }));
  assert.deepEqual(state, { startedWithRoot: false, classes: 'is-webshell is-desktop', overlay: false });

  await site.page.click('#out');
  await site.page.click('#out', { button: 'right' });
  // A change that a running link observer would answer by rewriting the Discord link.
  await site.page.evaluate(() => document.body.appendChild(document.createElement('p')));
  const record = await site.record();
  assert.deepEqual(record.events, [
    { type: 'click', prevented: false },
    { type: 'contextmenu', prevented: true },
  ]);
  assert.deepEqual(record.calls, []);
  assert.equal(await passedLanding(site.page), false);
});

test('a replaced page leaves no history entry behind', async (t) => {
  const site = await openSite(t, chrome.browser, {
    url: SITE + '/dashboard',
    holdNavigation: false,
    pages: { [SITE + '/dashboard']: html(''), [SITE + '/support']: html(''), [SITE + '/arcade']: html(DISCORD_LINK) },
  });
  const entriesBefore = await site.page.evaluate(() => history.length);
  await site.page.evaluate(() => location.assign('/support'));
  await site.page.waitForURL(SITE + '/arcade');
  assert.equal(await passedLanding(site.page), true);
  assert.equal(await site.page.evaluate(() => history.length), entriesBefore + 1);
  await site.page.goBack();
  assert.equal(site.page.url(), SITE + '/dashboard');
});

test('marker classes reach the root element before the page\'s first script', async (t) => {
  const url = SITE + '/arcade';
  const site = await openSite(t, chrome.browser, {
    url,
    pages: {
      [url]: html('', '<script>window.seenByPage = document.documentElement.className</script>', ' class="theme-dark"'),
    },
  });
  const seen = await site.page.evaluate(() => ({ startedWithRoot: window.__startState.root, classes: window.seenByPage }));
  assert.deepEqual(seen, { startedWithRoot: false, classes: 'theme-dark is-webshell is-desktop' });
});

test('the bridge runs once per page and adds one global', async (t) => {
  const url = SITE + '/arcade';
  const pages = {
    [url]: html(DISCORD_LINK + '<a id="out" href="/support">out</a>'),
    [SITE + '/api/auth/discord?return=%2Farcade']: NO_CONTENT,
  };
  const globals = async (bridgeRuns) => {
    const site = await openSite(t, chrome.browser, { url, bridgeRuns, pages });
    return site.page.evaluate(() => Object.getOwnPropertyNames(window));
  };
  const without = new Set(await globals(0));
  assert.deepEqual((await globals(1)).filter((name) => !without.has(name)), ['__mivoraBridgeLoaded']);

  for (const [label, bridgeRuns, runAgainAfterLoad] of [
    ['injected twice', 2, false],
    ['run again after load', 1, true],
  ]) {
    await t.test(label, async (t) => {
      const site = await openSite(t, chrome.browser, { url, bridgeRuns, pages });
      if (runAgainAfterLoad) await site.page.evaluate((source) => (0, eval)(source), BRIDGE_SOURCE);
      await site.page.click('#out');
      await site.page.evaluate(() => document.getElementById('discord').click());
      const record = await site.record();
      assert.equal(record.calls.length, 1);
      assert.equal(record.overlays, 1);
      assert.equal(await site.page.evaluate(() => document.documentElement.className), 'is-webshell is-desktop');
      assert.equal(await site.page.evaluate(() => document.getElementById('discord').getAttribute('href')),
        '/api/auth/discord?return=%2Farcade');
    });
  }
});
