// Plays the web build in headless Chromium as a phone player would: loads the page, waits for the
// main menu, taps PLAY, lets the built-in bot play a level through, then reloads and checks that
// the progress is still there; then the page as a host serves it (page_checks.mjs): a first visit on
// Fast 4G, installability, offline play and a new version. The page must look like the desktop
// program on the same frames: the menu and a moment of play are compared pixel by pixel with the
// desktop's screenshots. Prints "figure:" lines (bytes on the wire, time to the menu, frame
// intervals, picture differences).
//   node tests/web/browser_test.mjs PAGE_FOLDER DESKTOP_PROGRAM
// Chromium is the one on PATH (or PILLSTORM_CHROMIUM); nothing is downloaded.
import { execFileSync } from 'node:child_process';
import { existsSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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

// A cheap phone: a small screen of many pixels and a slow processor (Chromium's CPU throttling).
const kCheapPhone = { width: 412, height: 915, deviceScaleFactor: 2.6, isMobile: true, hasTouch: true };
const kCheapPhoneSlowdown = 4;
const kCheapPhoneSeconds = 15;

// Runs in the page before its own scripts: which of the browser's animation frames the game drew
// in (a frame it skips to keep its own pace draws nothing), and the time between those it drew.
function recordDrawnFrames() {
  let drew = false;
  for (const name of ['drawArrays', 'drawElements', 'blitFramebuffer']) {
    const draw = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      drew = true;
      return draw.apply(this, args);
    };
  }
  window.drawnFrames = [];
  let last;
  const tick = (now) => {
    if (drew) {
      if (last !== undefined) window.drawnFrames.push({ at: now, interval: now - last });
      last = now;
      drew = false;
    }
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

async function drawnFramesOver(page, seconds) {
  const from = await page.evaluate(() => performance.now());
  await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
  return page.evaluate((start) => window.drawnFrames.filter((frame) => frame.at > start), from);
}

// Figures only: how a cheap phone keeps up on the menu and in the bot's play.
async function measureACheapPhone(browser, address) {
  const page = await browser.newPage();
  await page.setViewport(kCheapPhone);
  await page.evaluateOnNewDocument(recordDrawnFrames);
  const session = await page.createCDPSession();
  await session.send('Emulation.setCPUThrottlingRate', { rate: kCheapPhoneSlowdown });
  const where = `${kCheapPhone.width} x ${kCheapPhone.height} at ${kCheapPhone.deviceScaleFactor}, ` +
    `${kCheapPhoneSlowdown}x slower processor`;
  await page.goto(address);
  await page.waitForFunction(() => window.drawnFrames.length > 60, { polling: 250, timeout: 120000 });
  const menu = await drawnFramesOver(page, 5);
  console.log(`figure: cheap phone (${where}): the menu draws ${(menu.length / 5).toFixed(1)} frames a second`);
  await page.goto(`${address}?--bot`);
  await page.waitForFunction(() => window.drawnFrames.length > 60, { polling: 250, timeout: 120000 });
  // The bot starts a game at once; the first seconds are the level's start.
  await new Promise((resolve) => setTimeout(resolve, 3000));
  const intervals = (await drawnFramesOver(page, kCheapPhoneSeconds)).map((frame) => frame.interval);
  console.log(`figure: cheap phone (${where}): play frame interval median ${percentile(intervals, 0.5).toFixed(1)} ms, ` +
    `95th percentile ${percentile(intervals, 0.95).toFixed(1)} ms over ${intervals.length} frames`);
  await page.close();
}

function percentile(values, fraction) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(fraction * sorted.length))];
}

// The frames both programs play before each picture: the desktop as a script, the page on a clock
// the test holds. The desktop's screenshot runs one frame of its own; the page's first frame runs
// as soon as the game starts.
const kPlayButtonFromBelow = { x: kPlayButton.x, y: kViewport.height - kPlayButton.y };
// The phone's Back gesture on the page is the desktop's tap on the pause and resume buttons.
const kSameFrames = [
  { frames: 119, picture: 'menu' },
  { tap: kPlayButton },
  { frames: 59, picture: 'play' },
  { back: 'PauseButton', frames: 29, picture: 'paused by back' },
  { back: 'ResumeButton', frames: 29, picture: 'resumed by back' },
];
// A pixel differs when a channel is off by more than this (the two renderers round edges and
// blends their own way); a few may, and on average the picture must not drift.
const kChannelTolerance = 40;
const kMostDifferingShare = 0.02;
const kMostMeanDifference = 2.0;

