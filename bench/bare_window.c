// The reference for bench/window_cpu.sh: a bare SDL2 window of the game's size that opens the
// audio device as the game does, presents one cleared frame and then waits for events, so
// that its start-up, idle CPU and memory are the floor for the game's. With drag, it runs
// frames at 60 a second as the game does and draws and presents a frame whenever the pointer
// moved: the most presents a dragged screen can show under this display and this mouse.
//
//   bare_window [software|gpu] [drag]
#include <SDL2/SDL.h>
#include <math.h>
#include <string.h>

// The pointer's place after event; false when the window closes.
static int follow(const SDL_Event* event, SDL_Point* pointer, int* moved) {
    if (event->type == SDL_MOUSEMOTION) {
        pointer->x = event->motion.x;
        pointer->y = event->motion.y;
        *moved = 1;
    }
    return event->type != SDL_QUIT;
}

// Frames of the drag mode until the window closes: a mark under the pointer, drawn whole.
static void drag_frames(SDL_Renderer* renderer) {
    const double frequency = (double)SDL_GetPerformanceFrequency();
    const Uint64 period = (Uint64)(frequency / 60);
    Uint64 due = SDL_GetPerformanceCounter();
    SDL_Point pointer = {0, 0};
    int moved = 0;
    SDL_Event event;
    for (;;) {
        while (SDL_PollEvent(&event))
            if (!follow(&event, &pointer, &moved)) return;
        if (moved) {
            SDL_Rect mark = {pointer.x - 40, pointer.y - 40, 80, 80};
            SDL_SetRenderDrawColor(renderer, 255, 250, 240, 255);
            SDL_RenderClear(renderer);
            SDL_SetRenderDrawColor(renderer, 40, 90, 200, 255);
            SDL_RenderFillRect(renderer, &mark);
            SDL_RenderPresent(renderer);
            moved = 0;
        }
        // The game's wait for the next frame: events handled as they come until it is due.
        due += period;
        Uint64 now = SDL_GetPerformanceCounter();
        if (now > due + period) due = now;
        while (now < due) {
            int ms = (int)ceil((double)(due - now) * 1000 / frequency);
            if (SDL_WaitEventTimeout(&event, ms) && !follow(&event, &pointer, &moved)) return;
            now = SDL_GetPerformanceCounter();
        }
    }
}

int main(int argc, char** argv) {
    int software = argc > 1 && strcmp(argv[1], "software") == 0;
    int drag = argc > 2 && strcmp(argv[2], "drag") == 0;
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
    if (drag) {
        drag_frames(renderer);
        SDL_Quit();
        return 0;
    }
    SDL_Event event;
    while (SDL_WaitEvent(&event))
        if (event.type == SDL_QUIT) break;
    SDL_Quit();
    return 0;
}
