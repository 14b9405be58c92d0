// The browser's side of the web build: fetch with time-outs and a size cap, the data folder's
// copy in IndexedDB, new tabs, notifications, the language, reachability and the safe area.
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

  findlet_browser_sync_storage: function () {
    var sync = Module.findletStorage || (Module.findletStorage = { running: false, again: false });
    if (sync.running) { sync.again = true; return; }
    sync.running = true;
    FS.syncfs(false, function (error) {
      sync.running = false;
      var text = error ? allocateUTF8(String(error.message || error.code || error)) : 0;
      _findlet_storage_synced(text);
      if (text) _free(text);
      if (error && Module.onStorageError) Module.onStorageError(String(error.message || error));
      if (sync.again) { sync.again = false; _findlet_browser_sync_storage(); }
    });
  },
  findlet_browser_sync_storage__deps: ['$FS'],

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
