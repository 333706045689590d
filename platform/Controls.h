#pragma once
// The platform's standard controls, and their registration with a class registry.

#include "TButton.h"
#include "TCheckBox.h"
#include "TComboBox.h"
#include "TEdit.h"
#include "TForm.h"
#include "TLabel.h"
#include "TMainMenu.h"
#include "TMemo.h"
#include "TMenuItem.h"
#include "TStatusBar.h"
#include "TUpDown.h"

class ClassRegistry;

// Adds every class above under its own name.
void registerStandardControls(ClassRegistry& registry);
