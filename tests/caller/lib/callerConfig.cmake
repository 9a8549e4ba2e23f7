# The caller's installed library, caller::callerlib, which links oddrun.
include(CMakeFindDependencyMacro)
find_dependency(oddrun 1.0)
include("${CMAKE_CURRENT_LIST_DIR}/callerTargets.cmake")
