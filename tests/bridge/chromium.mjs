// Starts Debian's Chromium headless through playwright-core. Shared by the tests and
// the benchmark so both run the bridge in the same engine with the same flags.
import { existsSync } from 'node:fs';

const CHROMIUM = '/usr/bin/chromium';
const CHROMIUM_ARGS = [
  '--no-sandbox',
  '--disable-gpu',
  '--disable-background-networking',
  '--disable-component-update',
  '--no-first-run',
  '--disable-sync',
  '--disable-quic',
  // Anything that slipped past interception fails to resolve instead of reaching the network.
  '--host-resolver-rules=MAP * ~NOTFOUND',
];

async function loadPlaywright() {
  try {
    return await import('playwright-core');
  } catch (error) {
    throw new Error(
      'playwright-core is not installed; run `npm ci --prefix tests/bridge` first (' + error.message + ')',
    );
  }
}

// launch() gives the browser a fresh temporary profile and deletes it on close.
export async function launchChromium() {
  if (!existsSync(CHROMIUM)) {
    throw new Error(`${CHROMIUM} is missing; install it with \`apt-get install -y chromium\``);
  }
  const { chromium } = await loadPlaywright();
  return chromium.launch({ executablePath: CHROMIUM, args: CHROMIUM_ARGS, headless: true });
}
