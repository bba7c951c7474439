// Keeps one version of the game's files, so it starts and plays offline after the first load.
// A new version is fetched whole into a cache of its own, each file checked against its hash, and
// it takes over only when no page of the old one is open (no skipWaiting, no claim): a running
// game never gets a file of another version. make_page.mjs fills in the version and its files.
const kVersion = '@VERSION@';
const kFiles = ['@FILES@'];
const kCachePrefix = 'pillstorm-';
const kCacheName = kCachePrefix + kVersion;
const kPage = 'index.html';

async function hexDigest(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

// One file of this version, from the browser's cache where the page left it; refused when the host
// already serves another version's under its name.
async function fetchChecked({ url, sha256 }) {
  const response = await fetch(url);
  if (!response.ok) throw new Error(`${url}: HTTP ${response.status}`);
  const bytes = await response.arrayBuffer();
  if ((await hexDigest(bytes)) !== sha256) throw new Error(`${url} is not this version's`);
  // The body as it was decoded; only the type matters (a .wasm compiles while it streams only as application/wasm).
  return new Response(bytes, { headers: { 'Content-Type': response.headers.get('Content-Type') } });
}

async function keepThisVersion() {
  // All fetched before any is kept: a failed install leaves nothing half-filled in use.
  const responses = await Promise.all(kFiles.map(fetchChecked));
  const cache = await caches.open(kCacheName);
  await Promise.all(responses.map((response, i) => cache.put(kFiles[i].url, response)));
}

async function dropOtherVersions() {
  const names = await caches.keys();
  await Promise.all(names.filter((name) => name.startsWith(kCachePrefix) && name !== kCacheName)
    .map((name) => caches.delete(name)));
}

// The page for any address in the scope (its flags are in the query), the rest by name; what this
// version does not have comes from the network.
async function fromThisVersion(request) {
  const cache = await caches.open(kCacheName);
  const kept = await cache.match(request.mode === 'navigate' ? kPage : request);
  return kept || fetch(request);
}

self.addEventListener('install', (event) => event.waitUntil(keepThisVersion()));
self.addEventListener('activate', (event) => event.waitUntil(dropOtherVersions()));
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fromThisVersion(request));
});
