// Serves the web build's page folder over HTTP with the types a browser insists on (a .wasm
// must come as application/wasm to be compiled while it downloads), each file as the brotli or
// gzip copy made at build time when the browser takes it. Names that carry their content's hash
// are kept by the browser for a year; the page, its manifest and service worker are asked for again
// each time, so a rebuilt game is what the next load gets.
//   node scripts/web-server.mjs FOLDER [HOST] [PORT]
// Also imported by the browser test: serve(folder, host, port) resolves to the listening server.
import { createReadStream, statSync } from 'node:fs';
import { createServer } from 'node:http';
import { extname, join, normalize, sep } from 'node:path';
import { pathToFileURL } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.wasm': 'application/wasm',
  '.data': 'application/octet-stream',
  '.png': 'image/png',
  '.webmanifest': 'application/manifest+json',
};
// Written by make_page.mjs: name.<12 hex digits>.ext.
const isVersioned = (file) => /\.[0-9a-f]{12}\.[a-z]+$/.test(file);
const encodings = [{ name: 'br', suffix: '.br' }, { name: 'gzip', suffix: '.gz' }];

function fileFor(folder, url) {
  const path = decodeURIComponent(new URL(url, 'http://page').pathname);
  const file = normalize(join(folder, path === '/' ? 'index.html' : path));
  // Nothing outside the folder, whatever the address says.
  return file.startsWith(normalize(folder) + sep) ? file : null;
}

function sizeOf(file) {
  try {
    return statSync(file).isFile() ? statSync(file).size : -1;
  } catch {
    return -1;
  }
}

// The file to send: its compressed copy when there is one the browser accepts.
function variantFor(file, acceptEncoding) {
  const accepted = (acceptEncoding || '').split(',').map((part) => part.split(';')[0].trim());
  for (const { name, suffix } of encodings) {
    const size = accepted.includes(name) ? sizeOf(file + suffix) : -1;
    if (size >= 0) return { path: file + suffix, size, encoding: name };
  }
  return { path: file, size: sizeOf(file) };
}

function headersFor(file, variant) {
  const headers = {
    'Content-Type': types[extname(file)], 'Content-Length': variant.size, 'Vary': 'Accept-Encoding',
    'Cache-Control': isVersioned(file) ? 'public, max-age=31536000, immutable' : 'no-cache',
  };
  if (variant.encoding) headers['Content-Encoding'] = variant.encoding;
  return headers;
}

export function serve(folder, host, port) {
  const server = createServer((request, response) => {
    const file = fileFor(folder, request.url);
    const variant = file && types[extname(file)] ? variantFor(file, request.headers['accept-encoding']) : { size: -1 };
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
    } else if (variant.size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      response.writeHead(200, headersFor(file, variant));
      if (request.method === 'HEAD') response.end();
      else createReadStream(variant.path).pipe(response);
    }
  });
  return new Promise((resolve, reject) => {
    server.once('error', reject);
    server.listen(port, host, () => resolve(server));
  });
}

if (import.meta.url === pathToFileURL(process.argv[1]).href) {
  const [folder, host = '127.0.0.1', port = '8080'] = process.argv.slice(2);
  if (!folder) {
    console.error('usage: node scripts/web-server.mjs FOLDER [HOST] [PORT]');
    process.exit(2);
  }
  const server = await serve(folder, host, Number(port));
  const { address, port: listening } = server.address();
  console.log(`web: serving ${folder} on http://${address}:${listening}/`);
}
