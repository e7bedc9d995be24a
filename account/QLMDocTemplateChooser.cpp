#include "account/QLMDocTemplateChooser.h"

#include "account/QLMCompteServices.h"
#include "core/CPListDocTemplates.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"

#include <vector>

bool QLMChooseDocTemplate(const CPFileSpec& folder, CPFileSpec& out, bool takeSingle)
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
    std::vector<CPPString> names;
    for (const auto& f : found) {
        Str255 text;
        names.emplace_back(CPUTF8StringToPString(f.first, text));
    }
    Str255 title;
    int16_t chosen = 0;
    if (!dialogs->ChooseItem(CPGetIndString(353, 59, title), names, chosen) || chosen < 1 ||
        size_t(chosen) > found.size())
        return false;
    out = found[size_t(chosen - 1)].second;
    return true;
}
