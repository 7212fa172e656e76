// Runs inside the game's module before main: the settings folder lives in the page's IndexedDB store.
// It is read before the first frame (main waits for it) and written after each save of the settings.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/settings';
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  ENV.OCTOTAP_DATA_DIR = folder;
  addRunDependency('settings');
  FS.syncfs(true, function (err) {
    if (err) console.error('settings: cannot read the saved settings (' + err + '); starting from defaults');
    removeRunDependency('settings');
  });
  // One copy at a time; a save during a copy is copied again when that one ends.
  var copying = false, again = false;
  Module.persistSettings = function () {
    if (copying) { again = true; return; }
    copying = true;
    FS.syncfs(false, function (err) {
      copying = false;
      if (err) console.error('settings: cannot keep the settings in this browser (' + err + ')');
      if (Module.onSettingsSaved) Module.onSettingsSaved(err);
      if (again) { again = false; Module.persistSettings(); }
    });
  };
});
