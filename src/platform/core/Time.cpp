/*
 * Gives read access to the engine's shared clock record, sets the time scale and asks the frontend
 * for the date. The AsDouble forms keep the precision that a float loses in a long run.
 */
#include "platform/Time.h"

#include "platform/core/CoreState.h"
#include "platform/core/EngineCore.h"

namespace Platform {

using Core::Clocks;

float Time::time() { return float(Clocks().gameTime); }
double Time::timeAsDouble() { return Clocks().gameTime; }
float Time::deltaTime() { return float(Clocks().deltaTime); }
float Time::unscaledDeltaTime() { return float(Clocks().unscaledDeltaTime); }
float Time::realtimeSinceStartup() { return float(Clocks().realTime); }
double Time::realtimeAsDouble() { return Clocks().realTime; }
// Subtracts before narrowing, so a short span between two large times stays exact enough.
float Time::timeSinceLevelLoad() { return float(Clocks().gameTime - Clocks().levelLoadGameTime); }
float Time::timeScale() { return float(Clocks().timeScale); }
void Time::SetTimeScale(float scale) { Clocks().timeScale = scale < 0 ? 0 : scale; }
int64_t Time::frameCount() { return Clocks().frameCount; }

DateTime Time::Now() {
    // Without an engine there is no wall clock to ask.
    auto* engine = Core::EngineCore::Get();
    return engine ? engine->wallClock().Now() : DateTime::MinValue();
}

} // namespace Platform
