#pragma once
// Writes what the player does in the window as a scenario script (`clock`, `start`, then
// `touch`, `key` and `focus` with `wait` between), so that `--headless --script FILE` replays
// the session on the virtual clock.

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/core/InputEvent.h"

namespace Platform::Sdl {

class SessionRecorder {
public:
    // Opens (or empties) the file; false with the reason in error when it cannot be written,
    // or when the path names something other than a regular file.
    bool Open(const std::string& path, std::string& error);
    ~SessionRecorder();

    // The script's head: how to replay it, then `clock` at the wall clock's time and `start`.
    // Called once the first scene is up, before the first frame.
    void Begin(uint64_t seed);
    // One event as the engine's input step routes it (the engine's clocks stand at its frame).
    void Record(const Core::InputEvent& event);
    // The wait up to now and `quit`; a session that ends without it (a crash) keeps every line
    // written so far.
    void End();

private:
    // Each line is flushed as it is written: the session that matters most is the one that
    // ends in a crash.
    void Line(const std::string& text);
    // A `wait` so that the next command takes effect in the headless frame that matches the
    // window's time now; frames, counted like the driver's.
    void WaitUntilNow();

    std::FILE* file_ = nullptr;
    std::string path_;
    int64_t played_ = 0; // frames the replay has run at this point of the script
    bool ended_ = false;
};

} // namespace Platform::Sdl
