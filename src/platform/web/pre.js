// Runs before the game starts: where its files live, the saved progress, and sound on the first tap.
Module.preRun = Module.preRun || [];
Module.arguments = Module.arguments || [];

// The page's address passes flags the way a command line would: ?--bot&--seed=7
new URLSearchParams(window.location.search).forEach(function (value, key) {
  if (key.startsWith('--')) Module.arguments.push(value === '' ? key : key + '=' + value);
});

// The page has no terminal: the last line the game wrote to its error stream is shown if it stops.
Module.printErr = function (text) {
  console.error(text);
  Module.pillstormLastError = text;
};
Module.pillstormShowStop = function () { holdStatus(Module.pillstormLastError || 'The game stopped'); };

// What the page itself says (the game stopped, it is open elsewhere) stays over the loader's own
// progress lines, which come and go on the same line.
var loaderStatus = Module.setStatus;
var heldStatus = '';
Module.setStatus = function (text) { loaderStatus(heldStatus || text); };
function holdStatus(text) {
  heldStatus = text;
  loaderStatus(text);
}

// The data folder is kept in memory and copied to IndexedDB, which survives reloads and closed tabs.
// Only once it has been read back: a copy before that would wipe what is stored.
Module.pillstormStorage = {
  folder: '/persistent',
  loaded: false,
  busy: false,
  again: false,
  syncSoon: function () {
    var storage = Module.pillstormStorage;
    if (!storage.loaded) return;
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
  claimTheDataFolder(function () {
    FS.syncfs(true, function (error) {
      // Without the browser's storage (a private window, say) the game still runs, forgetting at the end.
      if (error) console.error('storage: saved progress unavailable (' + error + ')');
      storage.loaded = true;
      removeRunDependency('storage');
    });
  });
  // A last copy when the page goes away or to the background, for whatever changed since the last one.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') storage.syncSoon();
  });
  window.addEventListener('pagehide', storage.syncSoon);
});

// One tab at a time: each tab would copy its whole data folder over the others'. The tab holding
// the lock owns the folder until it closes; another tab of the same address says so and starts,
// from what the first one stored, once the lock is free.
function claimTheDataFolder(start) {
  var holdForGood = function () {
    start();
    return new Promise(function () {});
  };
  if (!navigator.locks) {
    claimByLease(start);
    return;
  }
  navigator.locks.request('pillstorm-data', { ifAvailable: true }, function (lock) {
    if (lock) return holdForGood();
    holdStatus(Module.pillstormOpenElsewhere);
    return navigator.locks.request('pillstorm-data', function () {
      holdStatus('');
      Module.setStatus('Loading…');
      return holdForGood();
    });
  });
}
Module.pillstormOpenElsewhere = 'Pillstorm is open in another tab';

// Without Web Locks (a page served over plain HTTP to a phone): a lease in the address's local
// storage, renewed every second by the tab holding it and given back when it closes; one left by a
// tab that died runs out after a few seconds.
function claimByLease(start) {
  var key = 'pillstorm-data-lease';
  var me = String(Math.random()).slice(2);
  var renewMs = 1000;
  var heldBy = function () {
    var lease = JSON.parse(localStorage.getItem(key) || 'null');
    return lease && lease.owner !== me && Date.now() - lease.at < 4 * renewMs ? lease.owner : null;
  };
  var renew = function () { localStorage.setItem(key, JSON.stringify({ owner: me, at: Date.now() })); };
  var waitForIt = function () {
    holdStatus(Module.pillstormOpenElsewhere);
    setTimeout(tryNow, renewMs);
  };
  // Two tabs opened at once may both find no lease: the last one to write it has it.
  var tryNow = function () {
    if (heldBy()) return waitForIt();
    renew();
    setTimeout(function () {
      if (heldBy()) return waitForIt();
      holdStatus('');
      setInterval(renew, renewMs);
      window.addEventListener('pagehide', function () { if (!heldBy()) localStorage.removeItem(key); });
      start();
    }, renewMs / 4);
  };
  try {
    tryNow();
  } catch (error) {
    start();  // no local storage either: nothing to share with
  }
}

// The phone's Back is the game's back key. An entry of the page's own in the history takes the
// Back gesture and is put back at once for the next one; browsers skip entries a page adds before
// the player touched it, so a touch puts it back too. The game's quit (back on the main menu)
// leaves past it, as the browser's own Back would.
Module.pillstormHistory = {
  leaving: false,
  arm: function () {
    Module.pillstormHistory.leaving = false;
    if (!(history.state && history.state.pillstorm)) history.pushState({ pillstorm: true }, '');
  },
  leave: function () {
    Module.pillstormHistory.leaving = true;
    history.back();
  },
};
window.addEventListener('popstate', function () {
  var ours = Module.pillstormHistory;
  if (ours.leaving) {
    history.back();
    return;
  }
  ['keydown', 'keyup'].forEach(function (type) {
    window.dispatchEvent(new KeyboardEvent(type, { key: 'Escape', code: 'Escape' }));
  });
  ours.arm();
});
['pointerdown', 'keydown'].forEach(function (name) {
  document.addEventListener(name, function (event) { if (event.isTrusted) Module.pillstormHistory.arm(); }, true);
});
Module.pillstormHistory.arm();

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
