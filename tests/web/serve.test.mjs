// The site server (web/serve.mjs) as a browser meets it: versioned files kept for a year, the others asked
// again and answered 304 when unchanged, the brotli or gzip copy sent to a browser that takes it, nothing
// outside the site's folder. No browser needed: plain requests on loopback.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { request } from 'node:http';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { brotliCompressSync, brotliDecompressSync, gzipSync } from 'node:zlib';
import { serveSite } from '../../web/serve.mjs';

function get(port, path, headers = {}) {
  return new Promise((done, fail) => {
    request({ host: '127.0.0.1', port, path, headers }, (res) => {
      const parts = [];
      res.on('data', (p) => parts.push(p));
      res.on('end', () => done({ status: res.statusCode, headers: res.headers, body: Buffer.concat(parts) }));
    }).on('error', fail).end();
  });
}

test('the site server: caching, revalidation, precompressed copies and the folder\'s edge', async () => {
  const site = mkdtempSync(join(tmpdir(), 'octotap-site-'));
  const wasm = Buffer.alloc(4096, 'wasm bytes ');
  writeFileSync(join(site, 'octotap.0123456789.wasm'), wasm);
  writeFileSync(join(site, 'octotap.0123456789.wasm.br'), brotliCompressSync(wasm));
  writeFileSync(join(site, 'octotap.0123456789.wasm.gz'), gzipSync(wasm));
  writeFileSync(join(site, 'index.html'), '<!doctype html>');
  const server = await serveSite(site, 0);
  const port = server.address().port;
  try {
    const br = await get(port, '/octotap.0123456789.wasm', { 'Accept-Encoding': 'gzip, deflate, br' });
    assert.equal(br.status, 200);
    assert.equal(br.headers['content-encoding'], 'br');
    assert.equal(br.headers['content-type'], 'application/wasm');
    assert.equal(br.headers['cache-control'], 'public, max-age=31536000, immutable');
    assert.deepEqual(brotliDecompressSync(br.body), wasm);
    const gz = await get(port, '/octotap.0123456789.wasm', { 'Accept-Encoding': 'gzip, br;q=0' });
    assert.equal(gz.headers['content-encoding'], 'gzip');
    const raw = await get(port, '/octotap.0123456789.wasm');
    assert.equal(raw.headers['content-encoding'], undefined);
    assert.deepEqual(raw.body, wasm);
    assert.notEqual(raw.headers.etag, br.headers.etag, 'each form has its own ETag');

    const page = await get(port, '/?args=--lang%20zh');
    assert.equal(page.status, 200);
    assert.equal(page.headers['cache-control'], 'no-cache');
    assert.equal((await get(port, '/', { 'If-None-Match': page.headers.etag })).status, 304);
    assert.equal((await get(port, '/', { 'If-Modified-Since': page.headers['last-modified'] })).status, 304);
    assert.equal((await get(port, '/', { 'If-None-Match': '"something else"' })).status, 200);

    writeFileSync(join(site, 'index.html'), '<!doctype html><title>a new build</title>');
    const changed = await get(port, '/', { 'If-None-Match': page.headers.etag });
    assert.equal(changed.status, 200, 'a changed page is sent again');
    assert.notEqual(changed.headers.etag, page.headers.etag);

    assert.equal((await get(port, '/../../etc/passwd')).status, 404);
    assert.equal((await get(port, '/..%2f..%2fetc%2fpasswd')).status, 403);
    assert.equal((await get(port, '/missing.js')).status, 404);
  } finally {
    server.close();
    rmSync(site, { recursive: true, force: true });
  }
});
