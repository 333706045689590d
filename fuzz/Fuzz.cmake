# SETUP_FUZZ: builds the whole project for libFuzzer (configure with CC=clang-14 CXX=clang++-14)
# and adds the fuzz targets. Included by the top-level CMakeLists.txt before the libraries.
option(SETUP_FUZZ "Build the libFuzzer targets (clang only)" OFF)
if(SETUP_FUZZ)
  if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
    message(FATAL_ERROR "SETUP_FUZZ needs clang (CC=clang-14 CXX=clang++-14)")
  endif()
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=undefined
                      -fno-omit-frame-pointer -gline-tables-only)
  add_link_options(-fsanitize=address,undefined)
  add_subdirectory(${CMAKE_CURRENT_LIST_DIR} ${CMAKE_BINARY_DIR}/fuzz)
endif()
