/*
 * Opens the assistants, details and choosers that the group's commands ask for. A command first
 * gets its record from ChooseRecord, when it needs one, and OpenRecordDetail then turns command
 * and record into a filter and hands it to a new detail. Filters for categories, allocations and
 * three of the outstanding amounts are built here, while the others come from a maker installed at
 * run time. The installed functions are kept in file-wide pointers shared by every
 * QLMAppUserCommands object, and each is null until its setter is called.
 */
#include "app/QLMAppUserCommands.h"

#include "analyses/QLMUserDetail.h"
#include "analyses/QLMUserDetailFilter.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "app/QLMContainer.h"
#include "app/QLMContainerFaces.h"
#include "app/QLMMainWindow.h"
#include "core/CPAlerts.h"
#include "core/CPUnicode.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMUserConvertDeviseAssistant.h"
#include "group/QLMUserDevisesUpdater.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPChooseItemDialog.h"

namespace {

constexpr uint8_t kUsePro = 12;
QLMUserDossierComptableOpener gDossierComptable = nullptr;
constexpr int16_t kUpdateDevisesDisplay = 1909;

void ShowMissing(const char* utf8)
{
    Str255 text;
    CPShowNote(CPUTF8StringToPString(utf8, text));
}

// The group keeps its chooser's place as a point; a point never set centres it.
int32_t PackedPosition(const CPPoint& point)
{
    // -1 tells the chooser that no place is kept, so the point (0, 0) cannot be stored as a real
    // position.
    if (point.v == 0 && point.h == 0)
        return -1;
    // h goes in the high 16 bits and v in the low ones: h 100 and v 50 give 100 * 65536 + 50 =
    // 6553650. Passing through uint16_t keeps a negative v from spreading its sign bits over h.
    return int32_t((uint32_t(uint16_t(point.h)) << 16) | uint16_t(point.v));
}

CPPoint UnpackedPosition(int32_t position)
{
    const auto packed = uint32_t(position);
    // The inverse of PackedPosition, with v first as CPPoint wants it: 6553650 gives v 50 and h
    // 100. The int16_t casts bring negative coordinates back.
    return CPPoint{int16_t(uint16_t(packed & 0xFFFF)), int16_t(uint16_t(packed >> 16))};
}

// The categories' details (all of them, income, expenses) and the allocations'.
bool HasRecordDetail(int64_t command)
{
    // These four commands have a filter built in this file. OpenRecordDetail and ChooseRecord both
    // rely on this test, so a command added here also needs its filter in OpenRecordDetail.
    return command == 2134 || command == 2140 || command == 2146 || command == 2151;
}

} // namespace

void QLMAppUserCommands::OpenAssistant(QLMUserPreferences& group, QLMUserAssistant which)
{
    switch (which) {
    case QLMUserAssistant::kNewGroup:
        if (fContainer.GetAssistants().Offers(QLMAssistant::newGroup)) {
            fContainer.GetAssistants().RunNewGroupAssistant(group);
            return;
        }
        ShowMissing("L'assistant du groupe n'est pas encore disponible.");
        return;
    case QLMUserAssistant::kDeviseConversion:
        NewConvertDeviseAssistant(group, &group);
        return;
    case QLMUserAssistant::kDossierComptable:
        if (gDossierComptable)
            gDossierComptable(group);
        return;
    case QLMUserAssistant::kDeviseRates: {
        // In the group's main window, display 1909; without one, an updater of its own without a web view.
        QLMMainWindow* front = QLMMainWindow::GetFrontWindow();
        auto* face = front ? dynamic_cast<QLMContainerGroupFace*>(front->GetGroup()) : nullptr;
        if (face && &face->GetGroup() == &group) {
            front->ShowDisplay(kUpdateDevisesDisplay, false);
            return;
        }
        (new QLMUserDevisesUpdater(group, &group, true))->Start(nullptr);
        return;
    }
    }
}

namespace {

QLMUserExportComptableOpener gExportComptable = nullptr;
QLMUserRecordDetailMaker gRecordDetail = nullptr;

} // namespace

QLMUserDossierComptableOpener QLMSetUserDossierComptableOpener(QLMUserDossierComptableOpener opener)
{
    const QLMUserDossierComptableOpener previous = gDossierComptable;
    gDossierComptable = opener;
    return previous;
}

