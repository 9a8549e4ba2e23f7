// A shared library of the caller's: it uses oddrun inside and offers two
// functions of its own, and nothing of oddrun's. One calls say with a
// string literal, which instantiates say's header template for a char
// array in this library's own object. On ELF it is built with
// -fvisibility=hidden and marks its functions for export; on Windows its
// functions are marked __declspec(dllexport) with CALLER_DLLEXPORT, and
// without it the linker exports every global name of the DLL's, those
// instances included.
#include <oddrun/console/console.h>
#include <oddrun/util/util.h>

#if defined(_WIN32) && defined(CALLER_DLLEXPORT)
#define CALLER_EXPORT __declspec(dllexport)
#elif defined(_WIN32)
#define CALLER_EXPORT
#else
#define CALLER_EXPORT __attribute__((visibility("default")))
#endif

CALLER_EXPORT int caller_hidden_count(int n) {
  return jiecheng(n) + static_cast<int>(please().size());
}

CALLER_EXPORT void caller_hidden_say() { say("x", 0.0, false); }
