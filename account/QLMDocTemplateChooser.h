// The choice of a document template among a folder's, as the account's
// letters and the group's documents ask for it.
#pragma once

#include "core/CPFilePath.h"

#include <span>
#include <string_view>

// One of the folder's templates (CPListDocTemplates) chosen by the user in a
// list titled "Sélectionnez un modèle..."; with takeSingle a folder of one
// template gives it without asking. False when cancelled, when the folder
// holds none or when no dialogs are installed.
// preferred, when given, names the row the list opens on: a template's whole
// name, or its name without the extension.
bool QLMChooseDocTemplate(const CPFileSpec& folder, CPFileSpec& out, bool takeSingle,
                          std::string_view preferred = {});

// Whether the folder holds a template; when not, says "Aucun modèle de ce
// document n'a été trouvé." with the folder where to put one.
bool QLMHasDocTemplatesOrSay(const CPFileSpec& folder);

// A document made or found is opened with the desktop's application for its
// kind; when none opens it (as the desktop answers, maybe later), says where the file is.
void QLMOpenDocumentOrSayWhere(const CPFileSpec& document);
// What is said when no application opened it: its name and its folder.
void QLMSayWhereDocumentIs(const CPFileSpec& document);
// A folder handed to the desktop's file manager; when none shows it, says
// where it is.
void QLMOpenFolderOrSayWhere(const CPFileSpec& folder);
// What is said when a document of a selection was not opened or printed: "Au moins un document n'a pu etre ouvert
// ou imprimé !".
void QLMSayDocumentsNotShown();
// The documents of a selection, each opened as above; when any is not, that once, after the last answer.
void QLMOpenDocumentsOrSay(std::span<const CPFileSpec> documents);
// The folder holding each item shown by the desktop's file manager; when one is not, says once where the first such
// folder is.
void QLMRevealOrSayWhere(std::span<const CPFileSpec> items);
