// Discord sign-in links: the return parameter, the click binding, and the round trip.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import {
  CONNECTING, FINISHING, NO_CONTENT, SITE, escapeAttribute, html, openSite, readOverlay, useBrowser,
} from './harness.mjs';

const chrome = useBrowser();
const PAGE = SITE + '/arcade';
const TARGET = SITE + '/api/auth/discord?return=%2Farcade';

function linkState(page) {
  return page.evaluate(() =>
    [...document.querySelectorAll('a')].map((a) => [a.getAttribute('href'), a.getAttribute('data-shell-overlay-bound')]));
}

// [href as written, href after start-up, bound]
const LINKS = [
  ['/api/auth/discord', '/api/auth/discord?return=%2Farcade', '1'],
  ['/api/auth/discord?prompt=none', '/api/auth/discord?prompt=none&return=%2Farcade', '1'],
  ['/api/auth/discord?return=%2Fdashboard', '/api/auth/discord?return=%2Fdashboard', '1'],
  ['/api/auth/discord?noreturn=1', '/api/auth/discord?noreturn=1', '1'],
  ['/api/auth/discord/x', '/api/auth/discord/x', null],
  ['/api/auth/discordx', '/api/auth/discordx', null],
  ['/api/auth/discord#top', '/api/auth/discord#top', null],
  [SITE + '/api/auth/discord', SITE + '/api/auth/discord', null],
  ['/api/auth/google', '/api/auth/google', null],
];

test('Discord sign-in links get the return parameter and the click binding', async (t) => {
  const body = LINKS.map(([href]) => `<a href="${escapeAttribute(href)}">x</a>`).join('');
  const site = await openSite(t, chrome.browser, { url: PAGE, pages: { [PAGE]: html(body) } });
  assert.deepEqual(await linkState(site.page), LINKS.map(([, href, bound]) => [href, bound]));
});

test('links the page adds later are handled by the next observer run, once', async (t) => {
  const site = await openSite(t, chrome.browser, {
    url: PAGE,
    pages: { [PAGE]: html('<main></main><aside></aside>'), [TARGET]: NO_CONTENT },
  });
  await site.page.evaluate(() => {
    const added = document.createElement('a');
    added.id = 'discord';
    added.setAttribute('href', '/api/auth/discord');
    added.textContent = 'Sign in';
    document.querySelector('main').appendChild(added);
  });
  assert.deepEqual(await linkState(site.page), [['/api/auth/discord?return=%2Farcade', '1']]);

  await site.page.evaluate(() => document.querySelector('aside').appendChild(document.getElementById('discord')));
  await site.page.evaluate(() => document.querySelector('main').appendChild(document.getElementById('discord')));
  await site.page.click('#discord');
  await site.requested(TARGET);
  const record = await site.record();
  assert.equal(record.overlays, 1);
  // The binding stops propagation, so the page's own handlers never see the click.
  assert.deepEqual(record.events, []);
  assert.deepEqual(record.calls, []);
});

test('a bound link navigates to its href as it is at click time', async (t) => {
  const cases = [
    ['href removed', null, TARGET],
    ['href emptied', '', TARGET],
    ['href changed without return', '/api/auth/discord?prompt=none', SITE + '/api/auth/discord?prompt=none&return=%2Farcade'],
    ['href changed with return', '/api/auth/discord?return=%2Fdashboard', SITE + '/api/auth/discord?return=%2Fdashboard'],
  ];
  const site = await openSite(t, chrome.browser, {
    pages: {
      [PAGE]: html('<a id="discord" href="/api/auth/discord">Sign in</a>'),
      ...Object.fromEntries(cases.map(([, , destination]) => [destination, NO_CONTENT])),
    },
  });
  for (const [name, href, destination] of cases) {
    await t.test(name, async () => {
      await site.page.goto(PAGE);
      await site.page.evaluate((next) => {
        const discord = document.getElementById('discord');
        if (next === null) discord.removeAttribute('href');
        else discord.setAttribute('href', next);
      }, href);
      const navigated = site.nextRequest(destination);
      await site.page.click('#discord');
      await navigated;
      assert.deepEqual((await readOverlay(site.page))?.title, CONNECTING.title);
    });
  }
});

test('a sign-in round trip: Discord inline, callback overlay, back to the Arcade', async (t) => {
  const authorize = 'https://discord.com/oauth2/authorize?client_id=1&response_type=code';
  const callback = SITE + '/api/auth/callback/discord?code=abc';
  const site = await openSite(t, chrome.browser, {
    url: PAGE,
    holdNavigation: false,
    clockAt: Date.UTC(2025, 0, 1),
    pages: {
      [PAGE]: html('<a id="discord" href="/api/auth/discord">Sign in with Discord</a>'),
      // The site's redirect, done by script: Chromium does not intercept redirect targets.
      [TARGET]: html(`<script>location.replace('${authorize}')</script>`),
      [authorize]: html(`<button id="authorize" onclick="location.assign('${callback}')">Authorize</button>`),
      [callback]: html('<button id="continue" onclick="location.assign(\'/arcade\')">Continue</button>'),
    },
  });
  await site.page.click('#discord');
  assert.deepEqual(await readOverlay(site.page), { ...CONNECTING, lastInBody: true, styles: 1, styleInHead: true });
  await site.context.clock.runFor(30);

  await site.page.waitForURL(authorize);
  assert.equal(await readOverlay(site.page), null);
  await site.page.click('#authorize');

  await site.page.waitForURL(callback);
  assert.deepEqual(await readOverlay(site.page), { ...FINISHING, lastInBody: true, styles: 1, styleInHead: true });
  // The overlay is over the page's button, so the site's own script moves on.
  await site.page.evaluate(() => document.getElementById('continue').click());

  await site.page.waitForURL(PAGE);
  assert.equal(await readOverlay(site.page), null);
  assert.deepEqual(await linkState(site.page), [['/api/auth/discord?return=%2Farcade', '1']]);
});
