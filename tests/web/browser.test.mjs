// Plays the browser build (build-web/site, made by tools/web) in headless Chromium, as one player's browser:
// the first visit (loading screen, compressed downloads, an installable app with its service worker), the
// home screen and game 6 played to its results, Escape on the home screen, a link's arguments, settings kept
// across reloads and repaired when the browser's store is damaged, a return visit offline, sound that starts
// with the first tap, play that stops in a hidden tab, and fullscreen from the first tap on a phone.
// Screenshots go to build-web/screenshots/. Chromium is the one on PATH, or $CHROMIUM.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { mkdirSync, mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from '../../web/serve.mjs';
import { findChromium } from './chromium.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.OCTOTAP_WEB_SITE ?? resolve(here, '../../build-web/site');
const shots = resolve(site, '../screenshots');

// A tall phone in portrait; the points below are where the home screen and the overlay put things there.
const viewport = { width: 390, height: 844 };
const at = {
  soundSwitch: [352, 33],
  game6Icon: [302, 695],
  play: [331, 539],   // the overlay's Play: design (w / 2 + 330, h / 2 - 430 + 145)
  field: [195, 600],
  emptySpot: [12, 420],  // the home screen's left edge, beside the first column of icons
};

let server, base, context, profile;

async function startServer(port = 0) {
  server = await serveSite(site, port);
  base = `http://127.0.0.1:${server.address().port}/`;
}
async function stopServer() {
  server.closeAllConnections();
  await new Promise((done) => server.close(done));
}