function desktopScript(folder) {
  const lines = [];
  for (const step of kSameFrames) {
    if (step.tap) lines.push(`tap ${kPlayButtonFromBelow.x} ${kPlayButtonFromBelow.y}`);
    if (step.back) lines.push(`press ${step.back}`);
    if (step.frames) {
      lines.push(`wait ${step.frames} frames`, `screenshot ${join(folder, `${step.picture.replaceAll(' ', '-')}.png`)}`);
    }
  }
  return `${lines.join('\n')}\n`;
}

// The desktop program's screenshots, as PNG bytes by name, from a fresh data folder.
function desktopPictures(program, seed) {
  const folder = mkdtempSync(join(tmpdir(), 'pillstorm-desktop-'));
  writeFileSync(join(folder, 'same-frames.txt'), desktopScript(folder));
  execFileSync(program, ['--script', join(folder, 'same-frames.txt'), '--seed', String(seed), '--quality', 'low',
    '--width', String(kViewport.width), '--height', String(kViewport.height), '--data-dir', join(folder, 'data')],
  { env: { ...process.env, SDL_VIDEODRIVER: 'offscreen', SDL_AUDIODRIVER: 'dummy' }, stdio: 'ignore' });
  const pictures = {};
  for (const step of kSameFrames.filter((entry) => entry.picture)) {
    pictures[step.picture] = readFileSync(join(folder, `${step.picture.replaceAll(' ', '-')}.png`));
  }
  rmSync(folder, { recursive: true, force: true });
  return pictures;
}

// Runs in the page before its own scripts. The browser's animation frames still come, so the page
// is composited between two frames of the game as a player's is, but the game's frames run only
// when the test asks, each 1/60 s after the last on a clock of the test's own.
function holdTheGamesFrames() {
  const browserFrame = window.requestAnimationFrame.bind(window);
  let now = 1000;
  let owed = 0;
  let waiting = [];
  let settled = () => {};
  performance.now = () => now;
  window.requestAnimationFrame = (callback) => waiting.push(callback);
  const tick = () => {
    if (owed > 0 && waiting.length > 0) {
      owed -= 1;
      now += 1000 / 60;
      const due = waiting;
      waiting = [];
      due.forEach((callback) => callback(now));
      if (owed === 0) settled();
    }
    browserFrame(tick);
  };
  browserFrame(tick);
  window.heldFrames = {
    waiting: () => waiting.length,
    run: (count) => new Promise((resolve) => { owed = count; settled = resolve; }),
  };
}

// The page's pictures on the same frames as the desktop's, as PNG bytes by name.
async function pagePictures(browser, address, seed) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  await page.evaluateOnNewDocument(holdTheGamesFrames);
  await page.goto(`${address}?--seed=${seed}&--quality=low`);
  await page.waitForFunction(() => window.heldFrames.waiting() > 0, { polling: 100, timeout: 90000 });
  // The page's own controls over the game are not part of the desktop's picture.
  await page.addStyleTag({ content: '#fullscreen { visibility: hidden; }' });
  const runFrames = (count) => page.evaluate((frames) => window.heldFrames.run(frames), count);
  const pictures = {};
  for (const step of kSameFrames) {
    if (step.tap) {
      const touch = await page.touchscreen.touchStart(step.tap.x, step.tap.y);
      await runFrames(1);
      await touch.end();
      await runFrames(1);
    }
    // The button acts on the frame its tap ends, before that frame's physics; back acts during
    // the frame that reads it, after them: one frame earlier is the same moment of the game.
    if (step.back) {
      await page.goBack();
      await runFrames(2);
    }
    if (step.frames) {
      await runFrames(step.frames + 1);
      pictures[step.picture] = Buffer.from(await page.screenshot({ encoding: 'base64' }), 'base64');
    }
  }
  return { page, pictures };
}

