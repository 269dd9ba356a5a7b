// Frames a second of the browser build in play, in headless Chromium at a phone's 844x390 with
// pixel ratio 3 and touch: taps into a run and throws where the page says a spear kills,
// counting the page's animation frames one second at a time (the game draws on each). Prints
// the drawn frame's size, the per-second counts, their median and the machine's load, for the
// settings' drawing cap and for each cap given after the address.
//   bench/web-play-fps [PIXELS ...]   (builds and serves the page; the target is a median of 55)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(process.env.WEB_TOOLS, 'node_modules', 'puppeteer-core'));
const { fingers, sleep } = require('../tests/web/fingers.js');

const seconds = Number(process.env.WEB_FPS_SECONDS || 20);

// The page's own cap (settings.json) unless `cap` is given: the page is told it before the
// game asks for it.
async function measure(browser, url, cap) {
  const page = await browser.newPage();
  if (cap) {
    await page.evaluateOnNewDocument((cap) => {
      let module;
      Object.defineProperty(window, 'Module', {
        configurable: true,
        get: () => module,
        set: (m) => {
          module = m;
          if (m && !Object.getOwnPropertyDescriptor(m, 'maxDrawnPixels'))
            Object.defineProperty(m, 'maxDrawnPixels', { get: () => cap, set: () => {} });
        },
      });
    }, cap);
  }
  await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true });
  const cdp = await page.target().createCDPSession();
  const status = () => page.evaluate(() => (window.Module && Module.gameStatus) || null);
  async function waitFor(test, what, limitSeconds = 120) {
    const end = Date.now() + limitSeconds * 1000;
    for (;;) {
      const s = await status();
      if (s && test(s)) return s;
      if (Date.now() > end) throw new Error('timed out waiting for ' + what);
      await sleep(50);
    }
  }
  const { tapAt, drag } = fingers(page, cdp);
  async function tap(name) {
    const s = await waitFor((s) => s.buttons[name], 'button ' + name);
    await sleep(1500);  // the panel settles
    await tapAt((await status()).buttons[name] || s.buttons[name]);
  }

  await page.goto(url + '?seed=1', { waitUntil: 'load' });
  await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer, 'the title');
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  await tap('BtnSinglePlayer');
  const menu = await waitFor((s) => s.buttons.BtnPlay || s.buttons.BtnSkip, 'the level menu');
  if (menu.buttons.BtnSkip) await tap('BtnSkip');
  await tap('BtnPlay');
  await waitFor((s) => s.state === 'playing', 'the run');

  // The page counts its frames while this side throws; a run that ends stops the count.
  await page.evaluate((seconds) => {
    window.fpsCounts = [];
    let n = 0, t0 = performance.now();
    const tick = (now) => {
      ++n;
      if (now - t0 >= 1000) {
        const s = Module.gameStatus;
        if (s && s.state === 'playing') window.fpsCounts.push(n);
        n = 0;
        t0 = now;
      }
      if (window.fpsCounts.length < seconds) requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  }, seconds);
  const end = Date.now() + seconds * 4000;
  while ((await page.evaluate(() => window.fpsCounts.length)) < seconds && Date.now() < end) {
    const s = await status();
    if (s.state === 'playing' && s.aim && !s.video) await drag(s.aim.press, s.aim.pull);
    else if (s.state !== 'playing') {
      const button = ['BtnQuestOk', 'BtnRateLater', 'BtnReviveNo', 'PanelReward', 'BtnResultPlay', 'BtnResume', 'BtnPlay']
        .find((b) => s.buttons[b]);
      if (button) await tap(button);
    }
    await sleep(300);
  }
  const counts = await page.evaluate(() => window.fpsCounts);
  await page.close();
  return { canvas, counts };
}

(async () => {
  const [url, ...caps] = process.argv.slice(2);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spear-web-fps-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  try {
    for (const cap of [null, ...caps.map(Number)]) {
      const load = os.loadavg()[0];
      const { canvas, counts } = await measure(browser, url, cap);
      const sorted = [...counts].sort((a, b) => a - b);
      const median = sorted.length ? sorted[Math.floor(sorted.length / 2)] : 0;
      console.log(`play ${canvas.join('x')} (${cap ? 'cap ' + cap : 'settings cap'}): median ${median} fps, ` +
                  `lowest ${sorted[0]}, ${counts.length} s [${counts.join(' ')}], ` +
                  `load ${load.toFixed(1)} -> ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
    }
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(2);
});
