#pragma once
// The page's side of the web build (BrowserBridge.js, linked as a JavaScript library): what the
// game asks of the browser beyond SDL. Texts cross as UTF-8.

#include <cstddef>

extern "C" {
// Starts a fetch; the answer comes back through findlet_fetch_done with the same id.
void findlet_browser_fetch(int id, const char* method, const char* url, const char* headersJson,
                           const char* body, size_t bodyLength, int connectMs, int totalMs,
                           double maxBytes);
// A file of the data folder (its name inside it) was written whole, appended to or removed: a
// whole write is journalled at once (up to a size bound), then the folder is copied to
// IndexedDB; a copy asked for while one runs is made right after it. Copies answer through
// findlet_storage_synced, problems of the journal through findlet_storage_problem.
void findlet_browser_file_written(const char* name, const char* bytes, size_t length);
void findlet_browser_file_appended(const char* name);
void findlet_browser_file_removed(const char* name);
// The game runs: what the start's replay of the journal could not read goes to its log now.
void findlet_browser_watch_storage();
void findlet_browser_open_url(const char* url);
// Shows a notification where the player has allowed them; false otherwise.
int findlet_browser_notify(const char* title, const char* body);
// The browser's preferred language tag ("en-US"), written into out; its length.
int findlet_browser_language(char* out, int size);
int findlet_browser_online();
// The safe area's top and bottom insets in canvas pixels.
void findlet_browser_safe_area(float* top, float* bottom);
}
