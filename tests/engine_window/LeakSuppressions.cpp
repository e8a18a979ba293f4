// Leaks the sanitizer build must not report from tests that open a window: when Mesa's
// EGL driver initialises, the undefined-behaviour sanitizer's runtime keeps a small
// allocation for the life of the process (with fast unwinding its stack shows only that
// runtime), and the GL driver it loads leaves allocations whose code is unloaded by the
// time leaks are listed, so their frames are misnamed as the sanitizer's own library.
// Read by LeakSanitizer at start; unused in other builds.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() { return "leak:libEGL_mesa.so\nleak:libubsan.so\nleak:libasan.so\n"; }
