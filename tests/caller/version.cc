// The version of the oddrun headers this program was compiled with, from
// their version macros, tested the way a caller tests them.
#include <oddrun/util/util.h>

#include <cstdio>

#if !defined(ODDRUN_VERSION_MAJOR) || ODDRUN_VERSION_MAJOR < 1
#error "the oddrun headers define no major version"
#endif
#if ODDRUN_VERSION != ODDRUN_VERSION_MAJOR * 10000 + \
                          ODDRUN_VERSION_MINOR * 100 + ODDRUN_VERSION_PATCH
#error "ODDRUN_VERSION is not the three version macros in one number"
#endif

int main() {
  std::printf("oddrun %d.%d.%d\n", ODDRUN_VERSION_MAJOR, ODDRUN_VERSION_MINOR,
              ODDRUN_VERSION_PATCH);
}
