/*
 * Answers with a fixed locale if one was given, else SDL's first preferred one, else en and US,
 * and logs addresses that fail to open.
 */
#include "platform/sdl/SdlDeviceServices.h"

#include <SDL2/SDL.h>

#include <cctype>

#include "platform/Log.h"

namespace Platform::Sdl {

DeviceLocale SdlDeviceServices::SystemLocale() {
    if (locale_) return *locale_;
    DeviceLocale locale{"en", "US"};
    SDL_Locale* preferred = SDL_GetPreferredLocales();
    if (preferred && preferred[0].language) {
        locale.language = preferred[0].language;
        for (char& c : locale.language)
            c = char(std::tolower(static_cast<unsigned char>(c)));
        // A language without a country clears the region, so "fr" alone is not paired with the
        // default US.
        locale.region = preferred[0].country ? preferred[0].country : "";
    }
    SDL_free(preferred);
    return locale;
}

void SdlDeviceServices::OpenURL(const std::string& url) {
    // The scheme was checked by Device::OpenURL before it reached here.
    if (SDL_OpenURL(url.c_str()) != 0) Log::Error("Cannot open " + url + ": " + SDL_GetError());
}

} // namespace Platform::Sdl
