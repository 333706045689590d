#pragma once
// Entry points shared by the libFuzzer targets and the corpus replay, so that a committed corpus
// exercises exactly the code the fuzzers run. Every entry returns 0 and aborts on a broken
// invariant, which both libFuzzer and CTest report as a failure.

#include <cstddef>
#include <cstdint>

namespace FuzzEntries {

// Once per process, before any entry: simulated ports and a headless QApplication. `quiet`
// drops Qt's non-fatal messages (they slow fuzzing down).
void initialize(bool quiet);
// Not quiet: the entries then also say what they refused (for the replay's log).
bool verbose();
// Deletes the application again (for a clean exit under LeakSanitizer); no entry may run after.
void shutdown();

int hex(const std::uint8_t* data, std::size_t size);
int rtf(const std::uint8_t* data, std::size_t size);
int jpeg(const std::uint8_t* data, std::size_t size);
// setup-card's configuration file reader; needs no initialize().
int config(const std::uint8_t* data, std::size_t size);
// The serial configuration helper's request reader; needs no initialize().
int serialconf(const std::uint8_t* data, std::size_t size);
// The port helper's request reader; needs no initialize().
int portio(const std::uint8_t* data, std::size_t size);

// Reports the broken invariant and aborts.
[[noreturn]] void fail(const char* what);

} // namespace FuzzEntries
