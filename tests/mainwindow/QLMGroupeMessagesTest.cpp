// Every 'USER' message of the group, each with the data the group sends under
// its code, reaches whatever listens to the group while each group display is
// shown (its modules, detail filters, totals, lists, the window and its
// sidebar through the group's face): no listener reads one code's data as
// another's (under AddressSanitizer a misread stops the run). The invoices'
// preferences record ('USER' 16) read as an account by the detail filters of
// the outstanding amounts ended the program as the invoices display was left.
#include "account/QLMCompteMessages.h"
#include "account/QLMUserMessages.h"
#include "app/QLMDisplayFactoryTable.h"
#include "app/QLMMainWindowContainerView.h"
#include "group/QLMUserFacture.h"
#include "mainwindow/group/QLMGroupeDisplays.h"
#include "records/ImmobilisationRecords.h"
#include "records/QLMUserFacturesPrefsRecords.h"
#include "records/UserCompteRecords.h"
#include "tests/mainwindow/QLMGroupeDisplayFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace file_qlm_groupe_messages_test {

namespace {

class GroupeMessages : public QLMGroupeDisplayTestT<QLMGroupeTestFactory, QLMLayoutsTestGroup> {
protected:
    GroupeMessages() : compte(&container, &group, "Banque")
    {
        QLMRegisterGroupeDisplays(application.GetDisplayMakers());
        compte.fFolder = temp.Path().string() + "/";
        compte.GetFileSpec(spec);
        std::ofstream(CPFileSpecToUTF8Path(spec)).put('\0');
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        id = group.AddCompte(spec, 0);
        EXPECT_TRUE(group.GetCompteIndexById(id, position));
        container.OpenCompte(spec, false, false);
    }
    ~GroupeMessages() override
    {
        delete window;
        window = nullptr;
    }

    // Sends 'USER' code with the data the group sends with it, built as its sender builds it.
    void Send(int32_t code)
    {
        auto send = [&](void* data) { group.BroadcastMessage(kQLMUserMessage, code, data); };
        QLMUserPreferences* self = &group;
        QLMCompte* account = &compte;
        switch (QLMUserDataOf(code)) {
        case QLMUserData::kNone: send(nullptr); return;
        case QLMUserData::kGroup: send(self); return;
        case QLMUserData::kCompte: send(account); return;
        case QLMUserData::kFileSpec: {
            CPFileSpec copy = spec;
            send(&copy);
            return;
        }
        case QLMUserData::kCompteId: {
            int16_t removed = int16_t(id + 100);
            send(&removed);
            return;
        }
        case QLMUserData::kKind: {
            QLMUserKindMsg message{position, 1, 1};
            send(&message);
            return;
        }
        case QLMUserData::kGeneralPrefs: send(&group.ProUserPrefs()); return;
        case QLMUserData::kFlag: {
            uint8_t value = 1;
            send(&value);
            return;
        }
        case QLMUserData::kAchatsPrefs: Record<QLMUserAchatsPrefs>(send, &QLMUserPreferences::GetAchatsPrefs); return;
        case QLMUserData::kFacturesPrefs:
            Record<QLMUserFacturesPrefs>(send, &QLMUserPreferences::GetFacturesPrefs);
            return;
        case QLMUserData::kImmosPrefs: Record<QLMUserImmosPrefs>(send, &QLMUserPreferences::GetImmosPrefs); return;
        case QLMUserData::kShopPrefs:
            Record<QLMUserSiteMarchandPrefs>(send, &QLMUserPreferences::GetSiteMarchandPrefs);
            return;
        case QLMUserData::kFacture: {
            QLMUserFacture facture;
            QLMUserFactureMsg message{7, &facture};
            send(&message);
            return;
        }
        case QLMUserData::kFactureChange: {
            QLMUserFacture stored, changed;
            QLMUserFactureChangeMsg message{7, &stored, &changed};
            send(&message);
            return;
        }
        }
    }
    template <class Prefs, class Getter>
    void Record(const std::function<void(void*)>& send, Getter get)
    {
        Prefs record;
        (group.*get)(record);
        send(&record);
    }

