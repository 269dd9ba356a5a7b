// Plays the browser build in headless Chromium by touch, as a phone player would: waits for
// the title, taps SINGLE PLAYER and PLAY, throws spears by dragging a finger until one kills,
// plays on through whatever comes between runs until the level is cleared, switches the music
// off in the settings, reloads the page and finds the level and the setting kept; then loses
// a run on a late level, declines the revive, goes from the result through the level menu
// into the next run, and takes the revive there. Saves screenshots at a phone's 844x390
// (pixel ratio 3) and at 1280x720.
//
//   node browser-play.js PAGE_URL OUT_DIR
// Needs WEB_TOOLS (where puppeteer-core is installed); exits non-zero with the reason on any
// failed check.
'use strict';
const fs = require('fs');
const path = require('path');
const os = require('os');
const puppeteer = require(path.join(process.env.WEB_TOOLS, 'node_modules', 'puppeteer-core'));
const { fingers, sleep } = require('./fingers.js');

const [url, outDir] = process.argv.slice(2);
const phone = { width: 844, height: 390, deviceScaleFactor: 3, isMobile: true, hasTouch: true, isLandscape: true };
const desktop = { width: 1280, height: 720, deviceScaleFactor: 1, isMobile: false, hasTouch: true };
const maxDownload = 6 * 1024 * 1024;
const maxReload = 100 * 1024;
const maxPixels = JSON.parse(fs.readFileSync(path.join(__dirname, '../../assets/config/settings.json'))).pageMaxDrawnPixels;

function check(ok, what) {
  if (!ok) throw new Error('check failed: ' + what);
  console.log('ok: ' + what);
}

async function main() {
  fs.mkdirSync(outDir, { recursive: true });
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'spear-web-'));
  const browser = await puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
    headless: true,
    userDataDir: profile,
    args: ['--no-sandbox', '--enable-unsafe-swiftshader'],
  });
  try {
    await play(browser);
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
}

