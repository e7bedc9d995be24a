/*
 * Changes the date from which an account's operations are loaded, through a welcome page and a
 * date page. The date page writes its answer to the form's fHistoryDate when Next is pressed, with
 * 0 standing for no date. Finish then gives that value to the account if the assistant ended with
 * ok. The form decides the order of the pages in GetNextPage and GetPreviousPage and builds them
 * by number in CreatePage.
 */
#include "editors/QLMCompteHistoriqueAssistant.h"

#include "account/QLMCompte.h"
#include "editors/QLMAssistantTexts.h"
#include "ui/CPAssistantFormItem.h"

namespace {

// Text only: it stores nothing and puts no condition on Next.
class HistoriqueWelcomePage : public CPAssistantFormPanel {
public:
    explicit HistoriqueWelcomePage(CPAssistantForm* form) : CPAssistantFormPanel(form, 36)
    {
        Str255 text;
        SetAssistantTitle(QLMAssistantText("Introduction", text));
        SetPageTitle(QLMAssistantText(
            "Cet assistant va vous permettre de modifier la date d'historique de travail du compte.", text));
        new CPAssistantFormStaticText(
            this, 2, 0, 0, 16, 10, 54,
            QLMAssistantText("Cette date définit à partir de quand les opérations sont chargées en mémoire. Cela a "
                             "pour intérêt de diminuer la mémoire nécessaire et les temps de traitement.",
                             text));
        new CPAssistantFormStaticText(
            this, 2, 0, 0, 16, 10, 54,
            QLMAssistantText("Cette opération est réversible et procède à une réorganisation du fichier. Faites une "
                             "sauvegarde de votre compte au préalable.",
                             text));
    }
};

// Offers two radio buttons, a date or none, and starts from the account's present setting. Next is
// available only when the answer is complete.
class HistoriqueDatePage : public CPAssistantFormPanel {
public:
    explicit HistoriqueDatePage(QLMCompteHistoriqueAssistantForm* form) : CPAssistantFormPanel(form, 36), fForm(*form)
    {
        Str255 text;
        SetAssistantTitle(QLMAssistantText("Saisie de la date d'historique de travail du compte", text));
        SetPageTitle(
            QLMAssistantText("Indiquez la nouvelle date d'historique de travail. Cliquez ensuite sur Suite.", text));
        // A date of 0 selects the "no date" button, another value the "with date" one.
        const CPDate date = form->GetCompte().GetHistoriqueDate();
        fWithDate = new CPAssistantFormRadioBtn(this, 3, 0, 160, 16, 20, 20,
                                                QLMAssistantText("Date d'historique :", text), 1, date != 0);
        fDate = new CPAssistantFormDateEditText(this, 14, 10, 80, 12, 1, 22, date, false, false);
        fNoDate = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 10, 20,
                                              QLMAssistantText("Pas de date d'historique de travail", text), 1,
                                              date == 0);
        // Comes after the items are made, because it reads both fNoDate and fDate.
        UpdateNext();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // The "no date" button wins over a date still standing in the field: with 1 January typed
        // and "no date" selected, 0 is stored. It is stored before the base class handles Next.
        if (item && item->GetId() == kAssistantNextId)
            fForm.fHistoryDate = fNoDate->GetIntValue() != 0 ? 0 : fDate->GetDate();
        UpdateNext();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    // Next needs either the "no date" button or a date other than 0, so an empty date can't pass
    // for the choice of no date.
    void UpdateNext() { SetButtonEnabled(kAssistantNextId, fNoDate->GetIntValue() != 0 || fDate->GetDate() != 0); }

    QLMCompteHistoriqueAssistantForm& fForm;
    CPAssistantFormRadioBtn* fWithDate;
    CPAssistantFormDateEditText* fDate;
    CPAssistantFormRadioBtn* fNoDate;
};

} // namespace

// fHistoryDate starts with the account's present date. It is read from the parameter and not from
// fCompte, which is declared later and so is not yet bound at that point.
QLMCompteHistoriqueAssistantForm::QLMCompteHistoriqueAssistantForm(QLMCompte& compte)
    : CPAssistantForm(&compte, QLMAssistantString("Assistant de changement de la date d'historique de travail").GetPtr()),
      fHistoryDate(compte.GetHistoriqueDate()), fCompte(compte)
{
}

CPAssistantFormPanel* QLMCompteHistoriqueAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new HistoriqueWelcomePage(this);
    case 2: return new HistoriqueDatePage(this);
    default: return nullptr;
    }
}

bool QLMCompteHistoriqueAssistantForm::GetNextPage(int16_t& page)
{
    if (page == 1 || page == 2) {
        // Page 1 leads to 2, and 2 to -1, for which CreatePage has no page. Other numbers are
        // refused and left unchanged.
        page = page == 1 ? 2 : -1;
        return true;
    }
    return false;
}

// Only the date page has a page before it.
bool QLMCompteHistoriqueAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page != 2)
        return false;
    page = 1;
    return true;
}

// Account and date are copied before the base Finish, so that no member of the form is read after
// it. Without ok the account is left untouched.
void QLMCompteHistoriqueAssistantForm::Finish(bool ok)
{
    QLMCompte& compte = fCompte;
    const CPDate date = fHistoryDate;
    CPAssistantForm::Finish(ok);
    if (ok)
        compte.SetHistoriqueDate(date);
}

void QLMRunCompteHistoriqueAssistant(QLMCompte& compte)
{
    // Not deleted here: the form must live on after this function returns, while its window is
    // open.
    auto* assistant = new QLMCompteHistoriqueAssistantForm(compte);
    assistant->Open(true);
}
