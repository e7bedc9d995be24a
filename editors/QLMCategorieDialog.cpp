#include "editors/QLMCategorieDialog.h"

#include "core/CPPString.h"
#include "editors/QLMEntrySets.h"
#include "editors/QLMRecordChoosers.h"
#include "group/QLMUserRecordDialogs.h"
#include "records/CategorieRecords.h"
#include "records/UserCompteRecords.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <memory>

namespace {

constexpr int16_t kTypeMenu = 57, kPostesMenu = 50, kFamiliesMenu = 73;

std::string_view Cut(ConstStringPtr text, size_t length) { return CPPStringView(text).substr(0, length); }

} // namespace

QLMCategorieDialog::QLMCategorieDialog(CPResourceSet* colors, int32_t* chooserPosition)
    : CPDialog(1002, 0, nullptr, 1, 2), fColors(colors), fChooserPosition(chooserPosition)
{
}

bool QLMCategorieDialog::Run(QLMUserCategorieDialogRun& run, bool numberFirst)
{
    CPDialog& d = *this;
    Categorie& record = *run.record;
    CPDialogTextItem name(d, 4, run.name, !numberFirst, true, 255);
    // Types 0 and 1 are both expenses.
    const int32_t type = record.Get(Categorie::type) >= 1 && record.Get(Categorie::type) <= 3 ? record.Get(Categorie::type) : 1;
    CPDialogPopUpItem typeItem(d, 6, kTypeMenu, type);
    CPDialogNumTextItem objectif(d, 8, run.decimals, run.thousands, false, record.Get(Categorie::objectif));
    auto postes = QLMMakeMenuSet(run.postes);
    auto families = QLMMakeMenuSet(run.families);
    std::unique_ptr<CPResourceSetPopUpItem> poste, family;
    if (run.postes)
        poste = std::make_unique<CPResourceSetPopUpItem>(d, 10, *postes, kPostesMenu, int16_t(run.poste), false,
                                                         false, false, false, true);
    else
        EnableItem(10, false);
    if (run.families)
        family = std::make_unique<CPResourceSetPopUpItem>(d, 14, *families, kFamiliesMenu, int16_t(run.family),
                                                          false, false, false, false, true);
    else
        EnableItem(14, false);
    QLMColorPattern color(d, fColors, 11, 12, record.Get(Categorie::colorID), fChooserPosition);
    CPDialogTextItem compte(d, 16, record.Text(Categorie::noCompte), numberFirst, 14);
    CPDialogCheckBox noTiers(d, 17, record.Get(Categorie::dontExportTiers) != 0);
    CPDialogCheckBox noAchatVente(d, 18, record.Get(Categorie::dontExportAchatVente) != 0);
    d.Show();
    if (numberFirst)
        compte.SelectText();
    else
        name.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (color.HandleHit(hit))
            continue;
        // The two export exceptions exclude each other.
        if (hit == 17 && noTiers.GetValue())
            noAchatVente.SetValue(false);
        if (hit == 18 && noAchatVente.GetValue())
            noTiers.SetValue(false);
        if (hit == 1) {
            if (!d.Validate())
                continue;
            name.GetText(run.name);
            record.Set(Categorie::objectif, objectif.GetValue());
            record.Set(Categorie::colorID, color.GetColorId());
            record.Set(Categorie::type, uint8_t(typeItem.GetValue()));
            Str255 text;
            compte.GetText(text);
            record.SetText(Categorie::noCompte, Cut(text, 14));
            record.Set(Categorie::dontExportTiers, uint8_t(noTiers.GetValue()));
            record.Set(Categorie::dontExportAchatVente, uint8_t(noAchatVente.GetValue()));
            if (poste)
                run.poste = ResID(poste->GetValue());
            if (family)
                run.family = ResID(family->GetValue());
            return true;
        }
    }
}

QLMAffectationDialog::QLMAffectationDialog(CPResourceSet* colors, int32_t* chooserPosition)
    : CPDialog(1003, 0, nullptr, 1, 2), fColors(colors), fChooserPosition(chooserPosition)
{
}

bool QLMAffectationDialog::Run(StringPtr name, Affectation& record, int16_t decimals, bool thousands)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogNumTextItem objectif(d, 6, decimals, thousands, false, record.Get(Affectation::objectif));
    QLMColorPattern color(d, fColors, 7, 8, record.Get(Affectation::colorID), fChooserPosition);
    d.Show();
    nameItem.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (color.HandleHit(hit))
            continue;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            nameItem.GetText(name);
            record.Set(Affectation::objectif, objectif.GetValue());
            record.Set(Affectation::colorID, color.GetColorId());
            return true;
        }
    }
}

QLMPosteDialog::QLMPosteDialog(CPResourceSet* colors, int32_t* chooserPosition)
    : CPDialog(1102, 0, nullptr, 1, 2), fColors(colors), fChooserPosition(chooserPosition)
{
}

bool QLMPosteDialog::Run(StringPtr name, Poste& record)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    QLMColorPattern color(d, fColors, 5, 6, record.Get(Poste::colorID), fChooserPosition);
    d.Show();
    nameItem.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (color.HandleHit(hit))
            continue;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            nameItem.GetText(name);
            record.Set(Poste::colorID, color.GetColorId());
            return true;
        }
    }
}

QLMCouleurDialog::QLMCouleurDialog() : CPDialog(1105, 0, nullptr, 1, 2) {}

bool QLMCouleurDialog::Run(StringPtr name, CPRGBColor& color)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, name, true, true, 255);
    CPDialogColorSelectorItem selector(d, 6, RGBColor{color.red, color.green, color.blue});
    d.Show();
    nameItem.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            nameItem.GetText(name);
            RGBColor chosen;
            selector.GetColor(chosen);
            color = CPRGBColor{chosen.red, chosen.green, chosen.blue};
            return true;
        }
    }
}

QLMBanqueContactDialog::QLMBanqueContactDialog() : CPDialog(1208, 0, nullptr, 1, 2) {}

bool QLMBanqueContactDialog::Run(QLMCompteBanqueContact& contact)
{
    CPDialog& d = *this;
    CPDialogTextItem nameItem(d, 4, contact.Text(QLMCompteBanqueContact::Name), false, 30);
    CPDialogTextItem function(d, 6, contact.Text(QLMCompteBanqueContact::Function), true, 40);
    CPDialogTextItem phone(d, 8, contact.Text(QLMCompteBanqueContact::Phone), false, 20);
    d.Show();
    function.SelectText();
    for (;;) {
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // The item takes the act first; cancel ends here.
        if (hit != 1 && d.DoItemHit(hit))
            return false;
        if (hit == 1) {
            if (!d.Validate())
                continue;
            Str255 text;
            nameItem.GetText(text);
            contact.SetText(QLMCompteBanqueContact::Name, Cut(text, 30));
            function.GetText(text);
            contact.SetText(QLMCompteBanqueContact::Function, Cut(text, 40));
            phone.GetText(text);
            contact.SetText(QLMCompteBanqueContact::Phone, Cut(text, 20));
            return true;
        }
    }
}
