// The GL driver and the leak checker. Mesa's drivers leave a few allocations behind when
// a context goes, and unload their code at exit, before LeakSanitizer lists leaks: those
// allocations would then be reported at every exit under no library at all, where they
// can be neither told from ours nor suppressed. So once a context exists its driver stays
// loaded for the life of the process, and the sanitizer builds of every program that
// opens a window suppress leaks from the driver's own libraries, and only those.
#pragma once

namespace engine {

// Keeps every GL driver library now loaded (Mesa's DRI drivers, its EGL and GLX vendor
// libraries, and with them what they load) from being unloaded. Call with a context made.
void KeepGlDriverLoaded();

// The suppression list the sanitizer builds read at start (one "leak:<library>" a line).
const char* GlDriverLeakSuppressions();

}  // namespace engine
