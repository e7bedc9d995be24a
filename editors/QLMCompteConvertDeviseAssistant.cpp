/*
 * Lets the user pick a new currency for an account and then has the account convert itself. The
 * single page fills its menu from the group's currencies and, when Next is pressed, stores the
 * chosen code and the check box in the form. The form's Finish reads these values and calls the
 * account only when the assistant ended with ok.
 */
#include "editors/QLMCompteConvertDeviseAssistant.h"

#include "account/QLMCompte.h"
#include "editors/QLMAssistantTexts.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPAssistantFormItem.h"

namespace {

// The page writes to the form it belongs to. It stays usable without a group or a currency set:
// the menu is then empty and Next is disabled.
class ConvertDevisePage : public CPAssistantFormPanel {
public:
    // The cast yields null when the group is not a QLMUserPreferences. fDevises is initialised
    // from fGroup, so fGroup has to stay declared before it.
    explicit ConvertDevisePage(QLMCompteConvertDeviseAssistantForm* form)
        : CPAssistantFormPanel(form, 36), fForm(*form),
          fGroup(dynamic_cast<QLMUserPreferences*>(form->GetCompte().GetGroup())),
          fDevises(fGroup ? fGroup->GetDevisesSet() : nullptr)
    {
        Str255 text;
        SetAssistantTitle(QLMAssistantText("Assistant de conversion du compte en devise", text));
        SetPageTitle(QLMAssistantText("Cet assistant va vous permettre de convertir votre compte dans une autre "
                                      "devise. Sélectionnez la nouvelle devise :",
                                      text));
        fPopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 16, 20, 24);
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 20, 36,
                                      QLMAssistantText("Indiquez si vous souhaitez utiliser le compte converti à la "
                                                       "place du précédent dans le groupe de comptes :",
                                                       text));
        fUse = new CPAssistantFormCheckBox(this, 2, 0, 0, 16, 10, 20,
                                           QLMAssistantText("Utiliser le compte converti", text), form->fUseConverted);
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 36,
                                      QLMAssistantText("Cliquez sur Suite pour procéder à la conversion en devise...",
                                                       text));
        // Fill needs the menu to exist, and UpdateNext needs it filled, because the state of Next
        // depends on the row Fill selects.
        Fill();
        UpdateNext();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // The choice is stored before the base class handles Next. Without a selected row or a
        // currency set the event stops here and is not passed on.
        if (item && item->GetId() == kAssistantNextId) {
            if (fPopUp->GetValue() < 1 || !fGroup || !fDevises)
                return;
            Str255 name;
            fPopUp->GetSelectedText(name);
            // The row number can't serve as an index into the set, because Fill leaves out the
            // account's own currency: if that is the second of three, row 2 is the third currency.
            // The name is therefore looked up to get the id, and the id gives the code.
            fForm.fDevise = fGroup->GetDeviseCodeById(fDevises->GetIdOfName(name));
            fForm.fUseConverted = fUse->GetIntValue() != 0;
        }
        UpdateNext();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormPopUp* GetPopUp() const { return fPopUp; }

private:
    // Set indexes run from 1 to CountResources. The first row is selected when there is one, so
    // that Next is available at once.
    void Fill()
    {
        if (!fGroup || !fDevises)
            return;
        const ResID own = fGroup->GetDeviseIdByCode(fForm.GetCompte().GetDevise());
        for (int16_t p = 1, n = fDevises->CountResources(); p <= n; ++p) {
            const ResID id = fDevises->GetIdAtIndex(p);
            if (id == own)
                continue;
            Str255 name;
            fPopUp->AppendItem(fDevises->GetResourceName(id, name), true, false, false);
        }
        if (fPopUp->CountItems() > 0)
            fPopUp->SetValue(1);
    }

    void UpdateNext() { SetButtonEnabled(kAssistantNextId, fPopUp->GetValue() >= 1); }

    QLMCompteConvertDeviseAssistantForm& fForm;
    QLMUserPreferences* fGroup;
    CPResourceSet* fDevises;
    CPAssistantFormPopUp* fPopUp;
    CPAssistantFormCheckBox* fUse;
};

} // namespace

QLMCompteConvertDeviseAssistantForm::QLMCompteConvertDeviseAssistantForm(QLMCompte& compte)
    : CPAssistantForm(&compte, QLMAssistantString("Assistant de conversion en devise...").GetPtr()), fCompte(compte)
{
}

CPAssistantFormPanel* QLMCompteConvertDeviseAssistantForm::CreatePage(int16_t page)
{
    // Page 1 is the only one; other numbers give null.
    return page == 1 ? new ConvertDevisePage(this) : nullptr;
}

bool QLMCompteConvertDeviseAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    // Nothing follows page 1, and -1 is a number for which CreatePage has no page.
    page = -1;
    return true;
}

// The values are copied to locals first, so that nothing read after the base Finish depends on a
// member of the form. fCompte is a reference, and the local one refers to the same account.
void QLMCompteConvertDeviseAssistantForm::Finish(bool ok)
{
    QLMCompte& compte = fCompte;
    const DeviseCode devise = fDevise;
    const bool use = fUseConverted, open = fOpenAfter;
    CPAssistantForm::Finish(ok);
    if (ok)
        compte.ConvertToDevise(devise, use, open);
}

void QLMRunCompteConvertDeviseAssistant(QLMCompte& compte)
{
    // The form is created on the heap and not deleted here, since it has to outlive this function
    // while its window is open.
    auto* assistant = new QLMCompteConvertDeviseAssistantForm(compte);
    assistant->Open(true);
}