// How far two pictures of the same size are apart, decoded by the page's own 2D canvas.
async function pictureDifference(page, first, second) {
  return page.evaluate(async (a, b, tolerance) => {
    const decode = async (data) => {
      const image = new Image();
      image.src = `data:image/png;base64,${data}`;
      await image.decode();
      const canvas = document.createElement('canvas');
      canvas.width = image.width;
      canvas.height = image.height;
      const context = canvas.getContext('2d');
      context.drawImage(image, 0, 0);
      return context.getImageData(0, 0, image.width, image.height);
    };
    const [one, two] = [await decode(a), await decode(b)];
    if (one.width !== two.width || one.height !== two.height) {
      return { sizes: `${one.width} x ${one.height} against ${two.width} x ${two.height}` };
    }
    let differing = 0;
    let total = 0;
    for (let i = 0; i < one.data.length; i += 4) {
      let worst = 0;
      for (let c = 0; c < 3; c += 1) {
        const difference = Math.abs(one.data[i + c] - two.data[i + c]);
        total += difference;
        worst = Math.max(worst, difference);
      }
      if (worst > tolerance) differing += 1;
    }
    const pixels = one.data.length / 4;
    return { differingShare: differing / pixels, meanDifference: total / (3 * pixels) };
  }, first.toString('base64'), second.toString('base64'), kChannelTolerance);
}

async function checkLooksLikeTheDesktop(browser, address, desktop) {
  const seed = 7;
  const expected = desktopPictures(desktop, seed);
  const { page, pictures } = await pagePictures(browser, address, seed);
  const kept = mkdtempSync(join(tmpdir(), 'pillstorm-pictures-'));
  for (const name of Object.keys(expected)) {
    const file = name.replaceAll(' ', '-');
    writeFileSync(join(kept, `${file}-desktop.png`), expected[name]);
    writeFileSync(join(kept, `${file}-page.png`), pictures[name]);
    const difference = await pictureDifference(page, expected[name], pictures[name]);
    if (difference.sizes) {
      check(false, `the page's ${name} has the desktop's size (${difference.sizes})`);
      continue;
    }
    const share = (100 * difference.differingShare).toFixed(2);
    console.log(`figure: ${name} against the desktop: ${share}% of pixels differ, mean difference ` +
      `${difference.meanDifference.toFixed(2)} levels`);
    check(difference.differingShare <= kMostDifferingShare && difference.meanDifference <= kMostMeanDifference,
      `the page's ${name} looks like the desktop's (pictures in ${kept})`);
  }
  await page.close();
}

async function storedPref(page, key) {
  await page.waitForFunction(() => typeof Module !== 'undefined' && Module.calledRun, { timeout: 60000 });
  const bytes = await page.evaluate(() => Array.from(Module.FS.readFile('/persistent/pillstorm/prefs.sqlite')));
  const file = join(mkdtempSync(join(tmpdir(), 'pillstorm-prefs-')), 'prefs.sqlite');
  writeFileSync(file, Buffer.from(bytes));
  const value = execFileSync('sqlite3', ['-readonly', file, `SELECT value FROM prefs WHERE key = '${key}'`]);
  return value.toString().trim();
}

const statusText = (page) => page.evaluate(() => document.getElementById('status').textContent);
const storageIdle = (page) => page.waitForFunction(
  () => Module.pillstormStorage.loaded && !Module.pillstormStorage.busy && !Module.pillstormStorage.again);

async function openedPage(browser, address, beforeItsScripts) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  if (beforeItsScripts) await page.evaluateOnNewDocument(beforeItsScripts);
  await page.goto(address);
  return page;
}

// Back on the main menu leaves the page the way the browser's Back would, by key or by gesture.
async function checkBackOnTheMenuLeaves(browser, address) {
  const page = await browser.newPage();
  await page.setViewport(kViewport);
  for (const [how, press] of [['Back', () => page.goBack()], ['Escape', () => page.keyboard.press('Escape')]]) {
    await page.goto('about:blank');
    await page.goto(address);
    const menu = await waitForMenu(page, 90);
    await press();
    const left = await page.waitForFunction(() => location.href === 'about:blank', { polling: 100, timeout: 5000 })
      .then(() => true, () => false);
    check(menu && left, `${how} on the main menu goes back to the page before`);
  }
  await page.close();
}

