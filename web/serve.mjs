// Serves the built site on 127.0.0.1 only: node web/serve.mjs SITE_FOLDER [PORT]. Port 0 picks a free one.
// As a host should serve it: files whose name carries their content's hash (octotap.<hash>.wasm) are kept
// by the browser for a year, the others (the page, the service worker, the manifest, the icons) are asked
// again each visit and answered 304 when unchanged; a file made smaller at build time (NAME.br, NAME.gz
// beside it) is sent in that form to a browser that takes it.
import { createHash } from 'node:crypto';
import { createServer } from 'node:http';
import { readFile, stat } from 'node:fs/promises';
import { basename, extname, join, normalize, resolve, sep } from 'node:path';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.png': 'image/png',
  '.svg': 'image/svg+xml', '.webmanifest': 'application/manifest+json',
};
// Brotli first: it is the smaller of the two.
const encodings = [['br', '.br'], ['gzip', '.gz']];

/** True for a name the site build gave a file from its content's hash, e.g. octotap.1a2b3c4d5e.wasm. */
export function isVersionedName(name) { return /\.[0-9a-f]{10}\.[a-z]+$/.test(name); }

/** The encodings a request's Accept-Encoding takes (q=0 refuses one). */
function accepted(header = '') {
  const taken = new Set();
  for (const part of header.split(',')) {
    const [name, ...params] = part.trim().toLowerCase().split(';');
    const q = params.map((p) => /^\s*q=([\d.]+)/.exec(p)).find(Boolean);
    if (name && !(q && Number(q[1]) === 0)) taken.add(name);
  }
  return taken;
}

/** Starts the server; resolves to it once it listens (server.address().port is the port). */
export function serveSite(folder, port = 0) {
  const root = resolve(folder);
  const etags = new Map();   // file -> { key, etag }: its content's hash, made again when the file changes
  async function etagOf(file, info) {
    const key = `${info.size}:${info.mtimeMs}`;
    const known = etags.get(file);
    if (known?.key === key) return known.etag;
    const etag = `"${createHash('sha256').update(await readFile(file)).digest('hex').slice(0, 20)}"`;
    etags.set(file, { key, etag });
    return etag;
  }

  const server = createServer(async (req, res) => {
    let path;
    try { path = decodeURIComponent(new URL(req.url, 'http://localhost').pathname); } catch {
      res.writeHead(400).end(); return;
    }
    const file = normalize(join(root, path.endsWith('/') ? path + 'index.html' : path));
    if (file !== root && !file.startsWith(root + sep)) { res.writeHead(403).end(); return; }
    if (req.method !== 'GET' && req.method !== 'HEAD') { res.writeHead(405, { Allow: 'GET, HEAD' }).end(); return; }
    try {
      const taken = accepted(req.headers['accept-encoding']);
      let sent = file, encoding = null, info = null;
      for (const [name, suffix] of encodings) {
        if (!taken.has(name)) continue;
        try { info = await stat(file + suffix); sent = file + suffix; encoding = name; break; } catch { /* next */ }
      }
      info ??= await stat(file);
      if (!info.isFile()) throw new Error('not a file');
      const headers = {
        'Content-Type': types[extname(file)] ?? 'application/octet-stream',
        'Cache-Control': isVersionedName(basename(file)) ? 'public, max-age=31536000, immutable' : 'no-cache',
        'ETag': await etagOf(sent, info),
        'Last-Modified': info.mtime.toUTCString(),
        'Vary': 'Accept-Encoding',
      };
      if (encoding) headers['Content-Encoding'] = encoding;
      const match = req.headers['if-none-match'];
      const since = Date.parse(req.headers['if-modified-since'] ?? '');
      const unchanged = match !== undefined
        ? match.split(',').map((t) => t.trim()).includes(headers.ETag)
        : Number.isFinite(since) && Math.floor(info.mtimeMs / 1000) * 1000 <= since;
      if (unchanged) { res.writeHead(304, headers).end(); return; }
      const body = await readFile(sent);
      res.writeHead(200, { ...headers, 'Content-Length': body.length });
      res.end(req.method === 'HEAD' ? undefined : body);
    } catch {
      res.writeHead(404, { 'Content-Type': 'text/plain' }).end(`not found: ${path}\n`);
    }
  });
  return new Promise((ok, fail) => {
    server.once('error', fail);
    server.listen(port, '127.0.0.1', () => ok(server));
  });
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) { console.error('usage: node web/serve.mjs SITE_FOLDER [PORT]'); process.exit(2); }
  const server = await serveSite(folder, Number(port ?? 8080));
  console.log(`Octotap: http://127.0.0.1:${server.address().port}/  (Ctrl-C stops)`);
}
