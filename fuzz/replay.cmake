# Replays every committed fuzz corpus through the fuzzers' entries, in the ordinary build.
include(${CMAKE_CURRENT_LIST_DIR}/entries.cmake)
qt_add_executable(fuzz_replay ${PROJECT_SOURCE_DIR}/tests/fuzz_replay.cpp)
target_link_libraries(fuzz_replay PRIVATE fuzz_entries)
foreach(name hex rtf jpeg portio config serialconf)
  add_test(NAME fuzz_replay_${name}
           COMMAND fuzz_replay ${name} ${PROJECT_SOURCE_DIR}/tests/fuzz-corpus/${name})
  set_tests_properties(fuzz_replay_${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SETUP_PORTIO=simulate;QT_QPA_FONTDIR=/usr/share/fonts/truetype;ASAN_OPTIONS=detect_leaks=1;LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp"
    TIMEOUT 300)
endforeach()
