// CPU the browser spends on the web build's page, menu and bot play, against an empty page whose
// WebGL2 canvas of the same size clears every animation frame: Chromium headless, drawing with
// SwiftShader on the CPU as a browser without GPU access does. Counts the CPU time of every
// process of the browser (the page's renderer, the GPU process, the browser itself) over the
// same seconds; each page is measured in a browser of its own, started afresh.
//   node bench/page_cpu.mjs PAGE_FOLDER [SECONDS]   (default 10; the browser test's modules)
// Chromium is the one on PATH (or PILLSTORM_CHROMIUM); nothing is downloaded.
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { delimiter, dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
const require = createRequire(join(here, '../tests/web/package.json'));
const puppeteer = require('puppeteer-core');
const { serve } = await import(join(here, '../scripts/web-server.mjs'));

const kViewport = { width: 540, height: 960, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
// Before measuring: the page loaded and drawing, then a few seconds for a game to start.
const kFramesBeforeSettling = 60;
const kSettleSeconds = 3;
const kTicksPerSecond = 100;  // the kernel's USER_HZ, in which /proc counts CPU time

const kEmptyPage = `<!doctype html><html><body style="margin:0;background:#000">
<canvas id="c" width="${kViewport.width}" height="${kViewport.height}"></canvas>
<script>
const gl = document.getElementById('c').getContext('webgl2');
const frame = () => { gl.clearColor(0.1, 0.1, 0.2, 1); gl.clear(gl.COLOR_BUFFER_BIT); requestAnimationFrame(frame); };
requestAnimationFrame(frame);
</script></body></html>`;

function findChromium() {
  if (process.env.PILLSTORM_CHROMIUM) return process.env.PILLSTORM_CHROMIUM;
  for (const folder of (process.env.PATH || '').split(delimiter))
    for (const name of ['chromium', 'chromium-browser'])
      if (existsSync(join(folder, name))) return join(folder, name);
  throw new Error('no chromium on PATH (set PILLSTORM_CHROMIUM)');
}

// The process and all its descendants, from /proc.
function processTree(root) {
  const children = new Map();
  for (const entry of readdirSync('/proc')) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, 'utf8');
      const parent = Number(stat.slice(stat.lastIndexOf(')') + 2).split(' ')[1]);
      if (!children.has(parent)) children.set(parent, []);
      children.get(parent).push(Number(entry));
    } catch { /* gone meanwhile */ }
  }
  const tree = [];
  const pending = [root];
  while (pending.length > 0) {
    const pid = pending.pop();
    tree.push(pid);
    pending.push(...(children.get(pid) || []));
  }
  return tree;
}

// User and system CPU seconds of each process of the tree, by pid.
function cpuSeconds(root) {
  const seconds = new Map();
  for (const pid of processTree(root)) {
    try {
      const stat = readFileSync(`/proc/${pid}/stat`, 'utf8');
      const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
      seconds.set(pid, (Number(fields[11]) + Number(fields[12])) / kTicksPerSecond);
    } catch { /* gone meanwhile */ }
  }
  return seconds;
}

// What the browser's processes spent between two readings; one started meanwhile counts whole.
function spentBetween(before, after) {
  let total = 0;
  for (const [pid, seconds] of after) total += seconds - (before.get(pid) || 0);
  return total;
}

// Runs in the page before its own scripts: counts the animation frames in which it drew.
function countDrawnFrames() {
  let drew = false;
  for (const name of ['clear', 'drawArrays', 'drawElements', 'blitFramebuffer']) {
    const draw = WebGL2RenderingContext.prototype[name];
    WebGL2RenderingContext.prototype[name] = function (...args) {
      drew = true;
      return draw.apply(this, args);
    };
  }
  window.drawnFrames = 0;
  const tick = () => {
    if (drew) window.drawnFrames += 1;
    drew = false;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

// CPU seconds of the browser's processes and the frames the page drew, over `seconds`.
async function measure(address, seconds) {
  const profile = mkdtempSync(join(tmpdir(), 'pillstorm-page-cpu-'));
  const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--no-first-run'];
  if (process.getuid?.() === 0) args.push('--no-sandbox');
  const browser = await puppeteer.launch({ executablePath: findChromium(), headless: true, userDataDir: profile, args });
  try {
    const page = await browser.newPage();
    await page.setViewport(kViewport);
    await page.evaluateOnNewDocument(countDrawnFrames);
    await page.goto(address);
    await page.waitForFunction((frames) => window.drawnFrames > frames, { polling: 250, timeout: 120000 },
      kFramesBeforeSettling);
    await new Promise((resolve) => setTimeout(resolve, kSettleSeconds * 1000));
    const root = browser.process().pid;
    const before = cpuSeconds(root);
    const framesBefore = await page.evaluate(() => window.drawnFrames);
    await new Promise((resolve) => setTimeout(resolve, seconds * 1000));
    const cpu = spentBetween(before, cpuSeconds(root));
    return { cpu, fps: ((await page.evaluate(() => window.drawnFrames)) - framesBefore) / seconds };
  } finally {
    await browser.close();
    rmSync(profile, { recursive: true, force: true });
  }
}

const [pageFolder, secondsArgument] = process.argv.slice(2);
if (!pageFolder) {
  console.error('usage: node bench/page_cpu.mjs PAGE_FOLDER [SECONDS]');
  process.exit(2);
}
const seconds = Number(secondsArgument || 10);
const emptyFolder = mkdtempSync(join(tmpdir(), 'pillstorm-empty-page-'));
writeFileSync(join(emptyFolder, 'index.html'), kEmptyPage);
const game = await serve(pageFolder, '127.0.0.1', 0);
const empty = await serve(emptyFolder, '127.0.0.1', 0);
const at = (server, query = '') => `http://127.0.0.1:${server.address().port}/${query}`;
try {
  const bare = await measure(at(empty), seconds);
  console.log(`page_cpu: ${seconds} s each, ${kViewport.width} x ${kViewport.height}, SwiftShader; CPU of all the browser's processes`);
  console.log(`empty page : ${bare.cpu.toFixed(2)} CPU s  ${bare.fps.toFixed(1)} frames drawn a second`);
  for (const [name, query] of [['main menu', ''], ['bot play', '?--bot']]) {
    const spent = await measure(at(game, query), seconds);
    console.log(`${name.padEnd(11)}: ${spent.cpu.toFixed(2)} CPU s  ${spent.fps.toFixed(1)} frames drawn a second  ` +
      `${(spent.cpu / bare.cpu).toFixed(2)}x the empty page`);
  }
} finally {
  game.close();
  empty.close();
  rmSync(emptyFolder, { recursive: true, force: true });
}
