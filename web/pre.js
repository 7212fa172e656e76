// Runs inside the game's module before main: the settings folder (/settings, in memory) is kept in the
// page's IndexedDB store. It is read before the first frame (main waits for it) and written after each
// save of the settings. The store keeps the layout of the files that older builds of the page wrote
// (database "/settings", object store "FILE_DATA", one record per file: { timestamp, mode, contents }).
//
// A browser's store can hold anything: records written by another build, half-written ones, a database
// that another page of the same site upgraded. Whatever cannot be read is logged once and replaced, the
// good values are kept, and the next save works without a reload. Two tabs of the game share one store:
// a save merges with what the other tab saved (the larger best score and counter win).
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  var folder = '/settings', storeName = 'FILE_DATA', settingsFile = '/settings/settings.txt';
  var fileMode = 33188;   // a regular file, rw-r--r--, as the records of older builds say
  FS.mkdir(folder);
  ENV.OCTOTAP_DATA_DIR = folder;

  function warn(text) { console.warn('settings: ' + text); }

  // The bytes of a record's contents, or null when they are no file's contents.
  function bytesOf(contents) {
    if (contents instanceof Uint8Array) return contents;
    if (ArrayBuffer.isView(contents)) return new Uint8Array(contents.buffer, contents.byteOffset, contents.byteLength);
    if (contents instanceof ArrayBuffer) return new Uint8Array(contents);
    if (typeof contents === 'string') return new TextEncoder().encode(contents);
    return null;
  }
  function describe(value) {
    return value === null ? 'null' : Array.isArray(value) ? 'an array' : typeof value === 'object' ? 'an object' : 'a ' + typeof value;
  }
  // A file of the settings folder that the game keeps: settings.txt and the damaged copies it kept aside.
  function isKeptFile(path) { return /^\/settings\/settings\.txt(\.corrupt-\d+)?$/.test(path); }

  // Opens the database with its file store, repairing its shape: a database without the store (made by
  // something else, or left half-upgraded) gets one in an upgrade to the next version.
  var db = null;
  function openStore(done) {
    if (db) { done(null, db); return; }
    if (typeof indexedDB === 'undefined') { done(new Error('this browser has no IndexedDB')); return; }
    function open(version) {
      var request = version ? indexedDB.open(folder, version) : indexedDB.open(folder);
      request.onupgradeneeded = function () {
        var made = request.result;
        if (!made.objectStoreNames.contains(storeName)) made.createObjectStore(storeName).createIndex('timestamp', 'timestamp', { unique: false });
      };
      request.onsuccess = function () {
        var opened = request.result;
        if (!opened.objectStoreNames.contains(storeName)) {
          warn('the browser\'s settings store had no file store (version ' + opened.version + '); made a new one');
          var next = opened.version + 1;
          opened.close();
          open(next);
          return;
        }
        // Another page upgrading the database closes this copy; the next save opens it again.
        opened.onversionchange = function () { opened.close(); if (db === opened) db = null; };
        db = opened;
        done(null, db);
      };
      request.onerror = function () { done(request.error || new Error('cannot open the store')); };
      request.onblocked = function () { warn('another tab holds the settings store open; waiting for it'); };
    }
    open(0);
  }

  // Reads every kept file into the folder; damaged records are dropped from the store, one line each.
  addRunDependency('settings');
  openStore(function (err, store) {
    if (err) {
      warn('cannot read the saved settings (' + err.message + '); starting from defaults');
      removeRunDependency('settings');
      return;
    }
    var tx = store.transaction(storeName, 'readwrite'), files = tx.objectStore(storeName);
    files.openCursor().onsuccess = function (event) {
      var cursor = event.target.result;
      if (!cursor) return;
      var path = cursor.key, record = cursor.value;
      if (typeof path === 'string' && isKeptFile(path)) {
        var bytes = record && typeof record === 'object' ? bytesOf(record.contents) : null;
        if (!bytes) {
          warn('the saved ' + path + ' was damaged (its contents were ' +
               describe(record && typeof record === 'object' ? record.contents : record) +
               '); it is replaced by the next save');
          cursor.delete();
        } else {
          FS.writeFile(path, bytes);
          if (!(record.timestamp instanceof Date) || isNaN(record.timestamp.getTime())) {
            warn('the saved ' + path + ' had no valid time (' + describe(record.timestamp) + '); its values are kept');
            cursor.update({ timestamp: new Date(), mode: fileMode, contents: bytes });
          }
        }
      }
      cursor.continue();
    };
    tx.oncomplete = function () { removeRunDependency('settings'); };
    tx.onerror = tx.onabort = function () {
      warn('cannot read the saved settings (' + (tx.error && tx.error.message) + '); starting from defaults');
      removeRunDependency('settings');
    };
  });

  // KEY=value lines, as the game writes them.
  function parse(text) {
    var values = {};
    text.split(/\r?\n/).forEach(function (line) {
      var m = /^([A-Za-z0-9_]+)=(true|false|-?\d+)$/.exec(line.trim());
      if (m) values[m[1]] = m[2];
    });
    return values;
  }
  // This tab's values merged with those another tab saved: every number the game keeps only grows (best
  // scores and counters), so the larger wins; the review flag once set stays set; the other switches
  // are this tab's, the latest choice. Keys only the other tab has are kept.
  function merge(ours, theirs) {
    var mine = parse(ours), other = parse(theirs), out = [];
    Object.keys(other).forEach(function (key) { if (!(key in mine)) mine[key] = other[key]; });
    Object.keys(mine).sort().forEach(function (key) {
      var v = mine[key], o = other[key];
      if (o !== undefined && /^-?\d+$/.test(v) && /^-?\d+$/.test(o)) v = String(Math.max(Number(v), Number(o)));
      else if (key === 'REVIEWKEY' && o === 'true') v = 'true';
      out.push(key + '=' + v + '\n');
    });
    return out.join('');
  }

  function save(done) {
    openStore(function (err, store) {
      if (err) { done(err); return; }
      var tx;
      try { tx = store.transaction(storeName, 'readwrite'); } catch (e) { db = null; done(e); return; }
      var files = tx.objectStore(storeName);
      FS.readdir(folder).forEach(function (name) {
        var path = folder + '/' + name;
        if (!isKeptFile(path)) return;
        var ours = FS.readFile(path);
        if (path !== settingsFile) { files.put({ timestamp: new Date(), mode: fileMode, contents: ours }, path); return; }
        // Read and written in one transaction: a save of another tab waits for it, or it for that one.
        files.get(path).onsuccess = function (event) {
          var theirs = event.target.result && bytesOf(event.target.result.contents);
          var text = new TextDecoder().decode(ours);
          if (theirs) text = merge(text, new TextDecoder().decode(theirs));
          files.put({ timestamp: new Date(), mode: fileMode, contents: new TextEncoder().encode(text) }, path);
        };
      });
      tx.oncomplete = function () { done(null); };
      tx.onerror = tx.onabort = function () { db = null; done(tx.error || new Error('the save was cut short')); };
    });
  }

  // One save at a time; a save asked for during one runs again when that one ends.
  var saving = false, again = false, lastError = '';
  Module.persistSettings = function () {
    if (saving) { again = true; return; }
    saving = true;
    save(function (err) {
      saving = false;
      // A failure is logged once until a save works again.
      var text = err ? String(err.message || err) : '';
      if (err && text !== lastError) console.error('settings: cannot keep the settings in this browser (' + text + ')');
      lastError = text;
      if (Module.onSettingsSaved) Module.onSettingsSaved(err);
      if (again) { again = false; Module.persistSettings(); }
    });
  };
});
