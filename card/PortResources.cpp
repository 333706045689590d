/*
 * Turns the port edits' texts and choices into what the card is given: address texts for display,
 * key steps, the checks in port-then-IRQ order, and the ten register values. registerValues feeds
 * writePlan, which pairs each register's index byte at control base + 1 with its data byte at
 * control base + 2.
 */
#include "PortResources.h"

#include "HexText.h"

#include <algorithm>

namespace Card {

std::string portBaseText(int position)
{
    // The position is clamped before it is formatted, so 5000 shows as "3F8" and 0 shows as "100".
    std::string text = writeHex(static_cast<std::uint32_t>(std::clamp(position, kLowestPortBase, kHighestPortBase)));
    return std::string(text.size() < 3 ? 3 - text.size() : 0, '0') + text;
}

int portBaseStep(PortKey key)
{
    // Page keys move an address by eight base slots (64), arrow keys by one slot (8).
    switch (key) {
    case PortKey::PageUp:
        return 64;
    case PortKey::PageDown:
        return -64;
    case PortKey::Up:
        return 8;
    case PortKey::Down:
        return -8;
    case PortKey::Other:
        break;
    }
    return 0;
}

bool isPortSetting(std::string_view text)
{
    const std::optional<std::uint32_t> value = readHex(text);
    // Masking with ~0x3F8 refuses low three bits and anything above 0x3FF: 0x2F8 passes, while
    // 0x2F9 and 0x400 fail.
    return value && (*value & ~kPortBaseMask) == 0;
}

std::string portDescription(int port)
{
    return std::string("base address for port ") + portLetter(port);
}

std::string invalidSettingText(std::string_view description)
{
    return "Error: " + std::string(description) + " is invalid.";
}

std::optional<ResourceProblem> firstProblem(const std::array<std::string, kPortCount>& portTexts, bool irqChosen)
{
    // Returns at the first port whose text fails, so the IRQ is checked only once all eight ports
    // pass.
    for (int port = 0; port < kPortCount; ++port) {
        if (!isPortSetting(portTexts[static_cast<std::size_t>(port)]))
            return ResourceProblem{port, portDescription(port)};
    }
    if (!irqChosen)
        return ResourceProblem{-1, std::string(kIrqDescription)};
    return std::nullopt;
}

std::uint8_t lockRtsMask(const std::array<bool, kPortCount>& rs422)
{
    std::uint8_t mask = 0;
    // Port i is bit i: RS-422 on ports A and C gives 0x05.
    for (int port = 0; port < kPortCount; ++port)
        if (rs422[static_cast<std::size_t>(port)])
            mask |= static_cast<std::uint8_t>(1u << port);
    return mask;
}

std::array<Register, 10> registerValues(const std::array<int, kPortCount>& portBases, std::string_view irqItem,
                                        const std::array<bool, kPortCount>& rs422)
{
    std::array<Register, 10> registers{};
    // Registers 1 to 8 hold each base divided by 8, which fits a byte for addresses up to 0x3F8
    // (0x7F).
    for (int port = 0; port < kPortCount; ++port)
        registers[static_cast<std::size_t>(port)] = {static_cast<std::uint8_t>(port + 1),
                                                     static_cast<std::uint8_t>(portBases[static_cast<std::size_t>(port)] / 8)};
    // The IRQ item is read as hex, so "A" gives 10 and "F" gives 15; text that is not hex is
    // written as 0.
    registers[8] = {kIrqRegister, static_cast<std::uint8_t>(readHex(irqItem).value_or(0))};
    registers[9] = {kLockRtsRegister, lockRtsMask(rs422)};
    return registers;
}

std::vector<PortWrite> writePlan(std::uint16_t controlBase, const std::vector<Register>& registers)
{
    std::vector<PortWrite> plan;
    plan.reserve(registers.size() * 2);
    // Index first, then data, in the registers' order; ten registers give twenty writes.
    for (const Register& reg : registers) {
        plan.push_back({static_cast<std::uint16_t>(controlBase + 1), reg.index});
        plan.push_back({static_cast<std::uint16_t>(controlBase + 2), reg.value});
    }
    return plan;
}

} // namespace Card
