#pragma once
// On Linux Qt reads a combo box to a screen reader by its current item, whatever accessible name
// it was given ("A" instead of "IRQ for all ports"). Combo boxes that were given a name are read by
// that name here, with the current item as their value; the others stay as Qt reads them.

// Installs the accessibility factory; calling it again does nothing.
void installNamedComboBoxAccessible();
