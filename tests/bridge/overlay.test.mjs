// The sign-in overlay: when it appears, what it looks like, and when it goes.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { CONNECTING, FINISHING, NO_CONTENT, OVERLAY, SITE, html, openSite, readOverlay, useBrowser } from './harness.mjs';

const chrome = useBrowser();
const START = Date.UTC(2025, 0, 1);
const SHOWN_FROM_START = { lastInBody: true, styles: 1, styleInHead: true };
const DISCORD_PAGE = SITE + '/arcade';
const DISCORD_TARGET = SITE + '/api/auth/discord?return=%2Farcade';

const CALLBACK_BODY = html('<button id="under" onclick="window.pressed = true">press</button>');

function callbackSite(t, paths, options = {}) {
  return openSite(t, chrome.browser, {
    url: SITE + paths[0],
    pages: Object.fromEntries(paths.map((path) => [SITE + path, CALLBACK_BODY])),
    ...options,
  });
}

function discordSite(t) {
  return openSite(t, chrome.browser, {
    url: DISCORD_PAGE,
    clockAt: START,
    pages: { [DISCORD_PAGE]: html('<a id="discord" href="/api/auth/discord">Sign in</a>'), [DISCORD_TARGET]: NO_CONTENT },
  });
}

test('callback pages show "Finishing sign-in" although the page starts without a head', async (t) => {
  // The Arcade-path removal at start must not touch an overlay still waiting for the body.
  const paths = ['/.netlify/functions/auth-callback', '/api/auth/callback/discord', '/arcade/auth-callback'];
  const site = await callbackSite(t, paths);
  for (const path of paths) {
    await t.test(path, async () => {
      await site.page.goto(SITE + path);
      assert.deepEqual(await site.page.evaluate(() => window.__startState), {
        root: false, head: false, body: false, readyState: 'loading',
      });
      assert.deepEqual(await readOverlay(site.page), { ...FINISHING, ...SHOWN_FROM_START });
    });
  }
});

test('other pages start without an overlay or its style sheet', async (t) => {
  const paths = ['/arcade', '/arcade/', '/dashboard/settings', '/api/auth/discord'];
  const site = await callbackSite(t, paths);
  for (const path of paths) {
    await t.test(path, async () => {
      await site.page.goto(SITE + path);
      assert.equal(await readOverlay(site.page), null);
      assert.equal(await site.page.locator('style').count(), 0);
    });
  }
});

test('the overlay covers the whole window and catches clicks aimed at the page', async (t) => {
  const site = await callbackSite(t, ['/api/auth/callback/discord']);
  const box = await site.page.locator('#under').boundingBox();
  await site.page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
  const cover = await site.page.evaluate((selector) => {
    const overlay = document.querySelector(selector);
    const { innerWidth: w, innerHeight: h } = window;
    const points = [[0, 0], [w - 1, 0], [0, h - 1], [w - 1, h - 1], [w / 2, h / 2]];
    return {
      pressed: window.pressed === true,
      everyPointHitsOverlay: points.every(([x, y]) => overlay.contains(document.elementFromPoint(x, y))),
      zIndex: getComputedStyle(overlay).zIndex,
    };
  }, OVERLAY);
  assert.deepEqual(cover, { pressed: false, everyPointHitsOverlay: true, zIndex: '2147483647' });
});

