// Drives Debian's Chromium headless with the bridge injected at document start.
// Every request is answered in-process by route interception, so pages live on the
// real origins the bridge reasons about while no byte goes to the network.
import { after, before } from 'node:test';
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { launchChromium } from './chromium.mjs';
import { installHost, installRecorder } from './page-stubs.mjs';

export const SITE = 'https://arcade.mivora.test';
export const BRIDGE_SOURCE = readFileSync(new URL('../../bridge/bridge.js', import.meta.url), 'utf8');
export const OVERLAY = '#mivora-loading-overlay';

// Registers one browser for the calling test file; each test gets its own context.
export function useBrowser() {
  const holder = {};
  before(async () => {
    holder.browser = await launchChromium();
  });
  after(async () => holder.browser?.close());
  return holder;
}

export function html(body, head = '', rootAttributes = '') {
  return `<!doctype html><html${rootAttributes}><head><meta charset="utf-8">${head}</head><body>${body}</body></html>`;
}

export const NO_CONTENT = { status: 204 };

export function escapeAttribute(text) {
  return text.replace(/&/g, '&amp;').replace(/"/g, '&quot;').replace(/</g, '&lt;');
}

export function link(href, attributes = '') {
  return `<a id="link" href="${escapeAttribute(href)}"${attributes}>link</a>`;
}

// Opens a page in a fresh context.
//   pages: URL without fragment -> HTML text, or a response object for route.fulfill.
//          Anything else is aborted and logged as unexpected.
//   api / invoker: modes of the host stub (see page-stubs.mjs).
//   bridgeRuns: how many times the bridge is injected into each page.
//   clockAt: install a paused fake clock at this time before the first page loads.
export async function openSite(t, browser, options) {
  const {
    url,
    pages,
    api = 'validate',
    invoker = 'validate',
    holdNavigation = true,
    bridgeRuns = 1,
    clockAt,
    waitUntil = 'load',
  } = options;
  const context = await browser.newContext();
  const errors = [];
  const requests = [];
  const waiters = [];
  const settled = [];

  await context.route('**/*', async (route) => {
    const request = route.request();
    const key = request.url().split('#')[0];
    const answer = pages[key];
    requests.push({ url: request.url(), served: answer !== undefined });
    if (answer === undefined) return route.abort('blockedbyclient');
    const response = typeof answer === 'string' ? { body: answer, contentType: 'text/html' } : answer;
    return route.fulfill(response);
  });

  // A request counts once the browser has finished with it (a 204 ends as aborted).
  const settle = (request) => {
    settled.push(request.url());
    for (const waiter of waiters) waiter.check();
  };
  context.on('requestfinished', settle);
  context.on('requestfailed', settle);

  if (clockAt !== undefined) {
    await context.clock.install({ time: clockAt });
    await context.clock.pauseAt(clockAt + 1000);
  }
  // One script keeps the order fixed: host stub, recorder, then the bridge.
  const prelude = `(${installHost})(${JSON.stringify({ api, invoker })});` +
    `(${installRecorder})(${JSON.stringify({ holdNavigation })});\n`;
  await context.addInitScript({ content: prelude + Array(bridgeRuns).fill(BRIDGE_SOURCE).join(';\n') });

  const page = await context.newPage();
  page.on('pageerror', (error) => errors.push(error.message));
  t.after(async () => {
    await context.close();
    assert.deepEqual(errors, [], 'uncaught errors in the page');
  });

  if (url) await page.goto(url, { waitUntil });

  const settledCount = (wanted) => settled.filter((url) => url === wanted).length;
  // Resolves once `times` requests for exactly this URL have been answered and settled.
  const requested = (wanted, times = 1) =>
    new Promise((resolve) => {
      const waiter = { check: () => settledCount(wanted) >= times && resolve() };
      waiters.push(waiter);
      waiter.check();
    });

  return {
    page,
    context,
    requests,
    requested,
    // Call before the action that should request the URL once more.
    nextRequest: (wanted) => requested(wanted, settledCount(wanted) + 1),
    wasRequested: (wanted) => requests.some((r) => r.url === wanted),
    // What the page recorded since the last reset.
    record: () =>
      page.evaluate(() => ({
        calls: window.__hostCalls,
        console: window.__console,
        events: window.__events,
        overlays: window.__overlayAdds,
      })),
    resetRecord: () =>
      page.evaluate(() => {
        window.__hostCalls.length = 0;
        window.__console.length = 0;
        window.__events.length = 0;
        window.__overlayAdds = 0;
      }),
  };
}

// The overlay as the user would see it, or null when none is in the document.
export function readOverlay(page) {
  return page.evaluate((selector) => {
    const overlay = document.querySelector(selector);
    if (!overlay) return null;
    return {
      title: overlay.querySelector('.title')?.textContent,
      sub: overlay.querySelector('.sub')?.textContent,
      icon: overlay.querySelector('.badge polyline') ? 'check' : overlay.querySelector('.badge path') ? 'discord' : 'none',
      lastInBody: document.body.lastElementChild === overlay,
      styles: document.querySelectorAll('style#mivora-loading-overlay-style').length,
      styleInHead: document.head.querySelector('#mivora-loading-overlay-style') !== null,
    };
  }, OVERLAY);
}

export const FINISHING = {
  title: 'Finishing sign-in',
  sub: 'Setting up your session and taking you to the Arcade.',
  icon: 'check',
};
export const CONNECTING = {
  title: 'Connecting to Discord',
  sub: 'Loading the Discord sign-in page. This usually takes a couple of seconds.',
  icon: 'discord',
};
