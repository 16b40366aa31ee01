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
    if (err) console.warn('glacimo: the saves could not be read from this browser (' + err + ')');
    removeRunDependency('glacimo-saves');
  };
  try {
    FS.syncfs(true, done);
  } catch (e) {
    done(e);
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
    if (running) {
      again = true;
    } else if (!queued) {
      queued = true;
      setTimeout(copy, 0);
    }
  };
  window.addEventListener('pagehide', function() { Module['glacimoSync'](); });
});
