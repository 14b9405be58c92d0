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
  // later, and a copy that started after an entry was stored carries it, so the entry then
  // goes. What an entry says is the game's (platform/core/FileJournal); here it is kept as a
  // string of byte-sized characters.
  $FindletStorage: {
    prefix: 'findlet.journal:',
    serial: 0,
    pending: {}, // journal key -> serial of its entry, until a copy carries it
    copying: false,
    again: false,
    found: [],   // the journal's keys at start

    store: function (name, bytes) {
      var key = FindletStorage.prefix + name;
      // In slices: one call with a whole file's bytes as arguments overflows the stack.
      var parts = [];
      for (var at = 0; at < bytes.length; at += 8192)
        parts.push(String.fromCharCode.apply(null, bytes.subarray(at, at + 8192)));
      try {
        // setItem replaces an entry whole or not at all, as a tab closed mid-save finds it.
        localStorage.setItem(key, parts.join(''));
        FindletStorage.pending[key] = ++FindletStorage.serial;
        return 1;
      } catch (e) {
        // An older entry left behind would bring back an older file than IndexedDB's.
        FindletStorage.drop(name);
        if (Module.onJournalRefused) Module.onJournalRefused(String((e && (e.name || e.message)) || e));
        return 0;
      }
    },
    drop: function (name) {
      var key = FindletStorage.prefix + name;
      delete FindletStorage.pending[key];
      try { localStorage.removeItem(key); } catch (e) { /* refused already */ }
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
        if (!error) {
          Object.keys(storage.pending).forEach(function (key) {
            if (storage.pending[key] <= carried) storage.drop(key.slice(storage.prefix.length));
          });
        }
        var text = error ? allocateUTF8(String(error.message || error.code || error)) : 0;
        _findlet_storage_synced(text);
        if (text) _free(text);
        if (error && Module.onStorageError) Module.onStorageError(String(error.message || error));
        if (storage.again) { storage.again = false; storage.copy(); }
      });
    },
  },
  $FindletStorage__deps: ['$FS'],
  $FindletStorage__postset: "Module['findletStorage'] = FindletStorage;",

  findlet_browser_journal_store: function (name, bytes, length) {
    return FindletStorage.store(UTF8ToString(name), HEAPU8.subarray(bytes, bytes + length));
  },
  findlet_browser_journal_store__deps: ['$FindletStorage'],
  findlet_browser_journal_drop: function (name) {
    FindletStorage.drop(UTF8ToString(name));
  },
  findlet_browser_journal_drop__deps: ['$FindletStorage'],
  findlet_browser_copy_storage: function () {
    FindletStorage.copy();
  },
  findlet_browser_copy_storage__deps: ['$FindletStorage'],

  // Every entry found stays pending until the copy after the game wrote it back lands.
  findlet_browser_journal_count: function () {
    var storage = FindletStorage;
    try {
      for (var i = 0; i < localStorage.length; i++) {
        var key = localStorage.key(i);
        if (key.lastIndexOf(storage.prefix, 0) === 0) storage.found.push(key);
      }
    } catch (e) {
      return -1;
    }
    storage.found.forEach(function (key) { storage.pending[key] = ++storage.serial; });
    return storage.found.length;
  },
  findlet_browser_journal_count__deps: ['$FindletStorage'],
  findlet_browser_journal_name: function (index) {
    return allocateUTF8(FindletStorage.found[index].slice(FindletStorage.prefix.length));
  },
  findlet_browser_journal_name__deps: ['$FindletStorage'],
  findlet_browser_journal_value: function (index, length) {
    var value;
    try { value = localStorage.getItem(FindletStorage.found[index]) || ''; } catch (e) { value = ''; }
    var data = _malloc(value.length + 1);
    for (var i = 0; i < value.length; i++) {
      var code = value.charCodeAt(i);
      if (code > 255) { _free(data); return 0; }
      HEAPU8[data + i] = code;
    }
    HEAPU32[length >> 2] = value.length;
    return data;
  },
  findlet_browser_journal_value__deps: ['$FindletStorage'],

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
