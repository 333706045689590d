#pragma once
// What the program says around a write of the port resources, word for word the same in the
// window's boxes and on setup-card's terminal.

#include <string_view>

namespace Card {

inline constexpr std::string_view kAccessWarningCaption = "Access Warning";
inline constexpr std::string_view kAccessWarningText =
    "The setup program will now try to access the card. Only continue if the base address has "
    "been set correctly(Settings | Base Address) and the card is installed.";

inline constexpr std::string_view kConfirmationCaption = "Confirmation";
inline constexpr std::string_view kConfirmationText =
    "The setup program will now write the port resources. If they conflict with another device "
    "in your system, neither may function once the DF jumper is removed. Are you sure you want "
    "to use these resources?";

// After the last byte (under the Confirmation caption in the window).
inline constexpr std::string_view kWrittenText =
    "The resources have been written to the card. You will now need to shut down the stack, "
    "remove the DF jumper, and start back up. Your card will then be ready for use!";

inline constexpr std::string_view kNotWrittenCaption = "Card Not Written";
// Followed by why, and a full stop.
inline constexpr std::string_view kNotWrittenLead = "The port resources were not written to the card: ";

// The check of the control base address's text: the text in double quotation marks, then this.
inline constexpr std::string_view kNotHexSuffix = "\" is not a valid hexadecimal value.";

} // namespace Card
