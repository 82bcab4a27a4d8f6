// Start-up (service checks, main window, palette, controls, accelerated screen)
// and the end sequence that frees what start-up made.
#pragma once

#include "app/loop_state.h"

enum class StartupResult { Running, NoDisplay, ServicesMissing, NoMainWindow, NoScreen };

inline constexpr const char* ServicesMissingMessage = "Can't open the sprite system";
inline constexpr const char* NoScreenMessage = "Can't open windowed screen!";

StartupResult startUp(LoopState& state);
void endRun();

// 0 after a normal run; a failed start must not report success; 128 + the signal's number
// when SIGINT, SIGTERM or SIGHUP ended the run.
int exitCodeOf(StartupResult result);