before(async () => {
  mkdirSync(shots, { recursive: true });
  await startServer();
  // One profile on disk for every page, as one player's browser (a private one cannot install an app).
  profile = mkdtempSync(join(tmpdir(), 'octotap-browser-'));
  context = await chromium.launchPersistentContext(profile, {
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
    viewport, hasTouch: true,
  });
});
after(async () => {
  await context?.close();
  if (server?.listening) await stopServer();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

/** Opens the page; `query` is what follows the address (?args=...). Waits for the game's first frame. */
async function openGame(query = '?args=--verbose', { beforeLoad, whileLoading } = {}) {
  const page = await context.newPage();
  const log = [];
  const problems = [];
  page.on('console', (m) => {
    log.push(m.text());
    if (m.type() === 'error') problems.push(`console error: ${m.text()}`);
  });
  page.on('pageerror', (e) => problems.push(`page error: ${e.message}`));
  page.on('requestfailed', (r) => problems.push(`request failed: ${r.url()} (${r.failure()?.errorText})`));
  page.on('response', (r) => { if (r.status() >= 400) problems.push(`HTTP ${r.status()}: ${r.url()}`); });
  if (beforeLoad) await beforeLoad(page);
  await page.goto(base + query, { waitUntil: 'commit' });
  if (whileLoading) await whileLoading(page);
  await page.waitForFunction(() => window.octotapFirstFrameMs, null, { timeout: 60_000 });
  return gameOn(page, log, problems);
}

function gameOn(page, log, problems) {
  const waitForLog = async (pattern, timeout = 30_000) => {
    const start = Date.now();
    for (;;) {
      const line = log.find((l) => pattern.test(l));
      if (line) return line;
      if (problems.length) assert.fail(problems.join('\n'));
      if (Date.now() - start > timeout) assert.fail(`no log line ${pattern} in ${timeout} ms; last lines:\n${log.slice(-15).join('\n')}`);
      await page.waitForTimeout(50);
    }
  };
  const readFile = (path) => page.evaluate((p) => {
    try { return Module.FS.readFile(p, { encoding: 'utf8' }); } catch { return null; }
  }, path);
  // Reloads the page, the log starting afresh; waits for the first frame.
  const reload = async () => {
    log.length = 0;
    await page.reload();
    await page.waitForFunction(() => window.octotapFirstFrameMs, null, { timeout: 60_000 });
  };
  return { page, log, problems, waitForLog, readFile, reload };
}

// Mouse on some steps and touch on others: the page must take both.
async function tap(page, [x, y]) { await page.touchscreen.tap(x, y); }
async function click(page, [x, y]) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
}

/** Waits until `check` (async) holds, looking every 50 ms; fails naming `what` after `timeout` ms. */
async function until(check, what, timeout = 10_000) {
  const start = Date.now();
  while (!(await check())) {
    if (Date.now() - start > timeout) assert.fail(`${what}: not within ${timeout} ms`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

/** Switches the sound on the home screen and waits until the browser's store keeps the new setting. */
async function switchSound(game) {
  const on = !/^SOUNDKEY=false$/m.test((await game.readFile('/settings/settings.txt')) ?? '');
  await click(game.page, at.soundSwitch);
  const want = new RegExp(`^SOUNDKEY=${!on}$`, 'm');
  await until(async () => want.test((await storedSettings(game.page)) ?? ''), `SOUNDKEY=${!on} kept`);
  return !on;
}

/** The settings text as the browser's store keeps it (what the next visit reads). */
function storedSettings(page) {
  return page.evaluate(() => new Promise((done, fail) => {
    const open = indexedDB.open('/settings');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/settings/settings.txt');
      get.onsuccess = () => { db.close(); done(get.result ? new TextDecoder().decode(get.result.contents) : null); };
      get.onerror = () => fail(get.error);
    };
  }));
}

/** Plays game 6 from the home screen to its results: a stick held far too long overshoots the next column. */
async function playGame6(game, shotName) {
  const fadesOver = () => game.log.filter((l) => /\[scene\] debug: fade over/.test(l)).length;
  const fadesBefore = fadesOver();
  await tap(game.page, at.game6Icon);
  await game.waitForLog(/scene: StickHeroGameScene/);
  // No touch reaches a scene during its fade, which a loaded machine can draw out: Play waits for its end.
  await until(async () => fadesOver() > fadesBefore, 'the fade into game 6 over', 30_000);
  await game.page.waitForTimeout(500);
  if (shotName) await game.page.screenshot({ path: join(shots, `${shotName}-overlay.png`) });
  await click(game.page, at.play);
  await game.page.waitForTimeout(400);
  await game.page.mouse.move(...at.field);
  await game.page.mouse.down();
  await game.page.waitForTimeout(700);
  if (shotName) await game.page.screenshot({ path: join(shots, `${shotName}-stick.png`) });
  await game.page.waitForTimeout(1800);
  await game.page.mouse.up();
  await game.waitForLog(/scene: GameOverScene/, 20_000);
}

/** Runs `body` in the page against the store's database at its own version (a second connection). */
function withStore(page, body, arg) {
  return page.evaluate(([code, value]) => new Promise((done, fail) => {
    const open = indexedDB.open('/settings');
    open.onerror = () => fail(open.error);
    open.onsuccess = () => {
      const db = open.result;
      const tx = db.transaction('FILE_DATA', 'readwrite');
      new Function('store', 'value', code)(tx.objectStore('FILE_DATA'), value);
      tx.oncomplete = () => { db.close(); done(); };
      tx.onerror = () => fail(tx.error);
    };
  }), [body, arg]);
}

let game;   // the first page, kept open from test to test

test('first visit: the loading screen, compressed downloads, an installable app kept for offline play', async () => {
  let release;
  const held = new Promise((done) => { release = done; });
  let wasm;
  game = await openGame('?args=--verbose', {
    // The assets wait until the loading screen has been looked at.
    beforeLoad: async (page) => {
      await page.route('**/*.data', async (route) => { await held; await route.continue(); });
      page.on('response', (r) => { if (r.url().endsWith('.wasm')) wasm = r; });
    },
    whileLoading: async (page) => {
      await page.waitForFunction(() => document.getElementById('title').complete && document.getElementById('title').naturalWidth > 0);
      await page.screenshot({ path: join(shots, 'loading.png') });
      release();
    },
  });
  await game.waitForLog(/scene: HomeScene/);
  const firstFrameMs = await game.page.evaluate(() => window.octotapFirstFrameMs);
  console.log(`first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
  await game.page.screenshot({ path: join(shots, 'home.png') });

  assert.equal(wasm?.headers()['content-encoding'], 'br', 'the wasm arrives brotli-compressed');
  const loading = await game.page.evaluate(() => ({
    hidden: document.getElementById('loading').hidden,
    percent: document.getElementById('percent').textContent,
  }));
  assert.deepEqual(loading, { hidden: true, percent: '100 %' });

  await game.page.waitForFunction(() => navigator.serviceWorker.controller?.state === 'activated', null, { timeout: 30_000 });
  const cdp = await context.newCDPSession(game.page);
  const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
  assert.deepEqual(installabilityErrors, []);
  assert.deepEqual(game.problems, []);
});

test('home and game 6: Escape on the home screen leaves the game running, a game played to its results', async () => {
  assert.equal(await switchSound(game), false);
  await game.page.keyboard.press('Escape');
  await game.waitForLog(/a page does not quit/);
  await playGame6(game, 'game6');
  await game.page.waitForTimeout(600);
  await game.page.screenshot({ path: join(shots, 'results.png') });
  assert.deepEqual(game.problems, []);
});

test('a link sets only what a link may: its demo bot plays on, a file to write is ignored', async () => {
  const bot = await openGame('?args=--verbose --bot --game 6 --frames 30 --stats /settings/settings.txt');
  await bot.waitForLog(/ignored: --frames 30 --stats \/settings\/settings\.txt$/);
  await bot.waitForLog(/scene: StickHeroGameScene/);
  // Each column passed is let go: the bot is playing.
  const removed = () => bot.log.filter((l) => /node removed/.test(l)).length;
  await until(async () => removed() >= 3, 'three columns passed', 30_000);
  assert.equal(bot.log.filter((l) => /exit code/.test(l)).length, 0, 'the demo runs on past its 30 frames');
  assert.match(await bot.readFile('/settings/settings.txt'), /^SOUNDKEY=false$/m, 'the settings file is no JSON');
  assert.deepEqual(bot.problems, []);
  await bot.page.close();

  // The first page reads the sound setting back before its first frame.
  await game.reload();
  await game.waitForLog(/scene: HomeScene/);
  assert.match(await game.readFile('/settings/settings.txt'), /^SOUNDKEY=false$/m);
});

test('a damaged store is repaired: the good values kept, saves working at once and kept across a reload', async () => {
  const fileRecord = 'store.put({ timestamp: value.time === undefined ? new Date() : value.time, mode: 33188, ' +
                     'contents: value.text === undefined ? value.contents : new TextEncoder().encode(value.text) }, ' +
                     "'/settings/settings.txt')";
  const cases = [
    { name: 'a time that is no Date', warning: /had no valid time/, soundOn: false,
      damage: (page) => withStore(page, fileRecord, { time: 'yesterday', text: 'SOUNDKEY=false\nSTICKHEROBEST=7\n' }) },
    { name: 'contents that are a number', warning: /damaged \(its contents were a number\)/, soundOn: true,
      damage: (page) => withStore(page, fileRecord, { contents: 42 }) },
    { name: 'contents that are null', warning: /damaged \(its contents were null\)/, soundOn: true,
      damage: (page) => withStore(page, fileRecord, { contents: null }) },
    { name: 'contents that are an object', warning: /damaged \(its contents were an object\)/, soundOn: true,
      damage: (page) => withStore(page, fileRecord, { contents: { SOUNDKEY: false } }) },
    { name: 'a newer database without its file store', warning: /had no file store \(version 50\)/, soundOn: true,
      damage: (page) => page.evaluate(() => new Promise((done, fail) => {
        const gone = indexedDB.deleteDatabase('/settings');
        gone.onerror = () => fail(gone.error);
        gone.onsuccess = () => {
          const open = indexedDB.open('/settings', 50);
          open.onupgradeneeded = () => open.result.createObjectStore('other');
          open.onsuccess = () => { open.result.close(); done(); };
          open.onerror = () => fail(open.error);
        };
      })) },
  ];
  let sound;
  for (const c of cases) {
    await c.damage(game.page);
    await game.reload();
    await game.waitForLog(/scene: HomeScene/);
    assert.equal(game.log.filter((l) => /^settings: /.test(l)).length, 1, `${c.name}: one line about the store`);
    await game.waitForLog(c.warning);
    const soundOn = !/^SOUNDKEY=false$/m.test((await game.readFile('/settings/settings.txt')) ?? '');
    assert.equal(soundOn, c.soundOn, `${c.name}: the sound setting read`);
    sound = await switchSound(game);
    assert.equal(sound, !c.soundOn, c.name);
  }

  // Another tab of the same browser saved a better score and more games meanwhile: a save keeps them.
  await withStore(game.page, fileRecord, { text: 'GAMETIMESKEY=900\nSOUNDKEY=true\nSTICKHEROBEST=999\n' });
  sound = await switchSound(game);
  const merged = await storedSettings(game.page);
  assert.match(merged, /^STICKHEROBEST=999$/m);
  assert.match(merged, /^GAMETIMESKEY=900$/m);
  assert.match(merged, new RegExp(`^SOUNDKEY=${sound}$`, 'm'));

  await game.reload();
  await game.waitForLog(/scene: HomeScene/);
  const settings = await game.readFile('/settings/settings.txt');
  assert.match(settings, new RegExp(`^SOUNDKEY=${sound}$`, 'm'));
  assert.match(settings, /^STICKHEROBEST=999$/m);
  assert.deepEqual(game.problems, []);
});

test('offline: with no network and no server, a return visit draws the home screen and plays game 6 to its results', async () => {
  await game.page.close();
  await stopServer();
  await context.setOffline(true);
  game = await openGame();
  await game.waitForLog(/scene: HomeScene/);
  await playGame6(game);
  assert.deepEqual(game.problems, []);
});

// The page as a player's browser treats it: sound starts with the first gesture, and a tab in the background
// gets no play time.
test('the page: sound from the first tap, play paused while the tab is hidden', async () => {
  await game.page.close();
  game = await openGame();
  await game.waitForLog(/scene: HomeScene/);
  const page = game.page;

  // A player's browser holds the sound until the first touch of the page; headless Chromium lets it play
  // at once, so the test holds it as such a browser would. The first tap (on an empty spot) starts it.
  const audioState = () => page.evaluate(() => Module.SDL2?.audioContext?.state ?? 'none');
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  assert.equal(await audioState(), 'suspended');
  await click(page, at.emptySpot);
  await page.waitForFunction(() => Module.SDL2.audioContext.state === 'running', null, { timeout: 5_000 });

  // A hidden tab pauses play; no step runs until it is shown again.
  const setHidden = (hidden) => page.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await setHidden(true);
  const paused = Number(/background at step (\d+)/.exec(await game.waitForLog(/in the background at step/))[1]);
  await page.waitForTimeout(1000);
  await setHidden(false);
  const resumed = Number(/foreground again at step (\d+)/.exec(await game.waitForLog(/in the foreground again/))[1]);
  assert.equal(resumed, paused, 'steps ran while the tab was hidden');
  // Play goes on once shown: the home screen still answers a tap on game 6.
  await tap(page, at.game6Icon);
  await game.waitForLog(/scene: StickHeroGameScene/);
  assert.equal(await audioState(), 'running');
  assert.deepEqual(game.problems, []);
});

test('a phone: the first tap makes the game fullscreen', async () => {
  await game.page.close();
  game = await openGame();
  await game.waitForLog(/scene: HomeScene/);
  await tap(game.page, at.emptySpot);
  await game.page.waitForFunction(() => document.fullscreenElement === document.documentElement, null, { timeout: 5_000 });
  await game.page.waitForTimeout(300);
  await game.page.screenshot({ path: join(shots, 'fullscreen.png') });
  assert.deepEqual(game.problems, []);
});
