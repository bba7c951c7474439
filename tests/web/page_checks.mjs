// The page as a host serves it (build/web/page): what a first visit on a phone's network costs,
// whether Chromium would put it on a home screen, and whether it starts and plays with no network.
// Used by browser_test.mjs, which passes its own check() and menu helpers.

// DevTools' "Fast 4G" preset: 9 Mbit/s down, 1.5 Mbit/s up, each at 90 %, 165 ms of latency.
const kFast4G = { offline: false, latency: 165, downloadThroughput: (9e6 / 8) * 0.9, uploadThroughput: (1.5e6 / 8) * 0.9 };
const kGameFile = /\/pillstorm\.[0-9a-f]{12}\.(js|wasm|data)$/;

// Every response of a page as Chromium's network layer saw it: bytes on the wire, encoding, status.
async function recordNetwork(page) {
  const cdp = await page.createCDPSession();
  const responses = new Map();
  cdp.on('Network.responseReceived', ({ requestId, response }) => response.url.startsWith('http') && responses.set(requestId, {
    url: response.url, status: response.status, encoding: response.headers['content-encoding'] ?? response.headers['Content-Encoding'],
    bytes: 0 }));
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
    await navigator.serviceWorker.ready;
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
  check(await waitForMenu(page, 90), 'offline, a reload reaches the main menu');
  check(await startsGame(page), 'offline, a tap on PLAY starts a game');
}
