#pragma once
// The page's side of the web build (BrowserBridge.js, linked as a JavaScript library): what the
// game asks of the browser beyond SDL. Texts cross as UTF-8.

#include <cstddef>

extern "C" {
// Starts a fetch; the answer comes back through findlet_fetch_done with the same id.
void findlet_browser_fetch(int id, const char* method, const char* url, const char* headersJson,
                           const char* body, size_t bodyLength, int connectMs, int totalMs,
                           double maxBytes);
// Copies the data folder to the browser's persistent storage; answers through
// findlet_storage_synced. A request while one runs is carried out right after it.
void findlet_browser_sync_storage();
void findlet_browser_open_url(const char* url);
// Shows a notification where the player has allowed them; false otherwise.
int findlet_browser_notify(const char* title, const char* body);
// The browser's preferred language tag ("en-US"), written into out; its length.
int findlet_browser_language(char* out, int size);
int findlet_browser_online();
// The safe area's top and bottom insets in canvas pixels.
void findlet_browser_safe_area(float* top, float* bottom);
}