    QLMTestCompte compte;
    CPFileSpec spec;
    ResID id = 0;
    int16_t position = 0;
};

TEST_F(GroupeMessages, EveryCodeWithItsDataReachesTheListenersOfEveryGroupDisplay)
{
    // The account closes (8) before it opens again (7): the listeners end as they began.
    std::vector<int32_t> codes;
    for (int32_t code = kUserReopened; code <= kUserLastCode; ++code)
        codes.push_back(code == kUserCompteOpened ? kUserCompteClosing
                                                  : code == kUserCompteClosing ? kUserCompteOpened : code);

    int shown = 0;
    std::vector<std::string> skipped;
    for (const QLMDisplayRow& row : QLMDisplayRows()) {
        if (row.document != QLMDisplayDocument::group || !application.GetDisplayMakers().Find(row.className))
            continue;
        QLMMainWindowDisplay* display = nullptr;
        try {
            display = Show(row.first);
        } catch (...) {
            skipped.push_back(row.className);
            continue;
        }
        if (!display) {
            skipped.push_back(row.className);
            continue;
        }
        ++shown;
        for (int32_t code : codes)
            Send(code);
        // What the display's listeners made of them is drawn.
        window->GetRootView().SpendIdleTime();
    }
    EXPECT_GT(shown, 60);
    // The accounting and closing reports are previews made in the application's container: their own tests.
    EXPECT_EQ(skipped, (std::vector<std::string>{
                           "QLMMainWindowGroupeCompteClientDisplay", "QLMMainWindowGroupeCompteFournisseurDisplay",
                           "QLMMainWindowGroupeJustificationTVADisplay", "QLMMainWindowGroupeTotauxCategoriesDisplay",
                           "QLMMainWindowGroupeTotauxTiersDisplay", "QLMMainWindowGroupeGrandLivreDisplay",
                           "QLMMainWindowGroupeBalanceDisplay", "QLMMainWindowGroupeJournauxDisplay",
                           "QLMMainWindowGroupeHonorairesDisplay"}));
    // The group closes last, its displays still shown.
    Send(kUserClosing);
}

// Each code's data is read by its own reader alone.
TEST(UserMessageData, EachCodeAnswersOnlyTheReaderOfItsKind)
{
    int byte = 1;
    for (int32_t code = 0; code <= kUserLastCode + 1; ++code) {
        const QLMUserMessageData message(code, &byte);
        const QLMUserData kind = QLMUserDataOf(code);
        EXPECT_EQ(message.Compte() != nullptr, kind == QLMUserData::kCompte) << code;
        EXPECT_EQ(message.Group() != nullptr, kind == QLMUserData::kGroup) << code;
        EXPECT_EQ(message.FacturesPrefs() != nullptr, kind == QLMUserData::kFacturesPrefs) << code;
        EXPECT_EQ(message.Facture() != nullptr, kind == QLMUserData::kFacture) << code;
        EXPECT_EQ(message.FactureChange() != nullptr, kind == QLMUserData::kFactureChange) << code;
        EXPECT_EQ(message.KindChange() != nullptr, kind == QLMUserData::kKind) << code;
        EXPECT_EQ(message.Flag().has_value(), kind == QLMUserData::kFlag) << code;
        EXPECT_EQ(message.RemovedId().has_value(), kind == QLMUserData::kCompteId) << code;
    }
    // The accounts: opened, closing, and the one whose history is replaced.
    for (int32_t code : {kUserCompteOpened, kUserCompteClosing, kUserHistoryChanging})
        EXPECT_EQ(QLMUserDataOf(code), QLMUserData::kCompte) << code;
    EXPECT_EQ(QLMUserDataOf(kUserFacturesChanged), QLMUserData::kFacturesPrefs);
    EXPECT_EQ(QLMUserMessageData(kUserCompteClosing, nullptr).Compte(), nullptr);
}

// An account's messages alike: each operation message is read only under its own codes.
TEST(CompteMessageData, EachCodeAnswersOnlyTheReaderOfItsKind)
{
    int byte = 1;
    for (int32_t code = 0; code <= kCpteLockDateChanged + 1; ++code) {
        const QLMCompteMessageData message(code, &byte);
        const QLMCompteData kind = QLMCompteDataOf(code);
        EXPECT_EQ(message.Operation() != nullptr, code == kCpteOperationAdded || code == kCpteOperationDeleted)
            << code;
        EXPECT_EQ(message.OperationChange() != nullptr, code == kCpteOperationChanged) << code;
        EXPECT_EQ(message.SousOperation() != nullptr,
                  code == kCpteSousOperationAdded || code == kCpteSousOperationDeleted)
            << code;
        EXPECT_EQ(message.SousOperationChange() != nullptr, code == kCpteSousOperationChanging) << code;
        EXPECT_EQ(message.ListPrefs() != nullptr, kind == QLMCompteData::kListPrefs) << code;
        EXPECT_EQ(message.Report() != nullptr, code == kCpteReportChanged) << code;
    }
}

} // namespace

} // namespace file_qlm_groupe_messages_test
