// setup-card's configuration file reader: any text gives either a message naming a line or a
// request whose every value is one the write may use.

#include "FuzzEntries.h"

#include "CardCommand.h"
#include "HexText.h"

#include <algorithm>
#include <string_view>

namespace FuzzEntries {

int config(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    CardCli::WriteRequest request;
    const auto error = CardCli::applyConfig(text, "stack.conf", request);
    if (error) {
        if (error->message.rfind("stack.conf:", 0) != 0)
            fail("a configuration error does not name the file and line");
        return 0;
    }
    if (request.baseGiven && Card::readHex(request.baseText) != request.base)
        fail("the control base differs from its text");
    if (request.irq &&
        std::find(Card::kIrqItems.begin(), Card::kIrqItems.end(), *request.irq) == Card::kIrqItems.end())
        fail("an IRQ outside the list was taken");
    for (const auto& port : request.ports)
        if (port && (*port < 0 || *port > 0xFFFF))
            fail("a port address beyond 16 bits was taken");
    // The same text read again gives the same request.
    CardCli::WriteRequest again;
    if (CardCli::applyConfig(text, "stack.conf", again) || again.base != request.base ||
        again.ports != request.ports || again.irq != request.irq || again.rs422 != request.rs422)
        fail("reading the same text twice differs");
    return 0;
}

} // namespace FuzzEntries
