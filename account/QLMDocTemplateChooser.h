// The choice of a document template among a folder's, as the account's
// letters and the group's documents ask for it.
#pragma once

#include "core/CPFilePath.h"

// One of the folder's templates (CPListDocTemplates) chosen by the user in a
// list titled "Sélectionnez un modèle..."; with takeSingle a folder of one
// template gives it without asking. False when cancelled, when the folder
// holds none or when no dialogs are installed.
bool QLMChooseDocTemplate(const CPFileSpec& folder, CPFileSpec& out, bool takeSingle);
