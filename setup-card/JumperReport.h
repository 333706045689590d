#pragma once
// The jumpers for a set of choices, as setup-card prints them: each jumper by its name on the card,
// fitted or open, and a small drawing of each jumper block in the popups' orientation; or the
// same as JSON for scripts.

#include "CardCommand.h"

#include <string>

namespace CardCli {

std::string jumperText(const JumpersRequest& request);
std::string jumperJson(const JumpersRequest& request);

} // namespace CardCli
