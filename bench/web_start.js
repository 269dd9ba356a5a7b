// Start to title of the browser build in headless Chromium, at a phone's 844x390 with pixel
// ratio 3: loads the page five times with an empty browser profile and prints each time from
// navigation to the first frame of the title, the median, and the bytes over the wire.
//   bench/web-start   (builds and serves the page; the target is a median under 3 s)
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const puppeteer = require(path.join(process.env.WEB_TOOLS, 'node_modules', 'puppeteer-core'));

async function once(url) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spear-web-start-'));
  const browser = await puppeteer.launch({
    executablePath: '/usr/bin/chromium', headless: true, userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  try {
    const page = await browser.newPage();
    await page.setViewport({ width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true });
    const cdp = await page.target().createCDPSession();
    await cdp.send('Network.enable');
    let bytes = 0;
    cdp.on('Network.loadingFinished', (e) => (bytes += e.encodedDataLength));
    await page.goto(url);
    await page.waitForFunction(() => window.Module && Module.gameStatus && Module.gameStatus.scene === 'MainMenu',
                               { timeout: 60000, polling: 20 });
    return { ms: await page.evaluate(() => Module.firstStatusAt), bytes };
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

(async () => {
  const times = [];
  for (let i = 0; i < 5; i++) {
    const { ms, bytes } = await once(process.argv[2]);
    times.push(ms);
    console.log(`load ${i + 1}: title after ${Math.round(ms)} ms, ${(bytes / 1048576).toFixed(2)} MB over the wire`);
  }
  times.sort((a, b) => a - b);
  const median = times[2];
  console.log(`start to title: median ${Math.round(median)} ms (target under 3000 ms)`);
  process.exit(median < 3000 ? 0 : 1);
})().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(2);
});
