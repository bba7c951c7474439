// The page as a host serves it (build/web/page): what a first visit on a phone's network costs,
// whether Chromium would put it on a home screen, and whether it starts and plays with no network.
// Used by browser_test.mjs, which passes its own check() and menu helpers.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { makePage } from '../../src/platform/web/make_page.mjs';

const kWebSource = fileURLToPath(new URL('../../src/platform/web/', import.meta.url));

// DevTools' "Fast 4G" preset: 9 Mbit/s down, 1.5 Mbit/s up, each at 90 %, 165 ms of latency.
const kFast4G = { offline: false, latency: 165, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9 };
const kGameFile = /\/pillstorm\.[0-9a-f]{12}\.(js|wasm|data)$/;

// Every response of a page as Chromium's network layer saw it: bytes on the wire, encoding, status.
async function recordNetwork(page) {
  const cdp = await page.createCDPSession();
  const responses = new Map();
  cdp.on('Network.responseReceived', ({ requestId, response }) => response.url.startsWith('http') && responses.set(requestId, {
    url: response.url, status: response.status, encoding: response.headers['content-encoding'] ?? response.headers['Content-Encoding'],
    caching: response.headers['cache-control'] ?? response.headers['Cache-Control'], bytes: 0 }));
  cdp.on('Network.loadingFinished', ({ requestId, encodedDataLength }) => {
    if (responses.has(requestId)) responses.get(requestId).bytes = encodedDataLength;
  });
  await cdp.send('Network.enable');
  return { cdp, responses };
}

// A first visit in a fresh profile on Fast 4G: the bytes it takes and the time to the menu.
export async function checkFirstVisit(browser, address, { viewport, waitForMenu }, check) {
  const context = await browser.createBrowserContext();
  try {
    const page = await context.newPage();
    await page.setViewport(viewport);
    const { cdp, responses } = await recordNetwork(page);
    await cdp.send('Network.emulateNetworkConditions', kFast4G);
    const opened = Date.now();
    await page.goto(address);
    const shown = await waitForMenu(page, 90);
    const seconds = (Date.now() - opened) / 1000;
    check(shown, 'the main menu shows on Fast 4G');
    const all = [...responses.values()];
    const wire = all.reduce((sum, response) => sum + response.bytes, 0);
    console.log(`figure: first load ${(wire / 1e6).toFixed(3)} MB on the wire in ${all.length} responses ` +
      `(goal 1.0 MB); menu in ${seconds.toFixed(1)} s on Fast 4G (goal 3 s)`);
    for (const response of all) console.log(`figure:   ${response.bytes} B ${response.encoding ?? 'identity'} ${response.url}`);
    const game = all.filter((response) => kGameFile.test(response.url));
    check(game.length === 3 && game.every((response) => response.encoding === 'br'),
      `the game's .js, .wasm and .data come brotli-compressed (${game.map((r) => r.encoding).join(', ')})`);
    const pageResponse = all.find((response) => response.url === address);
    const keptAYear = game.every((response) => /max-age=31536000, immutable/.test(response.caching));
    check(pageResponse?.caching === 'no-cache' && keptAYear, 'the page is asked for again each time, the versioned ' +
      `files kept a year (${pageResponse?.caching}; ${game.map((response) => response.caching).join('; ')})`);
    const failed = all.filter((response) => response.status >= 400).map((response) => `${response.status} ${response.url}`);
    check(failed.length === 0, `nothing the page asks for is missing ${failed.join(' | ')}`);
  } finally {
    await context.close();
  }
}

// After a first load: the favicon, the service worker's hold on this version, and Chromium's verdict.
export async function checkInstallable(page, check) {
  const icon = await page.evaluate(async () => {
    const link = document.querySelector('link[rel="icon"]');
    if (!link) return 'no icon link';
    const response = await fetch(link.href);
    return `${response.status} ${response.headers.get('Content-Type')}`;
  });
  check(icon === '200 image/png', `the favicon is found (${icon})`);
  const kept = await page.evaluate(async () => {
    // A page whose worker never comes fails the check below rather than hanging here.
    await Promise.race([navigator.serviceWorker.ready, new Promise((resolve) => setTimeout(resolve, 30000))]);
    const names = (await caches.keys()).filter((name) => name.startsWith('pillstorm-'));
    return names.length === 1 ? (await (await caches.open(names[0])).keys()).map((request) => request.url) : names;
  });
  check(kept.some((url) => /pillstorm\.[0-9a-f]{12}\.wasm$/.test(url)) && kept.some((url) => url.endsWith('/index.html')),
    `the service worker keeps one version's files (${kept.length} files)`);
  const cdp = await page.createCDPSession();
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  const errors = installabilityErrors.map((error) => error.errorId);
  check(errors.length === 0, `Chromium finds the page installable ${errors.join(', ')}`);
  const { errors: manifestErrors } = await cdp.send('Page.getAppManifest');
  check(manifestErrors.length === 0, `the manifest parses cleanly ${manifestErrors.map((e) => e.message).join(' | ')}`);
}

