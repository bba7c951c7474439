// Runs before the game starts: where its files live, the saved progress, and sound on the first tap.
Module.preRun = Module.preRun || [];
Module.arguments = Module.arguments || [];

// The page's address passes flags the way a command line would: ?--bot&--seed=7
new URLSearchParams(window.location.search).forEach(function (value, key) {
  if (key.startsWith('--')) Module.arguments.push(value === '' ? key : key + '=' + value);
});

// The data folder is kept in memory and copied to IndexedDB, which survives reloads and closed tabs.
Module.pillstormStorage = {
  folder: '/persistent',
  busy: false,
  again: false,
  syncSoon: function () {
    var storage = Module.pillstormStorage;
    if (storage.busy) { storage.again = true; return; }
    storage.busy = true;
    FS.syncfs(false, function (error) {
      if (error) console.error('storage: cannot save (' + error + ')');
      storage.busy = false;
      if (storage.again) { storage.again = false; storage.syncSoon(); }
    });
  },
};

Module.preRun.push(function () {
  var storage = Module.pillstormStorage;
  ENV.PILLSTORM_ASSET_DIR = '/assets';
  // The frame loop waits for the animation frame itself; SDL's own wait inside the buffer swap
  // would need every call on its way rewritten for asyncify.
  ENV.SDL_EMSCRIPTEN_ASYNCIFY = '0';
  ENV.PILLSTORM_DATA_DIR = storage.folder + '/pillstorm';
  FS.mkdir(storage.folder);
  FS.mount(IDBFS, {}, storage.folder);
  addRunDependency('storage');
  FS.syncfs(true, function (error) {
    // Without the browser's storage (a private window, say) the game still runs, forgetting at the end.
    if (error) console.error('storage: saved progress unavailable (' + error + ')');
    removeRunDependency('storage');
  });
  // A last copy when the page goes away or to the background, for whatever changed since the last one.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.syncSoon();
  });
  window.addEventListener('pagehide', storage.syncSoon);
});

// Browsers let sound start only from a gesture. SDL hands its audio context to this helper, which
// later emscriptens bring and this one lacks: the first tap, click or key resumes it.
function autoResumeAudioContext(context) {
  var gestures = ['touchend', 'mousedown', 'click', 'keydown'];
  function resume() {
    if (context.state === 'suspended') context.resume();
    gestures.forEach(function (name) { document.removeEventListener(name, resume, true); });
  }
  gestures.forEach(function (name) { document.addEventListener(name, resume, true); });
}

Module.onRuntimeInitialized = function () { Module.setStatus(''); };
