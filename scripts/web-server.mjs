// Serves the web build's page folder over HTTP with the types a browser insists on (a .wasm
// must come as application/wasm to be compiled while it downloads), never cached, so a rebuilt
// game is what the next reload gets.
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
};

function fileFor(folder, url) {
  const path = decodeURIComponent(new URL(url, 'http://page').pathname);
  const file = normalize(join(folder, path === '/' ? 'index.html' : path));
  // Nothing outside the folder, whatever the address says.
  return file.startsWith(normalize(folder) + sep) ? file : null;
}

export function serve(folder, host, port) {
  const server = createServer((request, response) => {
    const file = fileFor(folder, request.url);
    let size = -1;
    try {
      if (file && types[extname(file)]) size = statSync(file).isFile() ? statSync(file).size : -1;
    } catch {
      size = -1;
    }
    if (request.method !== 'GET' && request.method !== 'HEAD') {
      response.writeHead(405).end();
    } else if (size < 0) {
      response.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    } else {
      response.writeHead(200, { 'Content-Type': types[extname(file)], 'Content-Length': size, 'Cache-Control': 'no-cache' });
      if (request.method === 'HEAD') response.end();
      else createReadStream(file).pipe(response);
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
