// Preloaded into a window program by bench/window_cpu.sh: writes one line per present to the
// file named by PRESENT_PROBE_LOG, "WALL_NS PRESENT_NS" (the wall clock when the present began,
// and how long the present call took), whether the program presents through the renderer or
// by updating rectangles of its window surface.
#define _GNU_SOURCE
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <time.h>

static FILE* probe_log(void) {
    static FILE* log;
    static int opened;
    if (!opened) {
        opened = 1;
        const char* path = getenv("PRESENT_PROBE_LOG");
        if (path) log = fopen(path, "w");
    }
    return log;
}

static long long clock_ns(clockid_t clock) {
    struct timespec t;
    clock_gettime(clock, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

static void note(long long wall, long long start) {
    FILE* log = probe_log();
    if (!log) return;
    fprintf(log, "%lld %lld\n", wall, clock_ns(CLOCK_MONOTONIC) - start);
    fflush(log);
}

void SDL_RenderPresent(SDL_Renderer* renderer) {
    static void (*real)(SDL_Renderer*);
    if (!real) real = (void (*)(SDL_Renderer*))dlsym(RTLD_NEXT, "SDL_RenderPresent");
    long long wall = clock_ns(CLOCK_REALTIME), start = clock_ns(CLOCK_MONOTONIC);
    real(renderer);
    note(wall, start);
}

int SDL_UpdateWindowSurfaceRects(SDL_Window* window, const SDL_Rect* rects, int count) {
    static int (*real)(SDL_Window*, const SDL_Rect*, int);
    if (!real)
        real = (int (*)(SDL_Window*, const SDL_Rect*, int))dlsym(RTLD_NEXT,
                                                                 "SDL_UpdateWindowSurfaceRects");
    long long wall = clock_ns(CLOCK_REALTIME), start = clock_ns(CLOCK_MONOTONIC);
    int status = real(window, rects, count);
    note(wall, start);
    return status;
}
