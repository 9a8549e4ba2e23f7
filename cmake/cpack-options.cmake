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
      "as the workflows deb and deb-<architecture> make them.")
  endif()
  # The packages install into /usr; a build configured for another prefix
  # gives its program a run path to its own library folder, which a package
  # in /usr must not carry.
  if(NOT CPACK_ODDRUN_INSTALL_PREFIX STREQUAL CPACK_PACKAGING_INSTALL_PREFIX)
    message(FATAL_ERROR "The .deb packages install into ${CPACK_PACKAGING_INSTALL_PREFIX}, "
      "and this build was configured for ${CPACK_ODDRUN_INSTALL_PREFIX}: configure with "
      "-DCMAKE_INSTALL_PREFIX=${CPACK_PACKAGING_INSTALL_PREFIX}, as the presets deb and "
      "deb-<architecture> do.")
  endif()
  find_program(ODDRUN_DPKG_SHLIBDEPS dpkg-shlibdeps NO_CACHE
    NO_CMAKE_PATH NO_CMAKE_ENVIRONMENT_PATH NO_CMAKE_SYSTEM_PATH)
  if(NOT ODDRUN_DPKG_SHLIBDEPS)
    message(FATAL_ERROR "The .deb packages need dpkg-shlibdeps for their Depends, and it "
      "is not on PATH: install dpkg-dev (apt-get install dpkg-dev file).")
  endif()
  # The packages' architecture is the one whose multiarch folder holds the
  # library (GNUInstallDirs' default, lib/<CMAKE_LIBRARY_ARCHITECTURE>, the
  # compiler's target), as dpkg-architecture names it: the host's in a
  # native build, ODDRUN_DEBIAN_ARCH's in a cross one. The library packages
  # are Multi-Arch: same, and each architecture's copy of them installs
  # beside the others only from its own folder.
  set(arch)
  set(arch_triplet)
  set(wrong)
  if(NOT CPACK_ODDRUN_FULL_LIBDIR MATCHES "^${CPACK_PACKAGING_INSTALL_PREFIX}/lib/([^/]+)$")
    set(wrong "which is not a folder inside ${CPACK_PACKAGING_INSTALL_PREFIX}/lib/")
  else()
    set(triplet ${CMAKE_MATCH_1})
    execute_process(COMMAND dpkg-architecture -f -t ${triplet} -qDEB_HOST_ARCH
      OUTPUT_VARIABLE arch OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(arch)
      execute_process(COMMAND dpkg-architecture -f -a ${arch} -qDEB_HOST_MULTIARCH
        OUTPUT_VARIABLE arch_triplet OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    endif()
    if(NOT arch)
      set(wrong "and ${triplet} names no Debian architecture that dpkg-architecture knows")
    elseif(NOT arch_triplet STREQUAL triplet)
      string(CONCAT wrong "and ${triplet} is a GNU name of ${arch}, whose multiarch folder is "
        "${CPACK_PACKAGING_INSTALL_PREFIX}/lib/${arch_triplet}")
    endif()
  endif()
  if(wrong)
    message(FATAL_ERROR "The .deb packages hold the library in the multiarch folder of their "
      "architecture, ${CPACK_PACKAGING_INSTALL_PREFIX}/lib/<triplet>, and this build puts it in "
      "${CPACK_ODDRUN_FULL_LIBDIR}, ${wrong}: configure with the default "
      "CMAKE_INSTALL_LIBDIR and a compiler for a Debian architecture, as the presets deb and "
      "deb-<architecture> do.")
  endif()
  # dpkg-shlibdeps reads the Depends from that architecture's own shared
  # libraries and their packages' symbols files, as in Debian's cross
  # builds: the host's own, or another's installed beside them with
  # multiarch (never the amd64 host's 32-bit lib32 packages).
  set(ENV{DEB_HOST_ARCH} ${arch})
  set(missing)
  foreach(package libc6 libstdc++6)
    execute_process(COMMAND dpkg-query -W -f=\${db:Status-Status} ${package}:${arch}
      OUTPUT_VARIABLE status ERROR_QUIET)
    if(NOT status STREQUAL "installed")
      list(APPEND missing ${package}:${arch})
    endif()
  endforeach()
  if(missing)
    list(JOIN missing " " missing)
    message(FATAL_ERROR "The ${arch} packages' Depends are read from that architecture's "
      "own libraries, which are not installed here (${missing}): dpkg --add-architecture "
      "${arch}, apt-get update, apt-get install ${missing} (scripts/setup does this for each "
      "architecture a preset builds for).")
  endif()
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${arch})
  # Read by cpack-staged.cmake, which checks every program and library in
  # the packages against it: an ELF of that architecture's machine, as its
  # C library is.
  foreach(folder /usr/lib /lib)
    if(EXISTS ${folder}/${triplet}/libc.so.6)
      set(CPACK_ODDRUN_ARCH_LIBC ${folder}/${triplet}/libc.so.6)
      break()
    endif()
  endforeach()
endif()
