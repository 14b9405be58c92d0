#pragma once
// The page's side of the web build (BrowserBridge.js, linked as a JavaScript library): what the
// game asks of the browser beyond SDL. Texts cross as UTF-8.

#include <cstddef>

extern "C" {
// Starts a fetch; the answer comes back through findlet_fetch_done with the same id.
void findlet_browser_fetch(int id, const char* method, const char* url, const char* headersJson,
                           const char* body, size_t bodyLength, int connectMs, int totalMs,
                           double maxBytes);
// The data folder's journal in localStorage, by file name inside the folder. Store puts name's
// entry there at once (false when the browser refused it, and any older entry is gone); drop
// takes it out. A copy of the folder to IndexedDB runs one at a time (one asked for meanwhile
// follows it) and answers through findlet_storage_synced; once it lands, the entries stored
// before it began go.
int findlet_browser_journal_store(const char* name, const char* bytes, size_t length);
void findlet_browser_journal_drop(const char* name);
void findlet_browser_copy_storage();
// The entries the page found at start: how many (-1 when localStorage cannot be read), and
// each one's name and bytes, allocated for the caller to free; the bytes are null when the
// entry holds a character that is not a byte.
int findlet_browser_journal_count();
char* findlet_browser_journal_name(int index);
char* findlet_browser_journal_value(int index, size_t* length);
void findlet_browser_open_url(const char* url);
// Shows a notification where the player has allowed them; false otherwise.
int findlet_browser_notify(const char* title, const char* body);
// The browser's preferred language tag ("en-US"), written into out; its length.
int findlet_browser_language(char* out, int size);
int findlet_browser_online();
// The safe area's top and bottom insets in canvas pixels.
void findlet_browser_safe_area(float* top, float* bottom);
}