async function play(browser) {
  const page = await browser.newPage();
  const problems = [];
  page.on('pageerror', (e) => problems.push(process.env.WEB_VERBOSE ? String(e) + ' ' + e.stack : String(e)));
  // The game's log goes to the console; WEB_VERBOSE=1 shows it.
  page.on('console', (m) => {
    if (process.env.WEB_VERBOSE) console.log('page: ' + m.text());
    if (m.type() === 'error') problems.push(m.text());
  });
  await page.setViewport(phone);
  const cdp = await page.target().createCDPSession();
  const { tapAt, drag } = fingers(page, cdp);
  await cdp.send('Network.enable');
  let downloaded = 0;
  cdp.on('Network.loadingFinished', (e) => (downloaded += e.encodedDataLength));

  const status = () => page.evaluate(() => (window.Module && Module.gameStatus) || null);
  // A time limit that a busy machine stretches: it runs out once its seconds have passed on
  // the clock and as game steps (the page steps 60 a second when it keeps up), or five times
  // its seconds on the clock whatever the game did. With other tests running beside it the
  // page may step at a quarter of its pace.
  function limit(seconds) {
    const end = Date.now() + seconds * 1000, hardEnd = Date.now() + seconds * 5000;
    let first = null;
    return (s) => {
      if (s && first === null) first = s.frames;
      const stepped = s && first !== null ? s.frames - first : 0;
      const now = Date.now();
      return now > hardEnd || (now > end && stepped >= seconds * 60);
    };
  }
  async function waitFor(test, what, seconds = 30) {
    const over = limit(seconds);
    let s = null;
    for (;;) {
      s = await status();
      if (s && test(s)) return s;
      if (over(s)) break;
      await sleep(50);
    }
    await page.screenshot({ path: path.join(outDir, 'timed-out.png') });
    throw new Error('timed out waiting for ' + what + '; the page shows ' + JSON.stringify(s) +
                    (problems.length ? '; page errors: ' + problems.join(' | ') : ''));
  }
  // A panel slides in before it takes taps: wait until the button holds still.
  async function tapWhenStill(place, what, seconds) {
    let since = null;  // the frame it was first seen where it is
    await waitFor((s) => {
      const at = !s.video && place(s);
      if (!at) return (since = null), false;
      if (!since || since.at[0] !== at[0] || since.at[1] !== at[1]) since = { at, frames: s.frames };
      return s.frames - since.frames >= 30;
    }, what, seconds);
    await tapAt(since.at);
  }
  const tapButton = (name, seconds = 20) => tapWhenStill((s) => s.buttons[name], 'button ' + name, seconds);
  const tapToggle = (name) => tapWhenStill((s) => s.toggles[name] && s.toggles[name].at, 'switch ' + name, 20);
  async function screenshot(name) {
    const file = path.join(outDir, name);
    const png = await page.screenshot({ path: file });
    const colours = await page.evaluate(async (b64) => {
      const img = new Image();
      img.src = 'data:image/png;base64,' + b64;
      await img.decode();
      const c = document.createElement('canvas');
      c.width = img.width;
      c.height = img.height;
      const g = c.getContext('2d');
      g.drawImage(img, 0, 0);
      const px = g.getImageData(0, 0, c.width, c.height).data;
      const seen = new Set();
      for (let i = 0; i < px.length; i += 4) seen.add((px[i] << 16) | (px[i + 1] << 8) | px[i + 2]);
      return seen.size;
    }, Buffer.from(png).toString('base64'));
    console.log(`screenshot ${file}: ${colours} colours`);
    return colours;
  }

  // The title.
  await page.goto(url, { waitUntil: 'load' });
  await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer, 'the title', 60);
  const titleMs = await page.evaluate(() => Module.firstStatusAt);
  console.log(`start to title: ${Math.round(titleMs)} ms; downloaded ${(downloaded / 1048576).toFixed(2)} MB`);
  check(downloaded > 0 && downloaded < maxDownload, `first load under 6 MB over the wire (${downloaded} bytes)`);
  const canvas = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  const pixels = canvas[0] * canvas[1];
  check(pixels <= maxPixels * 1.01 && pixels > maxPixels * 0.95 && Math.abs(canvas[0] / canvas[1] - phone.width / phone.height) < 0.01,
        `the frame is drawn at about ${maxPixels} pixels, not the device's ${phone.width * phone.height * 9}, and scaled up (${canvas.join('x')})`);
  const audio = () => page.evaluate(() => Module.SDL2 && Module.SDL2.audioContext && Module.SDL2.audioContext.state);
  // A phone's browser holds sound back until the first touch; headless Chromium does not,
  // so the page's sound is held back here as a phone would.
  await page.evaluate(() => Module.SDL2.audioContext.suspend());
  check((await audio()) === 'suspended', 'no sound before the first touch');
  check(await page.evaluate(() => getComputedStyle(document.getElementById('loading')).display === 'none' &&
                                  getComputedStyle(document.getElementById('rotate')).display === 'none'),
        'the loading cover is gone and no turn-the-phone prompt in landscape');
  await sleep(1500);  // the title's parts slide in
  check((await screenshot('title-844x390.png')) > 50, 'the title shows more than 50 colours');
  const fps = await page.evaluate(() => new Promise((done) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => (++n, performance.now() - t0 < 1000 ? requestAnimationFrame(tick) : done(n));
    requestAnimationFrame(tick);
  }));
  console.log(`${fps} frames a second on the title at ${canvas.join('x')}`);
  // Frames the page shows a second, counted one second at a time.
  const framesEachSecond = (seconds) => page.evaluate((seconds) => new Promise((done) => {
    const counts = [];
    let n = 0, t0 = performance.now();
    const tick = (now) => {
      ++n;
      if (now - t0 >= 1000) counts.push(n), (n = 0), (t0 = now);
      if (counts.length < seconds) requestAnimationFrame(tick);
      else done(counts);
    };
    requestAnimationFrame(tick);
  }), seconds);

  // Into a run.
  await tapButton('BtnSinglePlayer');
  const menu = await waitFor((s) => s.scene === 'SinglePlayer' && (s.buttons.BtnPlay || s.buttons.BtnSkip), 'the level menu');
  if (menu.buttons.BtnSkip) await tapButton('BtnSkip');  // how to throw, on a fresh save
  await tapButton('BtnPlay');
  const startLevel = (await waitFor((s) => s.state === 'playing', 'the run to start')).level;
  check((await audio()) === 'running', 'sound plays after the first touches');

  // What a player taps between throws, the topmost question first: a message, the rating
  // prompt, how to throw, the revive offer (declined: the run ends), the reward box (opened,
  // then claimed), a lost run's result (back to the level menu), the pause panel, and the
  // level menu's PLAY.
  const answers = ['BtnQuestOk', 'BtnRateLater', 'BtnSkip', 'BtnReviveNo', 'PanelReward',
                   'BtnResultPlay', 'BtnResume', 'BtnPlay'];
  async function answer(s) {
    const button = answers.find((b) => s.buttons[b]);
    if (button) await tapButton(button, 3).catch(() => {});
    await sleep(100);
    return button;
  }

  // Throws where the page says a spear kills (or, not throwing, stands still), and answers
  // whatever comes up between runs, until done(status) or the time is up; gives the last
  // status.
  let throws = 0;
  async function playUntil(done, seconds, throwing = true) {
    let s = await status();
    const over = limit(seconds);
    while (!done(s) && !over(s)) {
      if (throwing && s.state === 'playing' && s.aim && !s.video) {
        await drag(s.aim.press, s.aim.pull);
        throws++;
        if (process.env.WEB_VERBOSE) console.log('throw ' + JSON.stringify(s.aim));
        // The spear flies; the next is in hand when the page offers an aim again.
        await sleep(500);
        await waitFor((s) => s.state !== 'playing' || s.aim || done(s), 'the next spear').catch(() => {});
      } else if (s.state !== 'playing') {
        await answer(s);
      } else {
        await sleep(100);
      }
      s = await status();
      if (process.env.WEB_VERBOSE) console.log(`${Date.now() % 100000}: ` + JSON.stringify(s));
    }
    return s;
  }

  let s = await playUntil((s) => s.score > 0, 120);
  check(throws > 0 && s.score > 0, `a thrown spear killed (score ${s.score} after ${throws} throws)`);
  const before = s.frames;
  const counts = await framesEachSecond(2);
  s = await status();
  check(s.frames > before + 10 && s.scene === 'SinglePlayer', `the run goes on (${s.frames - before} steps in two seconds, ${s.state})`);
  console.log(`${counts.join(', ')} frames a second in the run at ${canvas.join('x')}`);
  check((await screenshot('play-844x390.png')) > 50, 'the run shows more than 50 colours');

  // Held upright, the page asks to turn the phone over the game: the run pauses as in a
  // hidden tab and nothing moves behind the cover while the page goes on drawing its frames.
  // Turned back, the pause panel waits for the player.
  const rotateShown = () => page.evaluate(() => getComputedStyle(document.getElementById('rotate')).display === 'flex');
  // An arrow may have ended the run meanwhile: answer its offer first, so the phone is
  // turned in play.
  await playUntil((s) => s.state === 'playing', 60);
  await page.setViewport({ ...phone, width: phone.height, height: phone.width, isLandscape: false });
  check(await rotateShown(), 'held upright, the page asks to turn the phone');
  s = await waitFor((s) => s.state === 'paused', 'the run to pause behind the cover');
  const pageFrames = await page.evaluate(() => new Promise((done) => {
    let n = 0;
    const t0 = performance.now();
    const tick = () => (++n, performance.now() - t0 < 2000 ? requestAnimationFrame(tick) : done(n));
    requestAnimationFrame(tick);
  }));
  const covered = await status();
  check(covered.frames === s.frames && pageFrames > 10,
        `the run does not move behind the cover (${covered.frames - s.frames} steps while the page drew ${pageFrames} frames)`);
  check((await audio()) === 'suspended', 'the covered page is silent');
  await page.setViewport(phone);
  check(!(await rotateShown()), 'turned sideways, the cover is gone');
  // Turned in play, the pause panel waits; an offer that came up in the last moment before
  // the turn comes back as it was.
  const offerCovered = Boolean(covered.buttons.BtnReviveYes);
  s = await waitFor((s) => (offerCovered ? s.buttons.BtnReviveYes : s.buttons.BtnResume) && s.frames > covered.frames,
                    offerCovered ? 'the revive offer after turning back' : 'the pause panel after turning back');
  check(s.state === 'paused', offerCovered ? 'the run waits on its revive offer' : 'the run waits on its pause panel');
  check((await audio()) === 'running', 'the sound comes back');
  if (!offerCovered) await tapButton('BtnResume');
  // An arrow on its way when the phone was turned may end the run as it resumes.
  check((await playUntil((s) => s.state === 'playing', 60)).state === 'playing', 'the run plays on');

  // The rest of the level (its kills, then its boss) on the same phone drawn at one pixel per
  // point, which software drawing keeps up with on a small machine.
  // A page takes its pixel ratio when it starts: this goes on after a reload, from the save.
  await page.setViewport({ ...phone, deviceScaleFactor: 1 });
  downloaded = 0;
  await page.reload({ waitUntil: 'load' });
  await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer, 'the title at pixel ratio 1', 60);
  check(downloaded < maxReload, `a reload transfers under 100 KB: the page's files are still current (${downloaded} bytes)`);
  const plain = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(plain[0] === phone.width && plain[1] === phone.height, `the canvas is drawn at pixel ratio 1 (${plain.join('x')})`);
  await tapButton('BtnSinglePlayer');
  await tapButton('BtnPlay');
  s = await playUntil((s) => s.level !== startLevel, 240);
  console.log(`${throws} throws, score ${s.score}, level ${startLevel} -> ${s.level}`);
  check(s.level === startLevel + 1, `the level was cleared ("Level" ${s.level})`);
  s = await playUntil((s) => s.state === 'playing', 60);
  check(s.state === 'playing', 'the next level starts');
  const level = s.level;

  // Music off in the settings: back to the level menu (through the pause panel, or the
  // result if an arrow ends the run first, or the title), settings, switch.
  const menuOver = limit(60);
  for (let s = await status(); !s.buttons.BtnSettings && !menuOver(s); s = await status()) {
    const next = ['BtnPauseMenu', 'BtnReviveNo', 'BtnResultBack', 'BtnPause', 'BtnSinglePlayer'].find((b) => s.buttons[b]);
    if (next) await tapButton(next, 3).catch(() => {});
    await sleep(100);
  }
  await tapButton('BtnSettings');
  let settings = await waitFor((s) => s.toggles.ToggleMusic, 'the settings panel');
  check(settings.toggles.ToggleMusic.on, 'music starts on');
  await tapToggle('ToggleMusic');
  await waitFor((s) => s.toggles.ToggleMusic && !s.toggles.ToggleMusic.on, 'music to switch off');
  await page.waitForFunction(() => Module.saveSync && !Module.saveSync.pending && !Module.saveSync.running,
                             { timeout: 10000 });

  // A reload starts from the stored save.
  await page.reload({ waitUntil: 'load' });
  const again = await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer, 'the title after a reload', 60);
  check(again.level === level, `"Level" kept (${again.level})`);
  await tapButton('BtnSinglePlayer');
  await tapButton('BtnSettings');
  settings = await waitFor((s) => s.toggles.ToggleMusic, 'the settings panel after a reload');
  check(!settings.toggles.ToggleMusic.on, 'music stays off after a reload');
  await tapButton('BtnSettingBack');
  await waitFor((s) => !s.toggles.ToggleMusic && s.buttons.BtnPlay, 'the settings to close');

  // The same page on a desktop-sized window (a new viewport kind reloads the page).
  await page.setViewport(desktop);
  await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer, 'the title at 1280x720', 60);
  const wide = await page.evaluate(() => [Module.canvas.width, Module.canvas.height]);
  check(wide[0] === 1280 && wide[1] === 720, `the canvas follows the window (${wide.join('x')})`);
  await sleep(1000);
  check((await screenshot('title-1280x720.png')) > 50, 'the title at 1280x720 shows more than 50 colours');
  // A link opens in a new tab and leaves the game where it was.
  const opened = browser.waitForTarget((t) => /facebook\.com/.test(t.url()), { timeout: 15000 });
  await tapButton('BtnFacebook');
  const tab = await opened;
  check(tab.type() === 'page', `the Facebook link opened in a new tab (${tab.url()})`);
  await (await tab.page()).close();
  check((await status()).scene === 'MainMenu', 'the game stays on its title');
  await tapButton('BtnSinglePlayer');
  await tapButton('BtnPlay');
  await waitFor((s) => s.state === 'playing' && s.aim, 'the run at 1280x720', 30);
  await screenshot('play-1280x720.png');

  // A hidden tab: the run pauses on its pause panel and the sound stops; shown again, the
  // sound comes back and the run waits for the player.
  const hide = (hidden) => page.evaluate((hidden) => {
    Object.defineProperty(document, 'hidden', { value: hidden, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: hidden ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
  await hide(true);
  await waitFor((s) => s.state === 'paused' && s.buttons.BtnResume, 'the run to pause in a hidden tab');
  check((await audio()) === 'suspended', 'a hidden tab is silent');
  await hide(false);
  await sleep(500);
  check((await audio()) === 'running', 'the sound comes back with the tab');
  check((await status()).buttons.BtnResume !== undefined, 'the run stays paused until the player resumes');

  // A lost run, as a player meets one on a late level: the thrower stands still until the
  // enemies kill it (with this seed level 19 asks for runners, who run at a thrower who
  // stands still). Its revive offer declined, the run is over and the result's PLAY goes
  // back to the level menu, whose PLAY starts the next run. That one is lost too and revived
  // through the game's own video: it goes on.
  await page.goto(url + '?seed=4&set=Level=19', { waitUntil: 'load' });
  await waitFor((s) => s.scene === 'MainMenu' && s.buttons.BtnSinglePlayer && s.level === 19, 'the title on level 19', 60);
  await tapButton('BtnSinglePlayer');
  await tapButton('BtnPlay');
  await waitFor((s) => s.state === 'playing', 'the run on level 19');
  const offered = (s) => s.buttons.BtnReviveNo && !s.video;
  check(offered(await playUntil(offered, 120, false)), 'the thrower fell and a revive is offered');
  await tapButton('BtnReviveNo');
  s = await waitFor((s) => s.state === 'lost' && s.buttons.BtnResultPlay, 'the result of the lost run');
  await sleep(1000);  // the result slides in
  await screenshot('lost-1280x720.png');
  let levelMenu = false;
  s = await playUntil((s) => ((levelMenu ||= s.state === 'idle' && !!s.buttons.BtnPlay), s.state === 'playing'), 60, false);
  check(levelMenu && s.state === 'playing' && s.score === 0,
        "the result's PLAY led to the level menu, and its PLAY to a new run");
  check(offered(await playUntil(offered, 120, false)), 'the next run is lost too and offers a revive');
  await tapButton('BtnReviveYes');
  await waitFor((s) => s.video, 'the revive video');
  s = await waitFor((s) => !s.video && s.state === 'playing', 'the run to go on after the video', 60);
  const revivedAt = s.frames;
  await sleep(2000);
  s = await status();
  check(s.state === 'playing' && s.frames > revivedAt + 10, `the revived run goes on (${s.frames - revivedAt} steps in two seconds)`);

  check(problems.length === 0, 'no page errors' + (problems.length ? ': ' + problems.join(' | ') : ''));
}

main().catch((e) => {
  console.error(e.stack || String(e));
  process.exit(1);
});
