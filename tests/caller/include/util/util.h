// The caller's own utilities, of the same name as oddrun's header.
#pragma once

namespace caller {
inline int twice(int n) { return 2 * n; }
}  // namespace caller