QLMUserExportComptableOpener QLMSetUserExportComptableOpener(QLMUserExportComptableOpener opener)
{
    const QLMUserExportComptableOpener previous = gExportComptable;
    gExportComptable = opener;
    return previous;
}

QLMUserRecordDetailMaker QLMSetUserRecordDetailMaker(QLMUserRecordDetailMaker maker)
{
    const QLMUserRecordDetailMaker previous = gRecordDetail;
    gRecordDetail = maker;
    return previous;
}

void QLMAppUserCommands::OpenExportComptable(QLMUserPreferences& group, const QLMExportComptableInfos& infos)
{
    // Without an installed opener the command does nothing, and no note is shown.
    if (gExportComptable)
        gExportComptable(group, infos);
}

void QLMAppUserCommands::OpenRecordDetail(QLMUserPreferences& group, int64_t command, ResID chosen, bool optionKey)
{
    // The detail owns its filter from here on; each row names its account.
    QLMDetailFilter* filter = nullptr;
    if (!HasRecordDetail(command)) {
        // The maker may be absent or may answer null for a command it does not know. Both cases
        // end in the same note, before any detail is made.
        filter = gRecordDetail ? gRecordDetail(group, command, chosen, optionKey) : nullptr;
        if (!filter) {
            ShowMissing("Ce d\xC3\xA9tail n'est pas encore disponible.");
            return;
        }
    } else if (command == 2134) {
        // chosen is an allocation for 2134; for the other three built-in commands it is a
        // category.
        filter = new QLMUserAffectationDetailFilter(group, false, kDetailAllStates, kDetailBothSides, kDetailTTC, chosen);
    } else {
        filter = new QLMUserCategorieDetailFilter(group, chosen);
    }
    // Set before the filter is handed over, since the detail owns it afterwards.
    filter->SetShowsCompte(true);
    NewUserDetail(group, filter, kDetailTotalsBySign, nullptr, true);
}

void QLMAppUserCommands::OpenOutstandingDetail(QLMUserPreferences& group, int64_t command)
{
    QLMDetailFilter* filter = nullptr;
    switch (command) {
    case 2139: filter = new QLMUserEncoursRecettesDetailFilter(group, kUsePro); break;
    case 2145: filter = new QLMUserEncoursDepensesDetailFilter(group, kUsePro); break;
    case 2150: filter = new QLMUserEncoursEpargneDetailFilter(group, kUsePro); break;
    default:
        // No record is chosen for outstanding amounts, so the maker gets 0 as the record and false
        // for the option key.
        filter = gRecordDetail ? gRecordDetail(group, command, 0, false) : nullptr;
        if (!filter) {
            ShowMissing("Le d\xC3\xA9tail des encours n'est pas encore disponible.");
            return;
        }
    }
    filter->SetShowsCompte(true);
    NewUserDetail(group, filter, kDetailTotalsBySign, nullptr, true);
}

bool QLMAppUserCommands::ChooseRecord(QLMUserPreferences&, int64_t command, ConstStringPtr prompt, CPResourceSet& set,
                                      ResID& outId)
{
    // The searches choose a saved selection; the other commands a record for their detail.
    if (command != 2014 && command != 2020 && !HasRecordDetail(command) && !gRecordDetail) {
        ShowMissing("Ce d\xC3\xA9tail n'est pas encore disponible.");
        return false;
    }
    auto face = QLMMakeMenuSet(&set);
    CPPoint* kept = QLMUserPreferences::GetEnumDialogPos();
    // Without a stored point the chooser gets -1, the same value as for a point never set.
    int32_t position = kept ? PackedPosition(*kept) : -1;
    int16_t id = 0;
    const bool chosen = CPChooseResourceSetDialog::ChooseResource(prompt, *face, id, false, &position);
    // Done before the test of the answer, so a chooser that was moved and then cancelled still
    // reopens where it was left. A position still at -1 leaves the stored point alone.
    if (kept && position != -1)
        *kept = UnpackedPosition(position);
    // An id of 0 counts as no choice even when the dialog was accepted. outId is written on
    // success alone.
    if (!chosen || id == 0)
        return false;
    outId = id;
    return true;
}
