#pragma once
// Makes the guided-setup components known to the layout reader by their class names.

void registerSetupCtrlsClasses();
