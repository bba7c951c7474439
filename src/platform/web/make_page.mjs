// Makes the folder a host serves (build/web/page): the game's files under names that carry their
// content's hash, the page that names them, the manifest and icons that make it installable, the
// service worker that keeps one version for offline play, and a brotli and a gzip copy of what
// compresses, made here once rather than by the host on every request.
//   node make_page.mjs BUILD_DIR ICON_DIR WEB_SOURCE_DIR OUT_DIR
// Also imported by the browser test, which makes a next version with makePage().
import { createHash } from 'node:crypto';
import { mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { basename, extname, join } from 'node:path';
import { pathToFileURL } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const kThemeColour = '#241c4a';
const kIconSizes = [32, 192, 512];
const kCompressed = new Set(['.html', '.js', '.wasm', '.data', '.webmanifest']);

const digestOf = (bytes) => createHash('sha256').update(bytes).digest('hex');

// name.ext -> name.<first 12 hex digits of the hash>.ext: a new build never reuses an old name.
function versionedName(name, bytes) {
  const ext = extname(name);
  return `${basename(name, ext)}.${digestOf(bytes).slice(0, 12)}${ext}`;
}

function replaceOnce(text, what, by) {
  const at = text.indexOf(what);
  if (at < 0 || text.indexOf(what, at + 1) >= 0) throw new Error(`make_page: index.html must have "${what}" once`);
  return text.slice(0, at) + by + text.slice(at + what.length);
}

class Page {
  constructor(folder) {
    this.folder = folder;
    this.files = new Map();  // page name -> bytes
  }
  add(name, bytes) {
    this.files.set(name, Buffer.from(bytes));
    return name;
  }
  addVersioned(name, bytes) { return this.add(versionedName(name, bytes), bytes); }
  write() {
    rmSync(this.folder, { recursive: true, force: true });
    mkdirSync(this.folder, { recursive: true });
    for (const [name, bytes] of this.files) {
      const file = join(this.folder, name);
      writeFileSync(file, bytes);
      if (!kCompressed.has(extname(name))) continue;
      writeFileSync(`${file}.br`, brotliCompressSync(bytes, {
        params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length } }));
      writeFileSync(`${file}.gz`, gzipSync(bytes, { level: 9 }));
    }
  }
}

function addIcons(page, iconBytes) {
  return kIconSizes.map((size) => ({ size, src: page.addVersioned(`pillstorm-${size}.png`, iconBytes(size)) }));
}

function manifest(icons) {
  return JSON.stringify({
    id: './', name: 'Pillstorm', short_name: 'Pillstorm', start_url: './', scope: './',
    display: 'standalone', orientation: 'portrait', background_color: kThemeColour, theme_color: kThemeColour,
    icons: icons.filter(({ size }) => size >= 192)
      .map(({ size, src }) => ({ src, sizes: `${size}x${size}`, type: 'image/png', purpose: 'any' })),
  }, null, 2) + '\n';
}

// The built page with the versioned names: emscripten's loader asks locateFile for its .wasm and .data.
function indexHtml(template, game, icons) {
  const icon = (size) => icons.find((entry) => entry.size === size).src;
  const head = `<link rel="manifest" href="manifest.webmanifest">\n<link rel="icon" type="image/png" href="${icon(32)}">\n` +
    `<link rel="apple-touch-icon" href="${icon(192)}">\n</head>`;
  const loader = `<script>\n  Module.locateFile = function (name) { return ${JSON.stringify(game)}[name] || name; };\n</script>\n` +
    `<script src="${game['pillstorm.js']}" async></script>`;
  return replaceOnce(replaceOnce(template, '</head>', head), '<script src="pillstorm.js" async></script>', loader);
}

// The worker gets the list of the version's files with each one's hash, checked before it keeps one.
function serviceWorker(template, page) {
  const files = [...page.files].map(([name, bytes]) => ({ url: name, sha256: digestOf(bytes) }));
  const version = digestOf(JSON.stringify(files)).slice(0, 12);
  return replaceOnce(replaceOnce(template, "'@VERSION@'", JSON.stringify(version)), "['@FILES@']",
    JSON.stringify(files, null, 2));
}

// gameBytes(name) for pillstorm.js, .wasm and .data; iconBytes(size) for each icon size.
export function makePage({ gameBytes, iconBytes, indexTemplate, workerTemplate, out }) {
  const page = new Page(out);
  const game = {};
  for (const name of ['pillstorm.js', 'pillstorm.wasm', 'pillstorm.data']) game[name] = page.addVersioned(name, gameBytes(name));
  const icons = addIcons(page, iconBytes);
  page.add('manifest.webmanifest', manifest(icons));
  page.add('index.html', indexHtml(indexTemplate, game, icons));
  // Written last and listing every other file; not in its own list (the browser fetches it itself).
  page.add('sw.js', serviceWorker(workerTemplate, page));
  page.write();
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [buildDir, iconDir, webSource, out] = process.argv.slice(2);
  if (!out) {
    console.error('usage: node make_page.mjs BUILD_DIR ICON_DIR WEB_SOURCE_DIR OUT_DIR');
    process.exit(2);
  }
  makePage({
    gameBytes: (name) => readFileSync(join(buildDir, name)),
    iconBytes: (size) => readFileSync(join(iconDir, 'hicolor', `${size}x${size}`, 'apps', 'pillstorm.png')),
    indexTemplate: readFileSync(join(webSource, 'index.html'), 'utf8'),
    workerTemplate: readFileSync(join(webSource, 'service_worker.js'), 'utf8'),
    out,
  });
}
