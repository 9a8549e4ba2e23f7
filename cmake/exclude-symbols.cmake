# Run on the static library as it is archived, for mingw-w64's GNU ld: each
# member gets a .drectve section with the directive -exclude-symbols: for
# every name of oddrun's the archive defines (the API's, which NAMES lists,
# and those in namespace oddrun, as the Itanium C++ ABI spells them), so
# that a DLL of a caller's that links the archive and leaves exports to the
# linker (no __declspec(dllexport) of its own, hence every global name
# offered) offers none of oddrun's, as an ELF shared library built with
# -fvisibility=hidden does not. The standard library's names that the
# archive's objects define too (inline functions, type information) are
# left alone: a caller's DLL that defines them keeps its own exports.
# Neither g++ 12 nor clang 14 writes such a directive of its own (clang an
# empty .drectve section), and ld (2.40 and later) honours it in an object.
# The archive is changed, not the objects it is made of, which the build
# keeps as built.
#   cmake -DNM=... -DOBJCOPY=... -DOBJDUMP=... -DARCHIVE=liboddrun.a
#         -DNAMES=doc/liboddrun.names -DDIRECTIVE=file -P exclude-symbols.cmake
# The members' own directives, as objdump dumps them: per member, its
# bytes in hex, each line's four groups of eight digits after the offset.
# A directive that exports (-export:, from a __declspec(dllexport)) stops
# the step; an empty .drectve section, which clang writes in every object,
# is replaced by the directive; other directives would be lost, and stop it
# too.
# (GNU objdump refuses -j for a section that no member has.)
execute_process(COMMAND "${OBJDUMP}" -h "${ARCHIVE}" OUTPUT_VARIABLE sections
  COMMAND_ERROR_IS_FATAL ANY)
set(dump)
if(sections MATCHES " \\.drectve ")
  execute_process(COMMAND "${OBJDUMP}" -s -j .drectve "${ARCHIVE}" OUTPUT_VARIABLE dump
    COMMAND_ERROR_IS_FATAL ANY)
endif()
string(REPLACE "\n" ";" lines "${dump}")
set(member)
set(own)
foreach(line IN LISTS lines)
  if(line MATCHES "^(.+):[ \t]+file format ")
    set(member "${CMAKE_MATCH_1}")
  elseif(line MATCHES "^ [0-9a-f]+ ")
    string(LENGTH "${CMAKE_MATCH_0}" start)
    string(SUBSTRING "${line}" ${start} 35 hex)
    string(REPLACE " " "" hex "${hex}")
    string(APPEND own_${member} "${hex}")
    list(APPEND own ${member})
  endif()
endforeach()
list(REMOVE_DUPLICATES own)
foreach(member IN LISTS own)
  # "export:" in either case, after "-" or "/", at a byte boundary.
  string(TOLOWER "${own_${member}}" hex)
  if(hex MATCHES "^(..)*(2d|2f)(65|45)(78|58)(70|50)(6f|4f)(72|52)(74|54)3a")
    message(FATAL_ERROR "${member} in ${ARCHIVE} has a linker directive that exports (a "
      "__declspec(dllexport) in a static build?): a static archive exports nothing.")
  endif()
  if(NOT hex MATCHES "^(00|20)*$")
    message(FATAL_ERROR "${member} in ${ARCHIVE} has linker directives of its own, which "
      "this step would lose (hex ${hex}).")
  endif()
endforeach()
execute_process(COMMAND "${NM}" --defined-only --extern-only --format=posix "${ARCHIVE}"
  OUTPUT_VARIABLE listing COMMAND_ERROR_IS_FATAL ANY)
# nm's POSIX format: "name type value size", a line each, and a line
# "archive[member]:" before each member's; names that begin with "." are
# the compiler's (.refptr.*), which ld never exports.
# oddrun's names begin _Z<length><name> for a function of the API, and
# _ZN6oddrun for one in namespace oddrun.
file(STRINGS "${NAMES}" api REGEX "^[^#]")
set(ours "_ZN6oddrun")
foreach(function IN LISTS api)
  string(STRIP "${function}" function)
  string(LENGTH "${function}" length)
  list(APPEND ours "_Z${length}${function}")
endforeach()
list(JOIN ours "|" ours)
string(REPLACE "\n" ";" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  if(line MATCHES "^((${ours})[^ ]*) [A-Za-z] ")
    list(APPEND names "${CMAKE_MATCH_1}")
  endif()
endforeach()
# nm sorts each member's names by the locale's collation; the directive
# lists them in byte order, the same in every locale.
list(REMOVE_DUPLICATES names)
list(SORT names)
if(NOT names)
  message(FATAL_ERROR "${ARCHIVE} defines no name of oddrun's")
endif()
list(JOIN names "," names)
file(WRITE "${DIRECTIVE}" " -exclude-symbols:${names}")
# Two runs: GNU objcopy given both would remove the added section too.
execute_process(COMMAND "${OBJCOPY}" --enable-deterministic-archives
  --remove-section .drectve "${ARCHIVE}" COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${OBJCOPY}" --enable-deterministic-archives
  --add-section ".drectve=${DIRECTIVE}" "${ARCHIVE}" COMMAND_ERROR_IS_FATAL ANY)
