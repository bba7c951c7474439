// Plays the web build in headless Chromium as a phone player would: loads the page, waits for the
// main menu, taps PLAY, lets the built-in bot play a level through, then reloads and checks that
// the progress is still there; then the page as a host serves it (page_checks.mjs): a first visit on
// Fast 4G, installability, offline play and a new version. Prints "figure:" lines (bytes on the
// wire, time to the menu, frame intervals).
//   node tests/web/browser_test.mjs PAGE_FOLDER
// Chromium is the one on PATH (or PILLSTORM_CHROMIUM); nothing is downloaded.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join } from 'node:path';
import puppeteer from 'puppeteer-core';
import { serve } from '../../scripts/web-server.mjs';
import { checkFirstVisit, checkInstallable, checkOffline, checkUpdate } from './page_checks.mjs';

const kViewport = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
const kPlayButton = { x: 270, y: 792 };  // the main menu's PLAY, in a 540 x 960 portrait screen
const kBotPlaySeconds = 20;
const kLevelSeconds = 150;  // the bot's level 1 takes about 35 s of play; a slow machine runs slower

const failures = [];
function check(ok, what) {
  console.log(`${ok ? 'ok  ' : 'FAIL'} ${what}`);
  if (!ok) failures.push(what);
}

function findChromium() {
  if (process.env.PILLSTORM_CHROMIUM) return process.env.PILLSTORM_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      if (existsSync(join(folder, name))) return join(folder, name);
    }
  }
  throw new Error('no chromium on PATH (set PILLSTORM_CHROMIUM)');
}

function launch(profile) {
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  // Chromium refuses to start as root with its sandbox; nobody else needs it turned off.
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  return puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
}

// Every console line of the page, and a way to wait for one.
class Console {
  constructor(page) {
    this.lines = [];
    page.on('console', (message) => this.lines.push(message.text()));
    page.on('pageerror', (error) => this.lines.push(`page error: ${error.message}`));
  }
  clear() { this.lines = []; }
  find(pattern) { return this.lines.find((line) => pattern.test(line)); }
  async waitFor(pattern, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
      const line = this.find(pattern);
      if (line !== undefined) return line;
      await new Promise((resolve) => setTimeout(resolve, 100));
    }
    return undefined;
  }
}

// The screen as the player sees it, read back through a 2D canvas of the page itself; clip takes a part.
async function screenPixels(page, clip = undefined) {
  const png = await page.screenshot({ encoding: 'base64', clip });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = `data:image/png;base64,${data}`;
    await image.decode();
    const canvas = document.createElement('canvas');
    canvas.width = image.width;
    canvas.height = image.height;
    const context = canvas.getContext('2d');
    context.drawImage(image, 0, 0);
    const pixels = context.getImageData(0, 0, image.width, image.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4 * 97) colours.add((pixels[i] << 16) | (pixels[i + 1] << 8) | pixels[i + 2]);
    return { colours: colours.size, width: image.width, pixels: Array.from(pixels) };
  }, png);
}

function pixelAt(screen, point) {
  const i = 4 * (point.y * screen.width + point.x);
  return { r: screen.pixels[i], g: screen.pixels[i + 1], b: screen.pixels[i + 2] };
}

// PLAY is a green button; the playing field behind it is blue and purple.
const isPlayGreen = ({ r, g, b }) => g > 150 && g > r + 60 && g > b + 20;

async function waitForMenu(page, seconds) {
  const end = Date.now() + seconds * 1000;
  while (Date.now() < end) {
    // One pixel read is quick: the time to the menu is not the time of reading whole screens.
    const button = await screenPixels(page, { ...kPlayButton, width: 1, height: 1 });
    if (isPlayGreen(pixelAt(button, { x: 0, y: 0 }))) return true;
    await new Promise((resolve) => setTimeout(resolve, 250));
  }
  return false;
}

async function tapPlayStartsGame(page) {
  await page.touchscreen.tap(kPlayButton.x, kPlayButton.y);
  await new Promise((resolve) => setTimeout(resolve, 2000));
  return !isPlayGreen(pixelAt(await screenPixels(page), kPlayButton));
}

