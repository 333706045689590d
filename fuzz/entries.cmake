# The fuzz targets' bodies, one library shared by the fuzzers and the corpus replay.
include_guard(GLOBAL)
qt_add_library(fuzz_entries STATIC
  ${CMAKE_CURRENT_LIST_DIR}/FuzzEntries.h
  ${CMAKE_CURRENT_LIST_DIR}/FuzzSetup.cpp
  ${CMAKE_CURRENT_LIST_DIR}/hex_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/rtf_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/jpeg_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/config_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/serialconf_entry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/portio_entry.cpp)
target_include_directories(fuzz_entries PUBLIC ${CMAKE_CURRENT_LIST_DIR})
target_link_libraries(fuzz_entries PUBLIC setupapp setupcard portio_protocol serialconf_protocol)