test('overlay markup and style sheet', async (t) => {
  const site = await callbackSite(t, ['/api/auth/callback/discord']);
  const shape = await site.page.evaluate((selector) => {
    const overlay = document.querySelector(selector);
    const style = document.getElementById('mivora-loading-overlay-style');
    const rules = [...style.sheet.cssRules].map((rule) => rule.selectorText ?? '@keyframes ' + rule.name);
    const icon = overlay.querySelector('.badge svg');
    const computed = (element, pseudo) => getComputedStyle(element, pseudo);
    return {
      overlayClass: overlay.className,
      card: [...overlay.children].map((child) => child.className),
      parts: [...overlay.firstElementChild.children].map((child) => child.className),
      barEmpty: overlay.querySelector('.bar').childNodes.length === 0,
      icon: [...icon.attributes].map((a) => `${a.name}=${a.value}`),
      iconShape: [...icon.children].map((child) => `${child.localName} ${child.getAttribute('points')}`),
      oneLine: !style.textContent.includes('\n'),
      rules,
      background: computed(overlay).backgroundColor,
      animations: [
        computed(overlay).animationName,
        computed(overlay.querySelector('.badge')).animationName,
        computed(overlay.querySelector('.bar'), '::before').animationName,
      ],
    };
  }, OVERLAY);
  const id = '#mivora-loading-overlay';
  assert.deepEqual(shape, {
    overlayClass: '',
    card: ['card'],
    parts: ['badge', 'title', 'sub', 'bar'],
    barEmpty: true,
    icon: ['viewBox=0 0 24 24', 'fill=none', 'stroke=currentColor', 'stroke-width=3', 'stroke-linecap=round',
      'stroke-linejoin=round', 'aria-hidden=true'],
    iconShape: ['polyline 20 6 9 17 4 12'],
    oneLine: true,
    rules: [id, `${id} .card`, `${id} .badge`, `${id} .badge svg`, `${id} .title`, `${id} .sub`, `${id} .bar`,
      `${id} .bar::before`, '@keyframes mivora-fade', '@keyframes mivora-pulse', '@keyframes mivora-bar'],
    background: 'rgba(13, 0, 21, 0.94)',
    animations: ['mivora-fade', 'mivora-pulse', 'mivora-bar'],
  });
});

test('the Discord overlay draws the logo mark', async (t) => {
  const site = await discordSite(t);
  await site.page.click('#discord');
  const icon = await site.page.evaluate((selector) => {
    const svg = document.querySelector(selector + ' .badge svg');
    return {
      attributes: [...svg.attributes].map((a) => `${a.name}=${a.value}`),
      children: [...svg.children].map((child) => child.localName),
      filled: svg.getBBox().width > 16,
    };
  }, OVERLAY);
  assert.deepEqual(icon, {
    attributes: ['viewBox=0 0 24 24', 'fill=currentColor', 'aria-hidden=true'],
    children: ['path'],
    filled: true,
  });
});

test('a Discord click navigates after 30 ms; a stuck page is freed after 30 s', async (t) => {
  const site = await discordSite(t);
  await site.page.click('#discord');
  assert.deepEqual(await readOverlay(site.page), { ...CONNECTING, ...SHOWN_FROM_START });
  await site.context.clock.runFor(29);
  assert.equal(site.wasRequested(DISCORD_TARGET), false);
  await site.context.clock.runFor(1);
  await site.requested(DISCORD_TARGET);

  // The target answers 204, so the page stays and only the removal timer frees it.
  await site.context.clock.runFor(30_000 - 31);
  assert.notEqual(await readOverlay(site.page), null);
  await site.context.clock.runFor(1);
  assert.equal(await readOverlay(site.page), null);

  // The link stays bound: a further click shows the overlay and navigates again.
  await site.page.click('#discord');
  await site.context.clock.runFor(30);
  await site.requested(DISCORD_TARGET, 2);
  assert.equal((await site.record()).overlays, 2);
});

test('a newer overlay replaces the shown one and the older timer removes it', async (t) => {
  const site = await discordSite(t);
  await site.page.click('#discord');
  await site.page.evaluate((selector) => (document.querySelector(selector).dataset.first = 'yes'), OVERLAY);
  await site.context.clock.runFor(30);
  await site.requested(DISCORD_TARGET);
  await site.context.clock.runFor(10_000 - 30);
  // The overlay covers the link now, so the page itself clicks it.
  await site.page.evaluate(() => document.getElementById('discord').click());
  await site.context.clock.runFor(30);
  await site.requested(DISCORD_TARGET, 2);
  const current = () =>
    site.page.evaluate((selector) => [...document.querySelectorAll(selector)].map((o) => o.dataset.first ?? 'new'), OVERLAY);
  assert.deepEqual(await current(), ['new']);
  await site.context.clock.runFor(20_000 - 30 - 1);
  assert.deepEqual(await current(), ['new']);
  await site.context.clock.runFor(1);
  assert.deepEqual(await current(), []);
});

test('the callback overlay also leaves after 30 s', async (t) => {
  const site = await callbackSite(t, ['/api/auth/callback/discord'], { clockAt: START });
  await site.context.clock.runFor(30_000 - 1);
  assert.notEqual(await readOverlay(site.page), null);
  await site.context.clock.runFor(1);
  assert.equal(await readOverlay(site.page), null);
});
