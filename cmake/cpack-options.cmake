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
