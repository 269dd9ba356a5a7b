// JavaScript the game calls from C++ in the browser build (linked with --js-library).
mergeInto(LibraryManager.library, {
  // Copies the data folder (IDBFS) to the browser's lasting storage after the current frame,
  // once for every change made in it. One copy runs at a time; a change during a copy gets
  // a copy of its own after it, so the last change always lands.
  page_sync_files: function () {
    var sync = Module.saveSync;
    if (!sync) {
      sync = Module.saveSync = { pending: false, running: false, stored: 0 };
      sync.flush = function () {
        sync.timer = null;
        sync.pending = false;
        sync.running = true;
        FS.syncfs(false, function (err) {
          sync.running = false;
          if (err) console.error('The save could not be stored in the browser: ' + err);
          else sync.stored++;
          if (sync.pending) sync.timer = setTimeout(sync.flush, 0);
        });
      };
    }
    sync.pending = true;
    if (!sync.running && !sync.timer) sync.timer = setTimeout(sync.flush, 0);
  },
  // The page asks to turn a phone held upright, over the game (see the shell's #rotate).
  page_covered: function () {
    return Module.upright && Module.upright.matches ? 1 : 0;
  },
  // A short buzz on a phone; a browser without vibration does nothing.
  page_vibrate: function (milliseconds) {
    if (navigator.vibrate) navigator.vibrate(milliseconds);
  },
  page_limit_pixels: function (pixels) {
    Module.maxDrawnPixels = pixels;
  },
  // SDL sizes the drawn frame as the canvas's CSS box times this ratio: the device's, or less
  // where that would draw more pixels than the page allows.
  emscripten_get_device_pixel_ratio: function () {
    var ratio = (typeof devicePixelRatio == 'number' && devicePixelRatio) || 1;
    var canvas = Module.canvas, max = Module.maxDrawnPixels;
    var box = canvas && canvas.clientWidth * canvas.clientHeight;
    if (!max || !box) return ratio;
    return Math.max(1, Math.min(ratio, Math.sqrt(max / box)));
  },
  page_publish_status: function (json) {
    Module.gameStatus = JSON.parse(UTF8ToString(json));
    if (Module.onGameStatus) Module.onGameStatus(Module.gameStatus);
  },
});
