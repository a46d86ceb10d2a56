// The work of the copy step and the program-group step, which installs nothing yet: each step
// reports success so that the wizard runs through to its closing page.
#include "wizard/SetMainForm.h"

bool TSetMainForm::CopyFiles() { return true; }

bool TSetMainForm::CreateShortcuts() { return true; }

void TSetMainForm::RegisterEntries() {}
