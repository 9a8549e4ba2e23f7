# Read by cpack before it packs. CPack stamps every archive member with
# SOURCE_DATE_EPOCH when that is set; a value from the caller wins over the
# one taken when the build was configured.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ODDRUN_SOURCE_DATE_EPOCH}")
endif()
# Each .deb's synopsis is the first line of its component's description;
# CPackDeb would put the project's summary in front of it and push the
# synopsis down into the long description.
if(CPACK_GENERATOR STREQUAL "DEB")
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
# The .zip is the one-file Windows release: the program linked with the
# static library and the C++ runtime, which needs no DLL beside it.
if(CPACK_GENERATOR STREQUAL "ZIP" AND CPACK_ODDRUN_SHARED)
  message(FATAL_ERROR "The .zip comes from a static build (BUILD_SHARED_LIBS=OFF), "
    "as cmake --workflow --preset zip makes it: a shared build's oddrun.exe needs "
    "oddrun.dll and the C++ runtime's DLLs, which the .zip does not hold.")
endif()
# A .deb's Depends come from dpkg-shlibdeps (package dpkg-dev), which runs
# dpkg's other tools from PATH. Without it CPackDeb would make the
# program's package with no Depends at all, so the packages are not made.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_ODDRUN_SHARED)
    message(FATAL_ERROR "The .deb packages come from a shared build (BUILD_SHARED_LIBS=ON), "
      "as cmake --workflow --preset deb makes them.")
  endif()
  # The packages install into /usr; a build configured for another prefix
  # gives its program a run path to its own library folder, which a package
  # in /usr must not carry.
  if(NOT CPACK_ODDRUN_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "The .deb packages install into ${CPACK_PACKAGING_INSTALL_PREFIX}, "
      "and this build was configured for ${CPACK_ODDRUN_INSTALL_PREFIX}: configure with "
      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}, as cmake --workflow "
      "--preset deb does.")
  endif()
  find_program(ODDRUN_DPKG_SHLIBDEPS dpkg-shlibdeps NO_CACHE
    NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
  if(NOT ODDRUN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The .deb packages need dpkg-shlibdeps for their Depends, and it "
      "is not on PATH: install dpkg-dev (apt-get install dpkg-dev file).")
  endif()
endif()
