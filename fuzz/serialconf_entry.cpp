// The serial configuration helper's request reader: whatever it accepts is the card's ports only,
// and the block it would write says exactly what the request said.

#include "FuzzEntries.h"

#include "SerialConfProtocol.h"

#include <algorithm>
#include <array>
#include <string_view>

namespace FuzzEntries {

int serialconf(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const SerialConfHelper::Request request = SerialConfHelper::parseRequest(text);
    // A refusal passes as long as it carries a reason.
    if (!request.ok) {
        if (request.why.empty())
            fail("a refusal without a reason");
        return 0;
    }
    // A removal is accepted only when the input is exactly the fixed removal request, byte for
    // byte.
    if (request.remove) {
        if (text != SerialConfHelper::kRemoveRequest)
            fail("a removal accepted from other words");
        return 0;
    }
    // Each accepted port is checked against the card's ranges. For example, address 0x2F8 passes,
    // while 0x2FC fails because it is not a multiple of 8.
    static constexpr std::array<int, 10> kIrqs = {3, 4, 5, 6, 7, 9, 10, 11, 12, 15};
    for (const Card::SerialPort& port : request.plan.ports) {
        if (port.tty < 0 || port.tty > SerialConfHelper::kLastTty)
            fail("a device outside ttyS0..ttyS63");
        if (port.address < 0x100 || port.address > 0x3F8 || port.address % 8 != 0)
            fail("an address outside the card's ports");
        if (std::find(kIrqs.begin(), kIrqs.end(), port.irq) == kIrqs.end())
            fail("an IRQ outside the card's list");
        if (port.baudBase != 115200 && port.baudBase != 921600)
            fail("a baud base the clock cannot give");
    }
    // Round trip: the block written from the parsed plan must give back the request text exactly,
    // so nothing is dropped or added.
    if (SerialConfHelper::applyRequest(request.plan) != text)
        fail("the block differs from the request");
    return 0;
}

} // namespace FuzzEntries
