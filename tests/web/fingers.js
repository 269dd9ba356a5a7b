// A finger on the page's canvas, through the browser's touch events: the same taps and drags
// for the browser test and the frame-rate bench. Points are pixels of the drawn frame, as the
// page's status gives them; touches go in CSS pixels.
'use strict';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

function fingers(page, cdp) {
  async function toCss([x, y]) {
    const scale = await page.evaluate(() => Module.canvas.clientWidth / Module.canvas.width);
    return { x: x * scale, y: y * scale };
  }
  async function touch(type, points) {
    await cdp.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  }
  // Down and up at one point, as long as a finger's tap.
  async function tapAt(point) {
    const p = await toCss(point);
    await touch('touchStart', [{ x: p.x, y: p.y, id: 1 }]);
    await sleep(120);
    await touch('touchEnd', []);
  }
  // Pressed at `from`, pulled to `to` in twelve moves a frame apart, held, let go.
  async function drag(from, to) {
    const a = await toCss(from), b = await toCss(to);
    await touch('touchStart', [{ x: a.x, y: a.y, id: 7 }]);
    for (let i = 1; i <= 12; i++) {
      await sleep(16);
      await touch('touchMove', [{ x: a.x + ((b.x - a.x) * i) / 12, y: a.y + ((b.y - a.y) * i) / 12, id: 7 }]);
    }
    await sleep(200);
    await touch('touchEnd', []);
  }
  return { toCss, touch, tapAt, drag };
}

module.exports = { fingers, sleep };
