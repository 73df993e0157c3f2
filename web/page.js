// The page's side of the program: the stored settings live in the browser's IndexedDB (through
// emscripten's IDBFS, mounted at /settings), and the page learns when the first frame is drawn and
// when the game ends.
//
// The settings file is saved as it is on a disk: a temporary file, then a rename over the file.
// The rename is the moment a save is done, so each rename in /settings is carried to IndexedDB at
// once, in one transaction: a page closed during the sync keeps the old file or the new one.
var carcrashSettingsFolder = '/settings';

Module['preRun'] = [].concat(Module['preRun'] || [], function () {
  FS.mkdir(carcrashSettingsFolder);
  FS.mount(IDBFS, {}, carcrashSettingsFolder);
  addRunDependency('carcrash-settings');
  FS.syncfs(true, function (error) {
    if (error) {
      err('carcrash: the stored settings cannot be read from this browser: ' + error);
    }
    removeRunDependency('carcrash-settings');
  });
  var syncing = false;
  var again = false;
  function store() {
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        err('carcrash: the settings cannot be stored in this browser: ' + error);
      }
      var page = window['carcrashPage'];
      if (page) {
        page['stores'] = (page['stores'] || 0) + 1;
      }
      if (again) {
        again = false;
        store();
      }
    });
  }
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename(from, to);
    if (to.indexOf(carcrashSettingsFolder + '/') === 0) {
      store();
    }
  };
});

// Called by the program (see app/window/WindowLoop.cpp).
Module['carcrashFirstFrame'] = function () {
  var page = window['carcrashPage'];
  page['firstFrameMs'] = performance.now();
  page['started'] = true;
  document.getElementById('loading').hidden = true;
};
Module['carcrashEnded'] = function (status) {
  window['carcrashPage']['ended'] = true;
  window['carcrashPage']['status'] = status;
};
// A file the game wrote (a recording), as text; null when there is none.
Module['carcrashReadFile'] = function (path) {
  try {
    return FS.readFile(path, { encoding: 'utf8' });
  } catch (e) {
    return null;
  }
};
