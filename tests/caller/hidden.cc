// A shared library of the caller's, built with -fvisibility=hidden: it uses
// oddrun inside and offers one function of its own, and nothing of oddrun's.
#include <oddrun/util/util.h>

__attribute__((visibility("default"))) int caller_hidden_count(int n) {
  return jiecheng(n) + static_cast<int>(please().size());
}
