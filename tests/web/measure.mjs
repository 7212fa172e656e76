// Sizes of the built site and the time to the game's first frame on loopback, for docs/performance.md:
//   node tests/web/measure.mjs [RUNS]   (tools/web measure)
// Each file raw and as sent (brotli where the site has a .br copy); the first frame after navigation on a
// first visit (a new browser profile) and on a return visit served by the service worker, median of RUNS.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from '../../web/serve.mjs';
import { findChromium } from './chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.OCTOTAP_WEB_SITE ?? resolve(here, '../../build-web/site');
const runs = Number(process.argv[2] ?? 5);

const sizeOf = (path) => { try { return statSync(path).size; } catch { return null; } };
const kib = (n) => (n / 1024).toFixed(0);
const rows = [];
for (const entry of readdirSync(site, { recursive: true })) {
  const path = join(site, entry);
  if (!statSync(path).isFile() || /\.(br|gz)$/.test(entry)) continue;
  rows.push({ name: entry, raw: sizeOf(path), br: sizeOf(`${path}.br`), gz: sizeOf(`${path}.gz`) });
}
rows.sort((a, b) => b.raw - a.raw);
console.log('| file | raw KiB | brotli KiB | gzip KiB |\n|---|---:|---:|---:|');
for (const r of rows) console.log(`| ${r.name.replace(/\.[0-9a-f]{10}\./, '.<hash>.')} | ${kib(r.raw)} | ${r.br ? kib(r.br) : '–'} | ${r.gz ? kib(r.gz) : '–'} |`);

const server = await serveSite(site, 0);
const base = `http://127.0.0.1:${server.address().port}/`;
const browser = await chromium.launch({ executablePath: findChromium(), args: ['--disable-gpu', '--no-first-run'] });
const median = (xs) => [...xs].sort((a, b) => a - b)[Math.floor(xs.length / 2)];
const first = [], again = [];
let downloaded = 0;
try {
  for (let i = 0; i < runs; ++i) {
    const context = await browser.newContext({ viewport: { width: 412, height: 915 }, deviceScaleFactor: 2.625, hasTouch: true });
    const page = await context.newPage();
    let bytes = 0;
    page.on('requestfinished', async (r) => { bytes += (await r.sizes()).responseBodySize; });
    const frame = async () => page.waitForFunction(() => window.octotapFirstFrameMs, null, { timeout: 60_000 })
      .then(() => page.evaluate(() => window.octotapFirstFrameMs));
    await page.goto(base);
    first.push(await frame());
    await page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 60_000 });
    downloaded = bytes;
    await page.reload();
    again.push(await frame());
    await context.close();
  }
} finally {
  await browser.close();
  server.close();
}
console.log(`\nthe page's downloads on a first visit (bodies as sent): ${kib(downloaded)} KiB`);
console.log(`first frame after navigation, median of ${runs}: first visit ${median(first).toFixed(0)} ms ` +
            `(${first.map((x) => x.toFixed(0)).join(', ')}), return visit ${median(again).toFixed(0)} ms ` +
            `(${again.map((x) => x.toFixed(0)).join(', ')})`);
