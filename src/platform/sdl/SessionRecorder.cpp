#include "platform/sdl/SessionRecorder.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/BuildSettings.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Time.h"

namespace Platform::Sdl {

namespace {
// The driver's frame: 1/60 s.
constexpr double kFramesPerSecond = 60;

// A number as scripts read it, with no more decimals than it needs: "360", "540.5", "0.0833".
std::string Trimmed(double value, int decimals) {
    char text[48];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    std::string s = text;
    if (s.find('.') != std::string::npos) {
        while (s.back() == '0')
            s.pop_back();
        if (s.back() == '.') s.pop_back();
    }
    return s == "-0" ? "0" : s;
}

// Reference units to the hundredth.
std::string Number(double value) {
    return Trimmed(value, 2);
}

// Seconds for `wait` that the driver rounds back to exactly this many frames.
std::string Seconds(int64_t frames) {
    return Trimmed(double(frames) / kFramesPerSecond, 4);
}

const char* TouchPhase(Core::InputEvent::Kind kind) {
    switch (kind) {
    case Core::InputEvent::Kind::PointerDown:
        return "down";
    case Core::InputEvent::Kind::PointerMove:
        return "move";
    default:
        return "up";
    }
}
} // namespace

bool SessionRecorder::Open(const std::string& path, std::string& error) {
    // Not truncated until it is known to be a regular file: a recording must never empty a
    // device or write through a symbolic link.
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        error = "cannot write the recording " + path + ": not a regular file";
        return false;
    }
    file_ = ::fdopen(fd, "w");
    if (!file_) {
        ::close(fd);
        error = "cannot write the recording " + path + ": " + std::strerror(errno);
        return false;
    }
    path_ = path;
    return true;
}

SessionRecorder::~SessionRecorder() {
    if (file_) std::fclose(file_);
}

void SessionRecorder::Line(const std::string& text) {
    if (!file_) return;
    if (std::fputs((text + "\n").c_str(), file_) < 0 || std::fflush(file_) != 0) {
        Log::Error("Could not write the recording " + path_ + "; recording stops");
        std::fclose(file_);
        file_ = nullptr;
    }
}

void SessionRecorder::Begin(uint64_t seed) {
    std::string replay = "# A session recorded in the window. Replay: findlet --headless";
    if (!BuildSettings::Market().empty()) replay += " --market " + BuildSettings::Market();
    Line(replay + " --seed " + std::to_string(seed) + " --script FILE");
    Vec2 canvas = Engine::CanvasSize();
    if (std::abs(canvas.x - 720) > 0.5f || std::abs(canvas.y - 1280) > 0.5f)
        Line("# The window's canvas was " + Number(canvas.x) + " x " + Number(canvas.y) +
             " units; a headless run lays out 720 x 1280 unless its settings give the same "
             "screen shape.");
    Line("clock " + Time::Now().ToString());
    Line("start");
    played_ = 1; // `start` runs the first frame
}

void SessionRecorder::WaitUntilNow() {
    // The frame in which the event took effect, in the replay's count: never before the frame
    // the replay reaches next.
    int64_t frame =
        std::max<int64_t>(played_ + 1, std::llround(Time::realtimeAsDouble() * kFramesPerSecond));
    if (frame - 1 > played_) Line("wait " + Seconds(frame - 1 - played_));
    played_ = frame - 1;
}

void SessionRecorder::Record(const Core::InputEvent& e) {
    if (ended_) return;
    WaitUntilNow();
    using Kind = Core::InputEvent::Kind;
    switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
        Line(std::string("touch ") + TouchPhase(e.kind) + " " + std::to_string(e.pointer) + " " +
             Number(e.position.x) + " " + Number(e.position.y));
        break;
    case Kind::Key:
        // A switch, so that a new key cannot be recorded as another.
        switch (e.key) {
        case Key::Back:
            Line("key back");
            break;
        }
        ++played_; // the driver runs the frame that reads the key
        break;
    case Kind::Focus:
        Line(e.focus ? "focus gained" : "focus lost");
        ++played_; // the driver runs the frame that tells of the focus
        break;
    case Kind::Wheel:
        Line("wheel " + Number(e.position.x) + " " + Number(e.position.y) + " " + Number(e.scroll));
        break;
    }
}

void SessionRecorder::End() {
    if (ended_) return;
    ended_ = true;
    int64_t frame = std::llround(Time::realtimeAsDouble() * kFramesPerSecond);
    if (frame > played_) Line("wait " + Seconds(frame - played_));
    Line("quit");
}

} // namespace Platform::Sdl
