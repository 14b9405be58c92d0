#pragma once
// The running application as a whole: version, frame rate, quitting, focus.

#include <string>

namespace Platform {

class Application {
public:
    static const std::string& Version();
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();
    static void Quit(); // ends the frame loop after the current frame
    static bool IsQuitting();
    static bool IsHeadless();
};

} // namespace Platform