// A second tab waits, writing nothing, and takes over with what the first one stored; with the
// browser's Web Locks, and without them (a page served over plain HTTP to a phone has none).
const kTabCases = [
  { how: 'with Web Locks', beforeItsScripts: undefined },
  { how: 'without Web Locks', beforeItsScripts: () => { delete Navigator.prototype.locks; } },
];
async function checkOneTabAtATime(browser, address, { how, beforeItsScripts }) {
  const first = await openedPage(browser, address, beforeItsScripts);
  check(await waitForMenu(first, 90), `the first tab shows the main menu (${how})`);
  const before = await storedPref(first, 'Sound');
  const kSoundSwitch = { x: 55, y: 53 };
  await first.touchscreen.tap(kSoundSwitch.x, kSoundSwitch.y);
  let switched = before;
  for (let tries = 0; tries < 50 && switched === before; tries += 1) {
    await new Promise((resolve) => setTimeout(resolve, 100));
    switched = await storedPref(first, 'Sound');
  }
  // The copy to the browser's storage starts after the frame that stored it.
  await new Promise((resolve) => setTimeout(resolve, 500));
  await storageIdle(first);
  const second = await openedPage(browser, address, beforeItsScripts);
  await second.waitForFunction((text) => document.getElementById('status').textContent === text, { polling: 100, timeout: 30000 },
    'Pillstorm is open in another tab').catch(() => {});
  const waiting = await statusText(second);
  const started = await second.evaluate(() => Module.calledRun === true);
  check(waiting === 'Pillstorm is open in another tab' && !started, `a second tab waits and says so (${how}: "${waiting}")`);
  await first.close();
  check(await waitForMenu(second, 60), `the second tab starts when the first one closes (${how})`);
  const sound = await storedPref(second, 'Sound');
  check(switched !== before && sound === switched,
    `the second tab has the first one's last change (${how}: Sound ${before} -> ${switched} -> ${sound})`);
  await second.close();
}

// A flag the game does not take says why on the page.
async function checkBadFlagShowsItsLine(browser, address) {
  const page = await openedPage(browser, `${address}?--bogus=1`);
  const wanted = "pillstorm: unknown option '--bogus' (see --help)";
  await page.waitForFunction((text) => document.getElementById('status').textContent === text, { polling: 100, timeout: 30000 },
    wanted).catch(() => {});
  const shown = await statusText(page);
  check(shown === wanted, `a bad flag in the address is shown on the page ("${shown}")`);
  await page.close();
}

async function run(address, host, desktop) {
  const profile = mkdtempSync(join(tmpdir(), 'pillstorm-chromium-'));
  const browser = await launch(profile);
  try {
    await checkFirstVisit(browser, address, { viewport: kViewport, waitForMenu }, check);
    // Before a game is played: the desktop's pictures are of a first start too.
    await checkLooksLikeTheDesktop(browser, address, desktop);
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
    await storageIdle(page);
    const errors = [...new Set(log.lines.filter((text) => /^page error|^storage:/.test(text)))];
    check(errors.length === 0, `no page or storage errors ${errors.join(' | ')}`);

    // Coming back: a reload reads the progress back from the browser's storage.
    await page.goto(address);
    check((await storedPref(page, 'CurrentLevel')) === '1', 'a reload keeps "CurrentLevel" after the pass');

    // Other tabs of the same address: this one gives the game up meanwhile.
    await page.goto('about:blank');
    await checkBackOnTheMenuLeaves(browser, address);
    for (const tabCase of kTabCases) await checkOneTabAtATime(browser, address, tabCase);
    await checkBadFlagShowsItsLine(browser, address);
    await measureACheapPhone(browser, address);
    await page.goto(address);
    check(await waitForMenu(page, 90), 'the first tab has the game back');

    // In a tunnel: the service worker has the game.
    await checkOffline(page, { stopHost: host.stop, waitForMenu, startsGame: tapPlayStartsGame }, check);
    // A new version on the host.
    await checkUpdate(browser, page, { folder, host, address, viewport: kViewport, waitForMenu }, check);
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const [folder, desktop] = process.argv.slice(2);
if (!folder || !existsSync(join(folder, 'sw.js')) || !desktop || !existsSync(desktop)) {
  console.error('usage: node tests/web/browser_test.mjs PAGE_FOLDER DESKTOP_PROGRAM (build/web/page, with sw.js in it)');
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
const guard = setTimeout(() => { console.error('FAIL the browser test took over 14 minutes'); process.exit(1); }, 14 * 60000);
try {
  await run(`http://127.0.0.1:${port}/`, host, desktop);
} catch (error) {
  check(false, `the test ran to its end (${error.message})`);
} finally {
  clearTimeout(guard);
  server.close();
}
console.log(failures.length === 0 ? 'web: browser test passed' : `web: browser test FAILED (${failures.length})`);
process.exit(failures.length === 0 ? 0 : 1);
