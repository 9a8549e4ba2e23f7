// The caller's own console header, of the same name as oddrun's.
#pragma once

namespace caller {
inline const char* console_name() { return "the caller's console"; }
}  // namespace caller
