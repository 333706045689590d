// libFuzzer target; the body is shared with the corpus replay. The helper's reader needs no Qt,
// so there is no initialization.

#include "FuzzEntries.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    return FuzzEntries::portio(data, size);
}
