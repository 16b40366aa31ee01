// Runs inside the game's script before main: the save folder on IndexedDB, loaded before the
// first frame, and the copies back to IndexedDB that every save asks for.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function() {
  var folder = '/saves';
  FS.mkdir(folder);
  var loaded = false;
  try {
    FS.mount(IDBFS, {}, folder);
  } catch (e) {
    console.warn('glacimo: saves are kept in memory only (' + e + ')');
  }
  addRunDependency('glacimo-saves');
  var done = function(err) {
    if (loaded) return;
    loaded = true;
    if (err) {
      Module['glacimoSaveProblem'] = 'cannot be reached: ' + (err.message || err);
      console.warn('glacimo: the saves could not be read from this browser (' + err + ')');
    }
    removeRunDependency('glacimo-saves');
  };
  try {
    FS.syncfs(true, done);
  } catch (e) {
    done(e);
  }

  // One tab of the game saves at a time: each has its own copy of the folder in memory, and a
  // second tab's copy to IndexedDB would undo the first one's saves. The first tab holds a
  // Web Lock for as long as it lives; a later one reads the saves and changes nothing.
  Module['glacimoHoldsSaves'] = true;  // a browser without Web Locks: one tab is assumed
  if (navigator.locks && navigator.locks.request) {
    addRunDependency('glacimo-lock');
    var settled = false;
    var settle = function(held) {
      if (settled) return;
      settled = true;
      Module['glacimoHoldsSaves'] = held;
      removeRunDependency('glacimo-lock');
    };
    navigator.locks.request('glacimo-saves', {ifAvailable: true}, function(lock) {
      settle(!!lock);
      if (lock) return new Promise(function() {});  // held until the page goes
    }).catch(function() { settle(true); });
  }

  // A copy starts after the frame that asked for it, so the saves of one frame go to
  // IndexedDB in one transaction; one copy runs at a time and asks made meanwhile are
  // copied by the next.
  var running = false, queued = false, again = false;
  var copy = function() {
    queued = false;
    running = true;
    FS.syncfs(false, function(err) {
      running = false;
      if (err) console.warn('glacimo: a save could not be copied to this browser (' + err + ')');
      Module['glacimoSynced'] = (Module['glacimoSynced'] || 0) + 1;
      if (again) {
        again = false;
        Module['glacimoSync']();
      }
    });
  };
  Module['glacimoSync'] = function() {
    if (!Module['glacimoHoldsSaves']) return;
    if (running) {
      again = true;
    } else if (!queued) {
      queued = true;
      setTimeout(copy, 0);
    }
  };
  window.addEventListener('pagehide', function() { Module['glacimoSync'](); });
});
