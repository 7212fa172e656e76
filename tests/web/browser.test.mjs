// Plays the browser build (build-web/site, made by tools/web) in headless Chromium: the home screen, a tap on
// game 6, a held stick, the results screen, the bot's run and a reload that keeps the settings; then the
// page itself: its loading bar, sound that starts with the first tap, and play that stops in a hidden tab.
// Screenshots go to build-web/screenshots/. Chromium is the one on PATH, or $CHROMIUM.
import { test } from 'node:test';
import assert from 'node:assert/strict';
import { accessSync, constants, mkdirSync } from 'node:fs';
import { delimiter, dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';
import { serveSite } from '../../web/serve.mjs';

const here = dirname(fileURLToPath(import.meta.url));
const site = process.env.OCTOTAP_WEB_SITE ?? resolve(here, '../../build-web/site');
const shots = resolve(site, '../screenshots');

function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      try { accessSync(join(dir, name), constants.X_OK); return join(dir, name); } catch { /* next */ }
    }
  }
  throw new Error('no chromium on PATH (install Debian\'s chromium, or set CHROMIUM)');
}

// A tall phone in portrait; the points below are where the home screen and the overlay put things there.
const viewport = { width: 390, height: 844 };
const at = {
  soundSwitch: [352, 33],
  game6Icon: [302, 695],
  play: [331, 539],   // the overlay's Play: design (w / 2 + 330, h / 2 - 430 + 145)
  field: [195, 600],
  emptySpot: [12, 420],  // the home screen's left edge, beside the first column of icons
};

async function openGame(context, base, query = '') {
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
  await page.goto(base + query);
  await page.waitForFunction(() => window.octotapFirstFrameMs, null, { timeout: 60_000 });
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
  return { page, log, problems, waitForLog, readFile };
}

// Mouse on some steps and touch on others: the page must take both.
async function tap(page, [x, y]) { await page.touchscreen.tap(x, y); }
async function click(page, [x, y]) {
  await page.mouse.move(x, y);
  await page.mouse.down();
  await page.waitForTimeout(80);
  await page.mouse.up();
}

async function settingsSaved(game) {
  await game.page.waitForFunction(() => window.octotapSettingsSaved, null, { timeout: 10_000 });
}

test('game 6 in the browser: home, a held stick, results, the bot, and settings kept across a reload', async () => {
  mkdirSync(shots, { recursive: true });
  const server = await serveSite(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking',
           '--disable-component-update', '--disable-sync'],
  });
  try {
    // One profile for every page, as one player's browser.
    const context = await browser.newContext({ viewport, hasTouch: true });
    const game = await openGame(context, base, '?args=--verbose');
    await game.waitForLog(/scene: HomeScene/);
    const firstFrameMs = await game.page.evaluate(() => window.octotapFirstFrameMs);
    console.log(`first frame ${firstFrameMs.toFixed(0)} ms after navigation`);
    await game.page.screenshot({ path: join(shots, 'home.png') });

    // Sound off, saved to the browser's store.
    await game.page.evaluate(() => { Module.onSettingsSaved = () => { window.octotapSettingsSaved = true; }; });
    await click(game.page, at.soundSwitch);
    await settingsSaved(game);
    assert.match(await game.readFile('/settings/settings.txt'), /^SOUNDKEY=false$/m);

    await tap(game.page, at.game6Icon);
    await game.waitForLog(/scene: StickHeroGameScene/);
    await game.page.waitForTimeout(500);
    await game.page.screenshot({ path: join(shots, 'game6-overlay.png') });
    await click(game.page, at.play);
    await game.page.waitForTimeout(400);

    // Hold until the stick is far too long: it overshoots the next column and the game ends.
    await game.page.mouse.move(...at.field);
    await game.page.mouse.down();
    await game.page.waitForTimeout(700);
    await game.page.screenshot({ path: join(shots, 'game6-stick.png') });
    await game.page.waitForTimeout(1800);
    await game.page.mouse.up();
    await game.waitForLog(/scene: GameOverScene/, 20_000);
    await game.page.waitForTimeout(600);
    await game.page.screenshot({ path: join(shots, 'results.png') });
    assert.deepEqual(game.problems, []);
    await game.page.close();

    // The bot plays 20 s from the home screen in the same browser profile and writes its frame statistics.
    const bot = await openGame(context, base, '?args=--verbose --bot --game 6 --frames 1200 --stats /tmp/stats.json');
    await bot.waitForLog(/exit code 0/, 120_000);
    const stats = JSON.parse(await bot.readFile('/tmp/stats.json'));
    console.log(`bot: ${JSON.stringify(stats)}`);
    await bot.page.waitForTimeout(1000);   // its last settings copy
    assert.deepEqual(bot.problems, []);
    await bot.page.close();
    // The best of every finished run, as the results screens showed it.
    const best = Math.max(0, ...[...game.log, ...bot.log]
      .map((l) => /run \d+: game 6 score (\d+)/.exec(l)).filter(Boolean).map((m) => Number(m[1])));

    // A new page of the same profile reads both settings back before its first frame.
    const again = await openGame(context, base, '?args=--verbose');
    await again.waitForLog(/scene: HomeScene/);
    const settings = await again.readFile('/settings/settings.txt');
    assert.match(settings, /^SOUNDKEY=false$/m);
    assert.equal(Number(/^STICKHEROBEST=(\d+)$/m.exec(settings)?.[1] ?? 0), best);
    await again.page.screenshot({ path: join(shots, 'home-after-reload.png') });
    assert.deepEqual(again.problems, []);
  } finally {
    await browser.close();
    server.close();
  }
});

// The page as a player's browser treats it: sound starts with the first gesture, and a tab in the background
// gets no play time.
test('the page: loading bar, sound from the first tap, play paused while the tab is hidden', async () => {
  const server = await serveSite(site, 0);
  const base = `http://127.0.0.1:${server.address().port}/`;
  const browser = await chromium.launch({
    executablePath: findChromium(),
    args: ['--disable-gpu', '--disable-quic', '--no-first-run'],
  });
  try {
    const context = await browser.newContext({ viewport, hasTouch: true });
    const game = await openGame(context, base, '?args=--verbose');
    await game.waitForLog(/scene: HomeScene/);
    const page = game.page;

    // The bar filled as the assets arrived and made way for the game.
    const bar = await page.evaluate(() => ({
      shown: getComputedStyle(document.getElementById('loading')).display,
      width: document.querySelector('#loading div').style.width,
    }));
    assert.deepEqual(bar, { shown: 'none', width: '100%' });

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
  } finally {
    await browser.close();
    server.close();
  }
});
