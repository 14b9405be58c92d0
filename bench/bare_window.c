// The reference for bench/window_cpu.sh: a bare SDL2 window of the game's size that opens the
// audio device as the game does, presents one cleared frame and then waits for events, so
// that its start-up, idle CPU and memory are the floor for the game's.
//
//   bare_window [software|gpu]
#include <SDL2/SDL.h>
#include <string.h>

int main(int argc, char** argv) {
    int software = argc > 1 && strcmp(argv[1], "software") == 0;
    if (software) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          810, 1440, SDL_WINDOW_RESIZABLE);
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED);
    if (!window || !renderer) return 1;
    // As the game: the audio device is asked for before the first frame, and may be missing.
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) == 0) {
        SDL_AudioSpec want = {0}, have;
        want.freq = 44100;
        want.format = AUDIO_S16SYS;
        want.channels = 2;
        want.samples = 1024;
        SDL_OpenAudioDevice(NULL, 0, &want, &have, 0);
    }
    SDL_SetRenderDrawColor(renderer, 255, 250, 240, 255);
    SDL_RenderClear(renderer);
    SDL_RenderPresent(renderer);
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    SDL_Quit();
    return 0;
}
