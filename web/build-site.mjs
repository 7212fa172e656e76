// Makes the site the browser loads from the game's build: node web/build-site.mjs GAME_BUILD ASSETS SITE CACHE
//   GAME_BUILD  the folder with octotap.js, octotap.wasm and octotap.data
//   ASSETS      the assets folder packed into octotap.data (the loading screen shows its title pictures)
//   SITE        the folder to make (emptied first)
//   CACHE       where compressed copies are kept between builds, by content
// Every file that changes from build to build gets its content's hash in its name, and the page and the
// service worker are written with those names: a new build is a new set of names, so a browser never
// mixes an old file with a new one, and a host may let browsers keep each file for a year. Each text or
// binary file that shrinks gets a brotli (.br) and a gzip (.gz) copy beside it, made once per content.
import { createHash } from 'node:crypto';
import { copyFileSync, existsSync, mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from 'node:fs';
import { basename, dirname, extname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { brotliCompressSync, constants, gzipSync } from 'node:zlib';

const web = dirname(fileURLToPath(import.meta.url));
const [gameBuild, assets, site, cache] = process.argv.slice(2).map((p) => p && resolve(p));
if (!cache) { console.error('usage: node web/build-site.mjs GAME_BUILD ASSETS SITE CACHE'); process.exit(2); }

const hashOf = (bytes) => createHash('sha256').update(bytes).digest('hex');

rmSync(site, { recursive: true, force: true });
mkdirSync(join(site, 'icons'), { recursive: true });
mkdirSync(cache, { recursive: true });

/** Copies `from` into the site as NAME.<hash>.EXT; returns the new name. */
function versioned(from) {
  const bytes = readFileSync(from);
  const ext = extname(from);
  const name = `${basename(from, ext)}.${hashOf(bytes).slice(0, 10)}${ext}`;
  writeFileSync(join(site, name), bytes);
  return name;
}

const files = {
  js: versioned(join(gameBuild, 'octotap.js')),
  wasm: versioned(join(gameBuild, 'octotap.wasm')),
  data: versioned(join(gameBuild, 'octotap.data')),
  title: { en: versioned(join(assets, 'res', 'hometitleen.png')), zh: versioned(join(assets, 'res', 'hometitlechs.png')) },
};
// The loading screen's share of each download: sizes as the game reads them.
files.sizes = { wasm: readFileSync(join(site, files.wasm)).length, data: readFileSync(join(site, files.data)).length };

for (const icon of readdirSync(join(web, 'icons'))) copyFileSync(join(web, 'icons', icon), join(site, 'icons', icon));
copyFileSync(join(web, 'manifest.webmanifest'), join(site, 'manifest.webmanifest'));

const fill = (template, key, value) => {
  if (!template.includes(key)) throw new Error(`${key} is missing from the template`);
  return template.replace(key, () => value);
};
writeFileSync(join(site, 'index.html'),
  fill(readFileSync(join(web, 'index.html'), 'utf8'), '"@SITE_FILES@"', JSON.stringify(files)));

// The service worker keeps every file of this build, under a name that changes with any of them.
const kept = ['./', 'manifest.webmanifest', files.js, files.wasm, files.data, files.title.en, files.title.zh,
              ...readdirSync(join(site, 'icons')).sort().map((icon) => `icons/${icon}`)];
const everything = createHash('sha256');
for (const f of kept) everything.update(readFileSync(join(site, f === './' ? 'index.html' : f)));
const version = everything.digest('hex').slice(0, 10);
let worker = readFileSync(join(web, 'sw.js'), 'utf8');
worker = fill(worker, '"@VERSION@"', JSON.stringify(version));
worker = fill(worker, '"@FILES@"', JSON.stringify(kept));
writeFileSync(join(site, 'sw.js'), worker);

// Compressed copies of whatever shrinks by a tenth or more (PNGs are compressed already).
const squeezers = [
  ['.br', (b) => brotliCompressSync(b, { params: { [constants.BROTLI_PARAM_QUALITY]: 11,
                                                    [constants.BROTLI_PARAM_LGWIN]: 24,
                                                    [constants.BROTLI_PARAM_SIZE_HINT]: b.length } })],
  ['.gz', (b) => gzipSync(b, { level: 9 })],
];
for (const entry of readdirSync(site, { recursive: true, withFileTypes: true })) {
  if (!entry.isFile() || extname(entry.name) === '.png') continue;
  const path = join(entry.path ?? entry.parentPath, entry.name);
  const bytes = readFileSync(path);
  const key = hashOf(bytes);
  for (const [suffix, squeeze] of squeezers) {
    const copy = join(cache, key + suffix);
    if (!existsSync(copy)) writeFileSync(copy, squeeze(bytes));
    const small = readFileSync(copy);
    if (small.length <= bytes.length * 0.9) writeFileSync(path + suffix, small);
  }
}
console.log(`site: ${files.js}, ${files.wasm}, ${files.data}; service worker version ${version}`);
