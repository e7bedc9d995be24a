// What the cross balances of an account and of the group share ("Suivi
// croisé"): the categories (rows) and allocations (columns) they cross, their
// three totals (the range and the same months one and two years before), the
// VAT choice every range follows, the period given to the three totals and
// the range of months after the title. Analyse is the owner's analysis
// module, Totaux its cross totals built on the owner.
#pragma once

#include "analyses/QLMAnalyseCrossTable.h"
#include "core/CPPString.h"

#include <memory>
#include <string>
#include <utility>

template <class Analyse, class Totaux>
class QLMBilanCroise_T : public Analyse {
public:
    // 0 the range, 1 and 2 the same months one and two years before.
    Totaux& GetTotaux(int16_t yearsBack = 0) { return *fTotaux[yearsBack]; }
    CPResourceSet* GetCategoriesSet() const { return fCategories; }
    CPResourceSet* GetAffectationsSet() const { return fAffectations; }
    // The currency the totals are in.
    virtual DeviseCode GetTotalsCurrency() const = 0;
    // Gives the three totals their months, then the title and the table.
    void PeriodChanged() override
    {
        QLMAnalyseSetCrossPeriods(this->fPeriod, *fTotaux[0], *fTotaux[1], *fTotaux[2]);
        this->UpdateTitle();
        this->GetAnalyseTable().ContentsChanged();
    }

protected:
    // The owner's sets and totals, the module base built on the owner and args.
    template <class Owner, class... Args>
    explicit QLMBilanCroise_T(Owner& owner, Args&&... args)
        : Analyse(owner, std::forward<Args>(args)...), fCategories(owner.GetCategoriesSet()),
          fAffectations(owner.GetAffectationsSet()),
          fTotaux{std::make_unique<Totaux>(owner), std::make_unique<Totaux>(owner), std::make_unique<Totaux>(owner)}
    {
    }
    // Every range follows the choice, so that the earlier years compare with the range.
    void VatChoiceChanged() override
    {
        for (auto& totaux : fTotaux)
            totaux->SetAmountsIncludeTVA(this->fSettings.ttc);
    }
    // " - " and the range's months after the title.
    void AppendCrossPeriod(StringPtr title) const
    {
        std::string text(CPPStringView(title));
        QLMAppendCrossPeriod(this->fPeriod, text);
        CPSetPString(title, text);
    }

    CPResourceSet* fCategories;
    CPResourceSet* fAffectations;
    std::unique_ptr<Totaux> fTotaux[3];
};