async function startFrameRecorder(page) {
  await page.evaluate(() => {
    window.frameIntervals = [];
    let last;
    const tick = (now) => {
      if (last !== undefined) window.frameIntervals.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

async function storedLevel(page) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/persistent/pillstorm/prefs.sqlite')));
  const file = join(mkdtempSync(join(tmpdir(), 'pillstorm-prefs-')), 'prefs.sqlite');
  writeFileSync(file, Buffer.from(bytes));
  const value = execFileSync('sqlite3', ['-readonly', file, "SELECT value FROM prefs WHERE key = 'CurrentLevel'"]);
  return value.toString().trim();
}

async function run(address, host) {
  const profile = mkdtempSync(join(tmpdir(), 'pillstorm-chromium-'));
  const browser = await launch(profile);
  try {
    await checkFirstVisit(browser, address, { viewport: kViewport, waitForMenu }, check);
    const page = await browser.newPage();
    await page.setViewport(kViewport);
    const log = new Console(page);

    // A player opens the link.
    const opened = Date.now();
    await page.goto(address);
    check(await waitForMenu(page, 90), 'the main menu shows PLAY');
    console.log(`figure: time to the main menu ${((Date.now() - opened) / 1000).toFixed(1)} s`);
    check(log.find(/^\d+$/) !== undefined, 'the map draw is logged');
    check(log.find(/^Ads integration: provider local$/) !== undefined, "the ad service's start-up lines are logged");
    const menu = await screenPixels(page);
    check(menu.colours > 50, `the screen is not blank (${menu.colours} colours)`);
    await checkInstallable(page, check);

    check(await tapPlayStartsGame(page), 'a tap on PLAY starts a game');
    const audio = await page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
    check(audio === 'running', `sound runs after the first tap (audio ${audio})`);

    // The bot plays from the menu on; the level it passes is stored.
    log.clear();
    const botStarted = Date.now();
    await page.goto(`${address}?--bot`);
    await startFrameRecorder(page);
    const line = await log.waitFor(/^bot: level 1 (passed|lost)/, kLevelSeconds);
    const played = (Date.now() - botStarted) / 1000;
    check(line !== undefined && played >= kBotPlaySeconds, `the bot plays for ${played.toFixed(0)} s: ${line}`);
    check(line?.startsWith('bot: level 1 passed') ?? false, 'the bot passes level 1');
    const intervals = await page.evaluate(() => window.frameIntervals);
    console.log(`figure: busy play frame interval median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
      `95th percentile ${percentile(intervals, 0.95).toFixed(1)} ms over ${intervals.length} frames`);
    await page.waitForFunction(() => !Module.pillstormStorage.busy && !Module.pillstormStorage.again);
    const errors = [...new Set(log.lines.filter((text) => /^page error|^storage:/.test(text)))];
    check(errors.length === 0, `no page or storage errors ${errors.join(' | ')}`);

    // Coming back: a reload reads the progress back from the browser's storage.
    await page.goto(address);
    check((await storedLevel(page)) === '1', 'a reload keeps "CurrentLevel" after the pass');

    // In a tunnel: the service worker has the game.
    await checkOffline(page, { stopHost: host.stop, waitForMenu, startsGame: tapPlayStartsGame }, check);
    // A new version on the host.
    await checkUpdate(browser, page, { folder, host, address, viewport: kViewport, waitForMenu }, check);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const folder = process.argv[2];
if (!folder || !existsSync(join(folder, 'sw.js'))) {
  console.error('usage: node tests/web/browser_test.mjs PAGE_FOLDER (build/web/page, with sw.js in it)');
  process.exit(2);
}
let server = await serve(folder, '127.0.0.1', 0);
const port = server.address().port;
// Stopped for the offline checks, then back with another folder on the same address.
const host = {
  stop: () => new Promise((resolve) => {
    server.close(resolve);
    server.closeAllConnections();
  }),
  serve: async (other) => { server = await serve(other, '127.0.0.1', port); },
};
const guard = setTimeout(() => { console.error('FAIL the browser test took over 8 minutes'); process.exit(1); }, 8 * 60000);
try {
  await run(`http://127.0.0.1:${port}/`, host);
} catch (error) {
  check(false, `the test ran to its end (${error.message})`);
} finally {
  clearTimeout(guard);
  server.close();
}
console.log(failures.length === 0 ? 'web: browser test passed' : `web: browser test FAILED (${failures.length})`);
process.exit(failures.length === 0 ? 0 : 1);
