// A professional account of a group with the VAT rates of every kind of
// line, quarterly, and the book of the second quarter of 2024: a sale at
// each rate, purchases, a fixed asset, an EU acquisition, an export, a
// services sale not yet cleared and the VAT paid in July.
#pragma once

#include "business/vat/QLMUserTVA.h"
#include "core/CPDate.h"
#include "records/UserCompteRecords.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <memory>

namespace qlm_user_tva_fixture {

using D = DeclarationTVA;
using P = QLMUserCalculTVAPrefs;

inline CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

class UserTVA : public QLMTwoAccountsInRealGroup {
protected:
    // Order matters here: the account is made professional and the quarterly setting stored before
    // OpenBoth, and the rates come after it because Rate adds them to the set courant hands out.
    // The record is read, changed and written back whole, so its other fields stay as they were.
    UserTVA()
    {
        UserCompte record;
        CPResourceSet& comptes = *group.GetRudavarSet();
        comptes.TryReadResource(courantId, &record, int32_t(sizeof(record)));
        record.Set(UserCompte::pro, uint8_t(1));
        comptes.WriteResource(courantId, &record, int32_t(sizeof(record)));
        SetSettings([](P& p) { p.Set(P::frequence, uint8_t(kTVAQuarterly)); });
        OpenBoth();
        ventes20 = Rate("Ventes 20", 20, 1, 1, 1);
        ventes55 = Rate("Ventes 5,5", 5.5, 1, 2, 1);
        achats20 = Rate("Achats 20", 20, 4, 1, 1);
        immo20 = Rate("Immo 20", 20, 4, 1, 1, true);
        acqCE20 = Rate("Acq CE 20", 20, 5, 1, 1);
        exportRate = Rate("Export", 0, 3, 1, 1);
        services20 = Rate("Services 20", 20, 1, 1, 2);
        versements = Rate("Versements", 0, 7, 1, 1);
    }
    // Reads, changes and stores the group's settings as one step, so calls add up. The parameter
    // is a plain function pointer, so a lambda passed here cannot capture.
    void SetSettings(void (*change)(P&))
    {
        P p;
        group.GetCalculTVAPrefs(p);
        change(p);
        group.SetCalculTVAPrefs(p);
    }
    // The ids returned are those of courant's own rate set; another account needs its own rates.
    ResID Rate(const char* name, double taux, uint8_t affectation, uint8_t typeOfTaux, uint8_t typeOfTVA,
               bool immo = false)
    {
        TauxTVA rate;
        InitTauxTVA(rate);
        rate.Set(TauxTVA::taux, taux);
        rate.Set(TauxTVA::affectation, affectation);
        rate.Set(TauxTVA::typeOfTaux, typeOfTaux);
        rate.Set(TauxTVA::typeOfTVA, typeOfTVA);
        rate.Set(TauxTVA::immobilisation, uint8_t(immo));
        return AddGroupRecord(*courant.GetTauxTVASet(), name, rate);
    }
    // montant is signed and includes the VAT: 6000 with a tva of 1000 is a sale of 5000 before
    // tax. A mois of 0 means the month of date. The position returned is what ReadOperation and
    // ChangeOperation take.
    uint32_t Add(CPDate date, double montant, ResID rate, double tva, uint8_t status = kOpEngage,
                 int16_t mois = 0, CPDate pointe = 0)
    {
        Operation op = MakeOp("x", montant, status);
        op.Set(Operation::date, date);
        op.Set(Operation::tva, rate);
        op.Set(Operation::montantTva, tva);
        op.Set(Operation::mois, mois != 0 ? mois : CPGetMonth(date));
        op.Set(Operation::datePointe, pointe);
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    // The book of the second quarter of 2024.
    uint32_t AddQuarterBook()
    {
        Add(Day(10, 4, 2024), 211, ventes55, 11);
        Add(Day(15, 5, 2024), 6000, ventes20, 1000);
        Add(Day(20, 5, 2024), -600, achats20, -100);
        Add(Day(3, 6, 2024), -1200, immo20, -200);
        Add(Day(12, 6, 2024), -1000, acqCE20, 0);
        Add(Day(25, 6, 2024), 500, exportRate, 0);
        const uint32_t services = Add(Day(28, 6, 2024), 600, services20, 100);
        Add(Day(15, 7, 2024), -300, versements, 0, kOpPointe, 6);
        return services;
    }
    // Two calls for one period store two records.
    ResID Declare(int16_t year, int16_t period, void (*fill)(DeclarationTVA&))
    {
        DeclarationTVA d;
        InitDeclarationTVA(d);
        d.Set(D::annee, year);
        d.Set(D::periode, period);
        fill(d);
        return AddGroupRecord(*group.FindGroupSet(CPFourCC("DTVA")), "d", d);
    }
    // The day is fixed before the module opens, so that projections do not depend on the day the
    // tests run.
    void Open()
    {
        tva = std::make_unique<QLMUserTVA>(group);
        tva->SetToday(Day(10, 6, 2025));
        tva->OpenModule(nullptr);
    }
    // The result refers to an item inside the module, so ask again after a change to the book. A
    // missing period is recorded as a failure and an empty item returned, which lets the calling
    // expression go on.
    const QLMCalculTVAItem& Period(uint16_t year, int16_t period)
    {
        for (const QLMCalculTVAItem& item : tva->GetPeriods())
            if (item.year == year && item.period == period)
                return item;
        static QLMCalculTVAItem none;
        ADD_FAILURE() << "no period " << period << "/" << year;
        return none;
    }

    // Declared in the derived class, so it is destroyed before the group of the base class that it
    // refers to.
    std::unique_ptr<QLMUserTVA> tva;
    ResID ventes20 = 0, ventes55 = 0, achats20 = 0, immo20 = 0, acqCE20 = 0, exportRate = 0, services20 = 0,
          versements = 0;
};

} // namespace qlm_user_tva_fixture
