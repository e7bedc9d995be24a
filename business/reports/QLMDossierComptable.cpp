/*
 * Builds the page objects of the accounting file once, in print order, then works out at each
 * count or drawing which of them the infos record asks for. Both constructors fill the infos and
 * end in Build. CountPages and GetChosenPage refresh the flags through ChoosePages before reading
 * them, so counting and drawing agree on the numbers and a page can be drawn without the ones
 * before it. The cover has no page object: it is number 1, drawn straight from the group's address
 * and the infos.
 */
#include "business/reports/QLMDossierComptable.h"

#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"

#include <string>
#include <string_view>

namespace {

// first, then a blank only when both are there, then second.
std::string DossierJoined(std::string_view first, std::string_view second)
{
    std::string line(first);
    if (!first.empty() && !second.empty())
        line += ' ';
    return line.append(second);
}

// label and value, or nothing without a value.
std::string DossierLabelled(std::string_view label, std::string_view value)
{
    return value.empty() ? std::string() : std::string(label).append(value);
}

} // namespace

QLMDossierComptable::QLMDossierComptable(QLMUserPreferences& group, const CPPrintFormat* format)
    : CPPrintHandler(this, format), fGroup(group), fFont(QLMPagesDossierComptableDoc::ArialFont())
{
    // The infos are read before Build, which hands them to the pages.
    group.GetDossierComptableInfos(fInfos);
    Build();
}

QLMDossierComptable::QLMDossierComptable(QLMUserPreferences& group, const QLMDossierComptableInfos& infos,
                                         const CPPrintFormat* format)
    : CPPrintHandler(this, format), fGroup(group), fInfos(infos), fFont(QLMPagesDossierComptableDoc::ArialFont())
{
    Build();
}

void QLMDossierComptable::Build()
{
    // ChoosePages relies on this order: index 0 is the letter, 1 the list of documents, and from 2
    // on there are form pages alone. A page of another type added after these would break its
    // cast.
    fPages.push_back(std::make_unique<QLMLettreComptableDoc>(fGroup, fInfos));
    fPages.push_back(std::make_unique<QLMPiecesComptablesDoc>(fGroup, fInfos));
    for (const QLMDossierFormRow& form : QLMDossierFormRows())
        fPages.push_back(std::make_unique<QLMFormulaireComptableDoc>(fGroup, fInfos, form));
    fFlags.fill(0);
}

void QLMDossierComptable::ChoosePages()
{
    const uint8_t options = QLMDossierOptions(fInfos);
    fFlags.fill(0);
    fFlags[0] = fInfos.Get(QLMDossierComptableInfos::optionLetter) ? 1 : 0;
    fFlags[1] = (options & kDossierPieces) ? 1 : 0;
    // Stops at the shorter of the two, the pages or the 12 flags; a page beyond the flags would be
    // neither counted nor drawn.
    for (size_t n = 2; n < fPages.size() && n < kPages; ++n) {
        const uint8_t wanted = static_cast<const QLMFormulaireComptableDoc&>(*fPages[n]).GetForm().options;
        // A form needs all the option bits it asks for: with options 2, a form wanting 6 gives 2 &
        // 6 = 2 and stays out, while options 7 give 6 and let it in. A form wanting 0 is in
        // whatever the options.
        fFlags[n] = (options & wanted) == wanted ? 1 : 0;
    }
}

int16_t QLMDossierComptable::CountPages()
{
    ChoosePages();
    int16_t count = 1;
    for (int16_t flag : fFlags)
        count = int16_t(count + (flag ? 1 : 0));
    return count;
}

QLMPagesDossierComptableDoc* QLMDossierComptable::GetChosenPage(int16_t number)
{
    ChoosePages();
    // The cover counts as 1 and the count rises at flagged pages alone. With flags 1, 0, 1, number
    // 2 gives index 0 and number 3 gives index 2; number 1 finds nothing, as the first comparison
    // is made with 2.
    int16_t seen = 1;
    for (size_t n = 0; n < fPages.size() && n < kPages; ++n)
        if (fFlags[n] && ++seen == number)
            return fPages[n].get();
    return nullptr;
}

