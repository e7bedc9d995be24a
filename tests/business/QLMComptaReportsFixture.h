// The journals, the general ledger and the trial balance over a group of two
// accounts booking on 512000, with purchase and sales categories on 606000
// and 706000, for the year 2025.
#pragma once

#include "business/accounting/QLMANouveauxFile.h"
#include "business/accounting/QLMComptaReportLines.h"
#include "business/reports/QLMUserBalance.h"
#include "business/reports/QLMUserGrandLivre.h"
#include "business/reports/QLMUserJournaux.h"
#include "core/CPDate.h"
#include "core/CPFileUtils.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace qlm_compta_reports_fixture {


using E = QLMExportComptableInfos;

inline CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }
// Returns a copy and not the view into the record, so it stays good as a map key after the report
// is gone.
inline std::string Number(const CPComptaEcriture& e) { return std::string(e.compte.TextView(CPComptaCompte::numero)); }
inline std::string Number(const QLMBalanceItem& b) { return std::string(b.compte.TextView(CPComptaCompte::numero)); }

// The constructor sets the period and the accounts; a test then adds starting balances and
// operations, lays a report out with Gather and reads its items.
class ComptaReports : public QLMTwoAccountsInRealGroup {
protected:
    ComptaReports()
    {
        InitQLMExportComptableInfos(params, false);
        params.Set(E::exportFrom, Day(1, 1, 2025));
        params.Set(E::exportUpto, Day(31, 12, 2025));
        params.Set(E::whichRudavar, uint8_t(0));
        // 0 takes the openings from the starting balances and the earlier entries; a test sets 1
        // to take them from the opening-balances file.
        params.Set(E::aNouveaux, uint8_t(0));
        SetAccount(E::compteClient, "411000");
        SetAccount(E::compteFournisseur, "401000");
        OpenBoth();
        // Both accounts share one bank number and one journal, which is why their openings come
        // out as a single line.
        for (QLMTestCompte* compte : {&courant, &carte})
            SetBank(*compte, "512000", "BQ");
        achats = Category("Achats", 1, "606000");
        ventes = Category("Ventes", 2, "706000");
    }
    void SetAccount(CPField<CPComptaCompte> field, const char* number)
    {
        // The account is taken out whole, given its number and put back, so its name stays as it
        // was.
        CPComptaCompte c = params.Get(field);
        c.SetText(CPComptaCompte::numero, std::string_view(number));
        params.Set(field, c);
    }
    static void SetBank(QLMCompte& compte, const char* number, const char* journal)
    {
        E own;
        InitQLMExportComptableInfos(own, false);
        // The account's own record is read first so that its other settings survive the write.
        compte.GetExportComptableInfos(own);
        CPComptaCompte bank = own.Get(E::compteBanque);
        bank.SetText(CPComptaCompte::numero, std::string_view(number));
        own.Set(E::compteBanque, bank);
        own.SetText(E::journalANBanque, std::string_view(journal));
        compte.SetExportComptableInfos(own);
    }
    ResID Category(const char* name, uint8_t type, const char* number)
    {
        Categorie cat;
        InitCategorie(cat);
        cat.Set(Categorie::type, type);
        cat.SetText(Categorie::noCompte, std::string_view(number));
        // The group and the current account each get the category. The id returned is the one in
        // the current account's set, and tests use it for operations on both accounts.
        AddGroupRecord(*group.GetCategoriesSet(), name, cat);
        return AddGroupRecord(*courant.GetCategoriesSet(), name, cat);
    }
    // A cleared operation on a category, in the account given.
    void Add(QLMTestCompte& compte, CPDate date, double amount, ResID category, uint8_t status = kOpPointe)
    {
        Operation op = MakeOp(amount < 0 ? "Achat" : "Vente", amount, status);
        op.Set(Operation::date, date);
        // Only a cleared operation gets a clearing date, here the operation's own; the month is
        // derived from the date so that the two agree.
        if (status == kOpPointe)
            op.Set(Operation::datePointe, date);
        op.Set(Operation::mois, CPGetMonth(date));
        op.Set(Operation::categorie, category);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
    }
    static void StartAt(QLMTestCompte& compte, double balance)
    {
        MontantSet start;
        // This replaces the earlier balance, so a test can change the start between two reports.
        start.Set(0, 0, balance);
        compte.SetReport(start);
    }
    std::string ANouveauxPath()
    {
        CPFileSpec spec;
        // The path follows exportFrom: another start of period means another file.
        EXPECT_TRUE(group.MakeOpeningEntriesFileSpec(params.Get(E::exportFrom), spec));
        return CPFileSpecToUTF8Path(spec);
    }
    template <class Report>
    void Gather(Report& report)
    {
        int16_t across = 0, down = 0;
        bool acrossFirst = false;
        // GetPageCount gathers the entries as well as laying them out, so GetItems is to be read
        // after it. The counts themselves are dropped.
        report.GetPageCount(kA4, across, down, acrossFirst);
    }
    // A Rect is top, left, bottom, right: this page is 800 high and 560 wide.
    static constexpr Rect kA4 = {0, 0, 800, 560};
    E params;
    ResID achats = 0, ventes = 0;
};

} // namespace qlm_compta_reports_fixture
