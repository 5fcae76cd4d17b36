#pragma once
// The commands the command line starts.
#include "app/CommandLine.h"

namespace app {

// The exit code of a run that counted `failures` (uncaught exceptions, failing script lines): 1 when there were
// any, or when the run logged an error since engine::Log::ResetErrorCount (a scene that failed to load, a save or
// preference write that failed, ...), else 0.
int RunExitCode(int failures);
int RunCommand(const CommandLine& cl);

int RunHeadless(const CommandLine& cl);
int RunWindow(const CommandLine& cl);
int RunAutoplay(const CommandLine& cl);

}  // namespace app