// With the host gone: a reload still reaches the menu, and a tap on PLAY starts a game.
export async function checkOffline(page, { stopHost, waitForMenu, startsGame }, check) {
  await stopHost();
  await page.reload();
  const shown = await waitForMenu(page, 90);
  check(shown, 'offline, a reload reaches the main menu');
  check(shown && (await startsGame(page)), 'offline, a tap on PLAY starts a game');
}

// The next version, made from this one as a build would: its .js and its page differ, and each
// tells which version it is.
function makeNextVersion(folder, out) {
  const names = readdirSync(folder);
  const find = (pattern) => join(folder, names.find((name) => pattern.test(name)));
  const gameFile = { 'pillstorm.js': /^pillstorm\.[0-9a-f]{12}\.js$/, 'pillstorm.wasm': /^pillstorm\.[0-9a-f]{12}\.wasm$/,
    'pillstorm.data': /^pillstorm\.[0-9a-f]{12}\.data$/ };
  makePage({
    gameBytes: (name) => {
      const bytes = readFileSync(find(gameFile[name]));
      return name === 'pillstorm.js' ? Buffer.concat([bytes, Buffer.from('\nself.pillstormNextVersion = true;\n')]) : bytes;
    },
    iconBytes: (size) => readFileSync(find(new RegExp(`^pillstorm-${size}\\.[0-9a-f]{12}\\.png$`))),
    indexTemplate: readFileSync(join(kWebSource, 'index.html'), 'utf8')
      .replace('<title>', '<meta name="pillstorm-version" content="next">\n<title>'),
    workerTemplate: readFileSync(join(kWebSource, 'service_worker.js'), 'utf8'),
    out,
  });
}

// Which version the page is and which its script is: the two must always agree.
const versionOf = (page) => page.evaluate(() => ({
  page: document.querySelector('meta[name="pillstorm-version"]') ? 'next' : 'this',
  script: self.pillstormNextVersion ? 'next' : 'this',
}));

// A next version on the host while a page of this one is open: the open page and its reloads keep
// this version whole; the first load after it closes gets the next one whole, and the old is dropped.
export async function checkUpdate(browser, page, { folder, host, address, viewport, waitForMenu }, check) {
  const next = mkdtempSync(join(tmpdir(), 'pillstorm-next-'));
  try {
    makeNextVersion(folder, next);
    await host.serve(next);
    const waiting = await page.evaluate(async () => {
      const registration = await navigator.serviceWorker?.getRegistration();
      if (!registration) return false;
      await registration.update();
      const end = Date.now() + 60000;
      while (!registration.waiting && Date.now() < end) await new Promise((resolve) => setTimeout(resolve, 100));
      return registration.waiting !== null;
    });
    check(waiting, 'the next version is kept, waiting while a page of this one is open');
    await page.reload();
    check(await waitForMenu(page, 90), 'with the next version waiting, a reload reaches the main menu');
    const kept = await versionOf(page);
    check(kept.page === 'this' && kept.script === 'this', `the reloaded page keeps this version whole (${JSON.stringify(kept)})`);
    await page.close();

    const fresh = await browser.newPage();
    await fresh.setViewport(viewport);
    await fresh.goto(address);
    check(await waitForMenu(fresh, 90), 'once the old page is closed, the next version reaches the main menu');
    const taken = await versionOf(fresh);
    check(taken.page === 'next' && taken.script === 'next', `the next load is the next version whole (${JSON.stringify(taken)})`);
    const versions = await fresh.evaluate(async () => (await caches.keys()).filter((name) => name.startsWith('pillstorm-')).length);
    check(versions === 1, `the old version's files are dropped (${versions} versions kept)`);
  } finally {
    rmSync(next, { recursive: true, force: true });
  }
}
