// The browser's side of the web build: fetch with time-outs and a size cap, the data folder's
// journal and its copy in IndexedDB, new tabs, notifications, the language, reachability and
// the safe area.
mergeInto(LibraryManager.library, {
  findlet_browser_fetch: function (id, method, url, headersJson, body, bodyLength, connectMs,
                                   totalMs, maxBytes) {
    var answer = function (status, bytes, error) {
      var length = bytes ? bytes.length : 0;
      var data = _malloc(length + 1);
      if (length) HEAPU8.set(bytes, data);
      var errorText = error ? allocateUTF8(error) : 0;
      _findlet_fetch_done(id, status, data, length, errorText);
      _free(data);
      if (errorText) _free(errorText);
    };
    var init = {
      method: UTF8ToString(method),
      headers: JSON.parse(UTF8ToString(headersJson)),
      redirect: 'manual',
      credentials: 'omit',
      cache: 'no-store',
    };
    if (bodyLength > 0) init.body = HEAPU8.slice(body, body + bodyLength);
    var controller = new AbortController();
    init.signal = controller.signal;
    var why = null;
    var stop = function (reason) { why = reason; controller.abort(); };
    var connectTimer = setTimeout(function () { stop('connection timed out'); }, connectMs);
    var totalTimer = setTimeout(function () { stop('the request timed out'); }, totalMs);
    var finish = function (status, bytes, error) {
      clearTimeout(connectTimer);
      clearTimeout(totalTimer);
      answer(status, bytes, error);
    };
    fetch(UTF8ToString(url), init).then(function (response) {
      clearTimeout(connectTimer);
      if (response.type === 'opaqueredirect' || (response.status >= 300 && response.status < 400))
        return finish(0, null, 'redirects are not followed');
      var declared = Number(response.headers.get('Content-Length'));
      if (declared > maxBytes) {
        controller.abort();
        return finish(0, null, 'the answer is over the cap of ' + maxBytes + ' bytes');
      }
      var reader = response.body.getReader();
      var chunks = [], received = 0;
      var pump = function () {
        return reader.read().then(function (part) {
          if (part.done) {
            var all = new Uint8Array(received), at = 0;
            chunks.forEach(function (c) { all.set(c, at); at += c.length; });
            return finish(response.status, all, null);
          }
          received += part.value.length;
          if (received > maxBytes) {
            controller.abort();
            return finish(0, null, 'the answer is over the cap of ' + maxBytes + ' bytes');
          }
          chunks.push(part.value);
          return pump();
        });
      };
      return pump();
    }).catch(function (e) {
      finish(0, null, why || ('the request failed: ' + (e && e.message ? e.message : e)));
    });
  },

  // The data folder's journal in localStorage and its copy in IndexedDB. localStorage answers at
  // once and keeps what it took through a reload or a closed tab, so a file written whole is in
  // the journal before its save returns; IDBFS copies the folder to IndexedDB some milliseconds
  // later, and a copy that started after an entry was made carries it, so the entry then goes.
  // At start the page loads IndexedDB's copy and replays the journal over it.
  $FindletStorage: {
    prefix: 'findlet.journal:',
    // A longer file is not journalled and relies on IndexedDB's copy alone, so the journal never
    // takes localStorage's few megabytes; the player record is about 17 KB.
    limit: 1 << 20,
    serial: 0,
    pending: {},    // journal key -> serial of its entry, until a copy carries it
    copying: false,
    again: false,
    watched: false, // the game runs and takes problems into its log
    problems: [],   // found before it ran
    refused: false,

    written: function (name, bytes) {
      var key = FindletStorage.prefix + name;
      if (bytes.length > FindletStorage.limit) return FindletStorage.drop(key);
      // In slices: one call with a whole file's bytes as arguments overflows the stack.
      var parts = [];
      for (var at = 0; at < bytes.length; at += 8192)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(at, at + 8192)));
      FindletStorage.store(key, 'v1 file ' + bytes.length + '\n' + parts.join(''));
    },
    removed: function (name) {
      FindletStorage.store(FindletStorage.prefix + name, 'v1 removed');
    },
    // An entry no longer says what the file holds once the file grew: the copy carries it.
    appended: function (name) {
      FindletStorage.drop(FindletStorage.prefix + name);
    },

    // setItem replaces an entry whole or not at all, as a tab closed mid-save finds it.
    store: function (key, value) {
      try {
        localStorage.setItem(key, value);
        FindletStorage.pending[key] = ++FindletStorage.serial;
      } catch (e) {
        // An older entry left behind would bring back an older file than IndexedDB's.
        FindletStorage.drop(key);
        FindletStorage.refuse(e);
      }
    },
    drop: function (key) {
      if (!(key in FindletStorage.pending)) return;
      delete FindletStorage.pending[key];
      try { localStorage.removeItem(key); } catch (e) { /* refused already */ }
    },
    refuse: function (e) {
      if (FindletStorage.refused) return;
      FindletStorage.refused = true;
      var why = String((e && (e.name || e.message)) || e);
      FindletStorage.report("The browser refused the saved game's journal (" + why +
                            "): a save is kept once its copy in IndexedDB lands, a moment later");
      if (Module.onJournalRefused) Module.onJournalRefused(why);
    },

    // Copies the folder to IndexedDB, one copy at a time; a change meanwhile starts another one
    // when it ends.
    copy: function () {
      var storage = FindletStorage;
      if (storage.copying) { storage.again = true; return; }
      storage.copying = true;
      var carried = storage.serial;
      FS.syncfs(false, function (error) {
        storage.copying = false;
        if (!error) storage.forget(carried);
        if (storage.watched) {
          var text = error ? allocateUTF8(String(error.message || error.code || error)) : 0;
          _findlet_storage_synced(text);
          if (text) _free(text);
        }
        if (error && Module.onStorageError) Module.onStorageError(String(error.message || error));
        if (storage.again) { storage.again = false; storage.copy(); }
      });
    },
    forget: function (carried) {
      Object.keys(FindletStorage.pending).forEach(function (key) {
        if (FindletStorage.pending[key] <= carried) FindletStorage.drop(key);
      });
    },

    // Writes every entry into the folder (or removes a removed file) and copies the result to
    // IndexedDB. An entry that cannot be read is reported and dropped: the stored copy stands.
    replay: function (folder) {
      var storage = FindletStorage, keys = [];
      try {
        for (var i = 0; i < localStorage.length; i++) {
          var key = localStorage.key(i);
          if (key.lastIndexOf(storage.prefix, 0) === 0) keys.push(key);
        }
      } catch (e) {
        return storage.report("The saved game's journal cannot be read (" + e + ')');
      }
      keys.forEach(function (key) {
        var name = key.slice(storage.prefix.length);
        try {
          storage.apply(folder, name, localStorage.getItem(key));
          storage.pending[key] = ++storage.serial;
        } catch (e) {
          storage.report('The journal entry for "' + name + '" of the saved game is unreadable (' +
                         e.message + ') and was skipped');
          try { localStorage.removeItem(key); } catch (ignored) { /* read-only storage */ }
        }
      });
      if (Object.keys(storage.pending).length) storage.copy();
    },
    apply: function (folder, name, value) {
      var outside = function (part) { return part === '' || part === '.' || part === '..'; };
      if (name.split('/').some(outside))
        throw new Error('its name is not one of a file in the data folder');
      var path = folder + '/' + name;
      if (value === 'v1 removed') {
        if (FS.analyzePath(path).exists) FS.unlink(path);
        return;
      }
      var header = /^v1 file (\d+)\n/.exec(value || '');
      if (!header) throw new Error('it is not an entry that this game writes');
      var data = value.slice(header[0].length), length = Number(header[1]);
      if (data.length !== length)
        throw new Error('it holds ' + data.length + ' of its ' + length + ' bytes');
      var bytes = new Uint8Array(length);
      for (var i = 0; i < length; i++) {
        var code = data.charCodeAt(i);
        if (code > 255) throw new Error('it holds a character that is not a byte');
        bytes[i] = code;
      }
      FS.mkdirTree(path.slice(0, path.lastIndexOf('/')));
      FS.writeFile(path, bytes);
    },

    // Into the game's log once it runs; kept until then, and in the console at once.
    report: function (text) {
      if (!FindletStorage.watched) {
        console.warn('findlet: ' + text);
        FindletStorage.problems.push(text);
        return;
      }
      var copy = allocateUTF8(text);
      _findlet_storage_problem(copy);
      _free(copy);
    },
  },
  $FindletStorage__deps: ['$FS'],
  $FindletStorage__postset: "Module['findletStorage'] = FindletStorage;",

  findlet_browser_file_written: function (name, bytes, length) {
    FindletStorage.written(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + length));
    FindletStorage.copy();
  },
  findlet_browser_file_written__deps: ['$FindletStorage'],
  findlet_browser_file_appended: function (name) {
    FindletStorage.appended(UTF8ToString(name));
    FindletStorage.copy();
  },
  findlet_browser_file_appended__deps: ['$FindletStorage'],
  findlet_browser_file_removed: function (name) {
    FindletStorage.removed(UTF8ToString(name));
    FindletStorage.copy();
  },
  findlet_browser_file_removed__deps: ['$FindletStorage'],
  findlet_browser_watch_storage: function () {
    FindletStorage.watched = true;
    var found = FindletStorage.problems;
    FindletStorage.problems = [];
    found.forEach(FindletStorage.report);
  },
  findlet_browser_watch_storage__deps: ['$FindletStorage'],

  findlet_browser_open_url: function (url) {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
  },

  findlet_browser_notify: function (title, body) {
    if (typeof Notification === 'undefined' || Notification.permission !== 'granted') return 0;
    new Notification(UTF8ToString(title), { body: UTF8ToString(body), icon: 'icon-192.png' });
    return 1;
  },

  findlet_browser_language: function (out, size) {
    return stringToUTF8(navigator.language || 'en', out, size);
  },
  // SDL's audio and timers call these in the page; Emscripten's own SDL port would add them,
  // and the language is asked at every start.
  findlet_browser_language__deps: ['$autoResumeAudioContext', '$dynCall'],

  findlet_browser_online: function () {
    return navigator.onLine ? 1 : 0;
  },

  findlet_browser_safe_area: function (top, bottom) {
    var probe = document.getElementById('safe-area');
    var style = probe ? getComputedStyle(probe) : null;
    var ratio = window.devicePixelRatio || 1;
    HEAPF32[top >> 2] = style ? parseFloat(style.paddingTop) * ratio : 0;
    HEAPF32[bottom >> 2] = style ? parseFloat(style.paddingBottom) * ratio : 0;
  },
});
