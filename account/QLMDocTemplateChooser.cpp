/*
 * Lets the user pick a template from a folder, and hands documents or folders to the desktop with
 * an alert for what was not shown. The desktop's answers arrive through callbacks that may run
 * after the calling function has returned, so the lambdas hold their file specs by value. A single
 * item is reported by its name and place. For a selection, one CPDesktopAnswers object gathers the
 * answers and a single report follows.
 */
#include "account/QLMDocTemplateChooser.h"

#include "account/QLMCompteServices.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPListDocTemplates.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

bool QLMChooseDocTemplate(const CPFileSpec& folder, CPFileSpec& out, bool takeSingle, std::string_view preferred)
{
    const auto found = CPListDocTemplates(folder);
    if (found.empty())
        return false;
    if (takeSingle && found.size() == 1) {
        out = found[0].second;
        return true;
    }
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs)
        return false;
    // Filled in the order of found, so a row chosen in the list leads back to its file by
    // subtracting 1.
    std::vector<CPPString> names;
    for (const auto& f : found) {
        Str255 text;
        names.emplace_back(CPUTF8StringToPString(f.first, text));
    }
    Str255 title;
    // Rows are counted from 1, so 0 stands for no match with preferred.
    int16_t chosen = 0;
    for (size_t i = 0; i < found.size() && !preferred.empty(); ++i) {
        const std::string_view name = found[i].first;
        // A file "Lettre.txt" matches both "Lettre.txt" and "Lettre". For a name without a dot,
        // rfind gives npos and substr then returns the whole name.
        if (name == preferred || name.substr(0, name.rfind('.')) == preferred) {
            chosen = int16_t(i + 1);
            break;
        }
    }
    // The row is checked at both ends before it indexes found. out is left untouched on every path
    // that returns false.
    if (!dialogs->ChooseItem(CPGetIndString(353, 59, title), names, chosen) || chosen < 1 ||
        size_t(chosen) > found.size())
        return false;
    out = found[size_t(chosen - 1)].second;
    return true;
}

bool QLMHasDocTemplatesOrSay(const CPFileSpec& folder)
{
    if (!CPFileSpecIsEmpty(folder) && !CPListDocTemplates(folder).empty())
        return true;
    std::string text = "Aucun modèle de ce document n'a été trouvé.";
    // The folder is named only if it exists, so the advice does not point to a missing place.
    if (!CPFileSpecIsEmpty(folder) && CPFolderExists(folder))
        text += " Placez-en un dans le dossier « " + CPFileSpecToUTF8Path(folder) + " ».";
    Str255 message;
    CPShowAlert(CPUTF8StringToPString(text, message));
    return false;
}

void QLMOpenDocumentOrSayWhere(const CPFileSpec& document)
{
    CPOpenDocumentFile(document, [document](bool shown) {
        if (!shown)
            QLMSayWhereDocumentIs(document);
    });
}

namespace {
// An item no application took, said by its name and its folder's place (the folder last: an alert's text holds 255
// characters).
void SayItsPlace(std::string_view before, const CPFileSpec& item, std::string_view middle)
{
    CPFileSpec folder;
    const std::string where = CPGetParentFolder(item, folder) ? CPFileSpecToUTF8Path(folder) : std::string();
    const std::string text =
        std::string(before) + CPGetUTF8FileName(item, true) + std::string(middle) + where + " ».";
    Str255 message;
    CPShowAlert(CPUTF8StringToPString(text, message));
}

void SayWhereFolderIs(const CPFileSpec& folder)
{
    SayItsPlace("Aucune application n'a montré le dossier « ", folder, " ». Il se trouve dans le dossier « ");
}
} // namespace

void QLMOpenFolderOrSayWhere(const CPFileSpec& folder)
{
    CPOpenFolder(folder, [folder](bool shown) {
        if (!shown)
            SayWhereFolderIs(folder);
    });
}

void QLMSayDocumentsNotShown() { CPShowAlertFromList(606, 20); }

void QLMOpenDocumentsOrSay(std::span<const CPFileSpec> documents)
{
    CPDesktopAnswers answers(QLMSayDocumentsNotShown);
    for (const CPFileSpec& document : documents)
        CPOpenDocumentFile(document, answers.Await());
}

void QLMRevealOrSayWhere(std::span<const CPFileSpec> items)
{
    // The first item in the order given that was not shown, whenever the answers come.
    auto unshown = std::make_shared<std::optional<std::pair<size_t, CPFileSpec>>>();
    // Both lambdas hold the shared pointer, which keeps the slot alive until the answers have been
    // dealt with.
    CPDesktopAnswers answers([unshown] {
        CPFileSpec folder;
        if (*unshown && CPGetParentFolder((*unshown)->second, folder))
            SayWhereFolderIs(folder);
    });
    for (size_t i = 0; i < items.size(); ++i)
        CPRevealInFinder(items[i], answers.Await([unshown, i, item = items[i]](bool shown) {
            // Answers may come in any order. If item 3 fails first and item 1 after it, 1 replaces
            // 3; a later failure of item 5 changes nothing.
            if (!shown && (!*unshown || (*unshown)->first > i))
                *unshown = std::make_pair(i, item);
        }));
}

void QLMSayWhereDocumentIs(const CPFileSpec& document)
{
    SayItsPlace("Aucune application n'a ouvert le document « ", document, " ». Il est enregistré dans le dossier « ");
}
