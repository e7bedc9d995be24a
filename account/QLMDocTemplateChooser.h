// The choice of a document template among a folder's, as the account's
// letters and the group's documents ask for it.
#pragma once

#include "core/CPFilePath.h"

// One of the folder's templates (CPListDocTemplates) chosen by the user in a
// list titled "Sélectionnez un modèle..."; with takeSingle a folder of one
// template gives it without asking. False when cancelled, when the folder
// holds none or when no dialogs are installed.
bool QLMChooseDocTemplate(const CPFileSpec& folder, CPFileSpec& out, bool takeSingle);

// Whether the folder holds a template; when not, says "Aucun modèle de ce
// document n'a été trouvé." with the folder where to put one.
bool QLMHasDocTemplatesOrSay(const CPFileSpec& folder);

// A document made or found is opened with the desktop's application for its
// kind; when none opens it, says where the file is.
void QLMOpenDocumentOrSayWhere(const CPFileSpec& document);
// What is said when no application opened it: its name and its folder.
void QLMSayWhereDocumentIs(const CPFileSpec& document);