void QLMDossierComptable::GetPageCount(const Rect&, int16_t& across, int16_t& down, bool& acrossFirst)
{
    across = CountPages();
    down = 1;
    acrossFirst = true;
}

void QLMDossierComptable::DrawPage(CPPrintDoc* doc, CPPrintPage* page, CPGraphicEnv* env, const Rect& pageRect)
{
    const int16_t number = page ? page->number : 1;
    if (!env)
        return;
    if (number == 1) {
        DrawCoverPage(*env, pageRect);
        return;
    }
    if (QLMPagesDossierComptableDoc* chosen = GetChosenPage(number))
        chosen->DrawPage(doc, page, env, pageRect);
}

void QLMDossierComptable::DrawCoverPage(CPGraphicEnv& env, const Rect& r) const
{
    env.SetStandardColors();
    const int16_t middle = int16_t((r.top + r.bottom) / 2);
    Str255 text;
    QLMGetReportCompanyName(fGroup, text);
    env.SetFont(fFont, 30, kDossierBold, 0);
    env.DrawStringCentered(r.left, r.right, int16_t(middle - 40), text);
    env.SetFont(fFont, 20, kDossierBold, 0);
    env.DrawStringCentered(r.left, r.right, middle, GetAppListString(kQLMDossierFrameList, 2, text));
    env.SetFont(fFont, 16, 0, 0);
    QLMPagesDossierComptableDoc::GetYearText(fInfos, text);
    env.DrawStringCentered(r.left, r.right, int16_t(middle + 35), text);

    // The group's identity at the bottom left, from the lowest line up, each only when it has a text.
    QLMUserAddress a;
    fGroup.GetUserAddress(a);
    using A = QLMUserAddress;
    // The loop below sets the last entry, the company, in bold, so a new line must go in before
    // it.
    const std::string lines[] = {
        DossierLabelled("Email : ", a.TextView(A::email)),
        DossierLabelled("Fax : ", a.TextView(A::fax)),
        DossierLabelled("Tel : ", a.TextView(A::phone)),
        DossierJoined(a.TextView(A::cp), a.TextView(A::town)),
        std::string(a.TextView(A::address2)),
        std::string(a.TextView(A::address1)),
        DossierJoined(a.TextView(A::firstName), a.TextView(A::lastName)),
        std::string(a.TextView(A::company)),
    };
    int16_t v = int16_t(r.bottom - 5);
    for (size_t n = 0; n < std::size(lines); ++n) {
        // An empty line takes no height: without a fax, the phone stands 12 above the email, not
        // 24.
        if (lines[n].empty())
            continue;
        env.SetFont(fFont, 10, n + 1 == std::size(lines) ? kDossierBold : 0, 0);
        env.DrawStringAt(r.left, v, CPSetPString(text, lines[n]));
        v = int16_t(v - 12);
    }

    // The accountant at the bottom right: the firm in bold over its accountant.
    const std::string_view cabinet = fInfos.TextView(QLMDossierComptableInfos::cabinet);
    const std::string_view comptable = fInfos.TextView(QLMDossierComptableInfos::comptable);
    // Back to the bottom line; without an accountant's name the firm drops to it.
    v = int16_t(r.bottom - 5);
    if (!comptable.empty()) {
        env.SetFont(fFont, 10, 0, 0);
        env.DrawStringRight(r.right, v, CPSetPString(text, comptable));
        v = int16_t(v - 12);
    }
    if (!cabinet.empty()) {
        env.SetFont(fFont, 10, kDossierBold, 0);
        env.DrawStringRight(r.right, v, CPSetPString(text, cabinet));
    }
}
