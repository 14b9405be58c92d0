/*
 * Passes the engine's device questions and reminders to the page through the bridge functions,
 * turning their integer answers into bools and the language tag into a lower-case language and a
 * region in its given case.
 */
#include "platform/web/BrowserDevice.h"

#include <algorithm>
#include <cctype>

#include "platform/web/BrowserBridge.h"

namespace Platform::Web {

DeviceLocale ParseLanguageTag(const std::string& tag) {
    DeviceLocale locale;
    size_t dash = tag.find_first_of("-_");
    // Without a separator dash is npos, so substr takes the whole tag.
    locale.language = tag.substr(0, dash);
    std::transform(locale.language.begin(), locale.language.end(), locale.language.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    if (dash != std::string::npos) {
        size_t next = tag.find_first_of("-_", dash + 1);
        // "sr_Latn_RS" has separators at 2 and 7, so 7 - 2 - 1 = 4 characters give "Latn".
        locale.region = tag.substr(dash + 1, next == std::string::npos ? next : next - dash - 1);
    }
    return locale;
}

DeviceLocale BrowserDevice::SystemLocale() {
    char tag[64] = {};
    findlet_browser_language(tag, sizeof tag);
    return ParseLanguageTag(tag);
}

bool BrowserDevice::IsNetworkReachable() {
    return findlet_browser_online() != 0;
}

void BrowserDevice::OpenURL(const std::string& url) {
    findlet_browser_open_url(url.c_str());
}

bool BrowserNotifier::Show(const std::string& title, const std::string& body) {
    return findlet_browser_notify(title.c_str(), body.c_str()) != 0;
}

} // namespace Platform::Web
