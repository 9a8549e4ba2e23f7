// A shared library of the caller's: it uses oddrun inside and offers one
// function of its own, and nothing of oddrun's. On ELF it is built with
// -fvisibility=hidden and marks its function for export; on Windows its
// function is marked __declspec(dllexport) with CALLER_DLLEXPORT, and
// without it the linker exports every global name of the DLL's.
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
