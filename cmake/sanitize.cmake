# ODDRUN_SANITIZE: every target with AddressSanitizer and UndefinedBehavior-
# Sanitizer, float-cast and integer checks included, stopping at the first
# report. ODDRUN_FUZZ: coverage for libFuzzer (clang only). Both options are
# declared at the top of CMakeLists.txt.
if(ODDRUN_SANITIZE)
  set(sanitizers address,undefined,float-cast-overflow,integer)
  add_compile_options(-fsanitize=${sanitizers} -fno-sanitize-recover=all
    -fno-omit-frame-pointer
    -fsanitize-ignorelist=${CMAKE_CURRENT_LIST_DIR}/sanitize-ignorelist.txt)
  add_link_options(-fsanitize=${sanitizers})
endif()
if(ODDRUN_FUZZ)
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
