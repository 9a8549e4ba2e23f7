# Read by cpack before it packs. CPack stamps every archive member with
# SOURCE_DATE_EPOCH when that is set; a value from the caller wins over the
# one taken when the build was configured.
if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})
  set(ENV{SOURCE_DATE_EPOCH} "${CPACK_ODDRUN_SOURCE_DATE_EPOCH}")
endif()
