// Measures what the page bridge itself costs a page in headless Chromium:
//   1. its start-up at document start (parse and run), and the work it defers to
//      DOMContentLoaded (first link scan, observer start);
//   2. its mutation observer on a large page (5,000 elements, 200 links, one of them
//      a Discord sign-in link) while the page makes 500 separate batches of changes.
// Each figure is compared with the same page without the bridge; medians over RUNS.
//
//   node bench/bridge/run.mjs [runs]
// Needs `npm ci --prefix tests/bridge` and /usr/bin/chromium, like the tests.
import { readFileSync } from 'node:fs';
import os from 'node:os';
import { launchChromium } from '../../tests/bridge/chromium.mjs';

const RUNS = Number(process.argv[2] ?? 15);
const BATCHES = 500;
const PAGE_URL = 'https://arcade.mivora.test/arcade';
// Cross-origin isolation gives performance.now() its fine resolution (5 µs, not 100 µs).
const ISOLATED = { 'cross-origin-opener-policy': 'same-origin', 'cross-origin-embedder-policy': 'require-corp' };
const BRIDGE_SOURCE = readFileSync(new URL('../../bridge/bridge.js', import.meta.url), 'utf8');

// 4,800 plain elements plus 200 links, one of which is the Discord sign-in link.
function largePage() {
  const rows = [];
  for (let i = 0; i < 2400; i += 1) rows.push(`<div class="row"><span>item ${i}</span></div>`);
  const links = [];
  for (let i = 0; i < 199; i += 1) links.push(`<a href="/arcade/game/${i}">game ${i}</a>`);
  links.splice(100, 0, '<a href="/api/auth/discord">Sign in with Discord</a>');
  return `<!doctype html><html><head><meta charset="utf-8"><title>bench</title></head>` +
    `<body><nav>${links.join('')}</nav><main>${rows.join('')}</main><section id="stream"></section></body></html>`;
}

// Probes on either side of the bridge, in one script so the order is fixed. The
// DOMContentLoaded probes enclose the listeners that the bridge registers.
function instrumented(bridgeSource) {
  return `
window.__bench = {};
document.addEventListener('DOMContentLoaded', () => { window.__bench.dclStart = performance.now(); });
{
  const started = performance.now();
  (0, eval)(${JSON.stringify(bridgeSource)});
  window.__bench.startup = performance.now() - started;
}
document.addEventListener('DOMContentLoaded', () => {
  window.__bench.deferred = performance.now() - window.__bench.dclStart;
});`;
}

// Each batch adds one element and, once the stream holds ten, removes the oldest;
// awaiting a resolved promise lets the observer's callback run between batches.
async function streamBatches(batches) {
  const stream = document.getElementById('stream');
  const started = performance.now();
  for (let i = 0; i < batches; i += 1) {
    const item = document.createElement('div');
    item.textContent = `update ${i}`;
    stream.appendChild(item);
    if (stream.childElementCount > 10) stream.firstElementChild.remove();
    await Promise.resolve();
  }
  return performance.now() - started;
}

async function measureOnce(browser, withBridge) {
  const context = await browser.newContext();
  try {
    const body = largePage();
    await context.route('**/*', (route) =>
      route.request().url() === PAGE_URL
        ? route.fulfill({ body, contentType: 'text/html', headers: ISOLATED })
        : route.abort('blockedbyclient'));
    await context.addInitScript({ content: instrumented(withBridge ? BRIDGE_SOURCE : '') });
    const page = await context.newPage();
    await page.goto(PAGE_URL);
    const marks = await page.evaluate(() => window.__bench);
    const rewritten = await page.evaluate(() => document.querySelector('a[href^="/api/auth/discord"]').getAttribute('href'));
    if (withBridge !== rewritten.includes('return=')) throw new Error('the bridge did not run as expected');
    const stream = await page.evaluate(streamBatches, BATCHES);
    return { startup: marks.startup, deferred: marks.deferred, stream };
  } finally {
    await context.close();
  }
}

const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = sorted.length >> 1;
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

async function main() {
  const browser = await launchChromium();
  try {
    const samples = { with: [], without: [] };
    await measureOnce(browser, true); // warm-up: first launch costs are not the bridge's
    for (let run = 0; run < RUNS; run += 1) {
      // Alternate so that drift in machine load hits both sides alike.
      samples.with.push(await measureOnce(browser, true));
      samples.without.push(await measureOnce(browser, false));
    }
    const figure = (side, key) => median(samples[side].map((s) => s[key]));
    const row = (label, key, scale = 1) => {
      const withBridge = figure('with', key) * scale;
      const without = figure('without', key) * scale;
      return { measure: label, 'with bridge (ms)': withBridge.toFixed(3), 'without (ms)': without.toFixed(3),
        'bridge cost (ms)': (withBridge - without).toFixed(3) };
    };
    console.log(`Chromium ${browser.version()}, Node ${process.version}, ${os.cpus().length} x ${os.cpus()[0].model}, ` +
      `load average ${os.loadavg().map((l) => l.toFixed(1)).join(' ')}; medians of ${RUNS} runs`);
    console.table([
      row('start-up at document start', 'startup'),
      row('deferred start-up at DOMContentLoaded', 'deferred'),
      row(`${BATCHES} mutation batches, total`, 'stream'),
      row('one mutation batch (observer scan)', 'stream', 1 / BATCHES),
    ]);
  } finally {
    await browser.close();
  }
}

await main();
