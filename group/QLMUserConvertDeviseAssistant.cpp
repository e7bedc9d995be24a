/*
 * Runs a one-page assistant that picks a new reference currency and hands the choice to the group.
 * The page fills its pop-up from the group's currencies and, when the finishing button is pressed,
 * stores the currency code and the check box in the form. The form's Finish then copies these
 * values out, lets the base class close the assistant, and calls CopyGroupInCurrency only if the
 * assistant was accepted.
 */
#include "group/QLMUserConvertDeviseAssistant.h"

#include "core/CPPString.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPFormViewItem.h"

namespace {

constexpr ResID kReferenceDevise = 1;

StringPtr Text(const char* utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }

CPPString WindowTitle()
{
    Str255 text;
    // The literal is split before the f because f is a hexadecimal digit and would be read as part
    // of the escape. The title is returned as an object since the local buffer ends with this
    // function.
    return CPPString(Text("Assistant de changement de devise de r\xC3\xA9" "f\xC3\xA9rence", text));
}

} // namespace

QLMUserConvertDeviseAssistantForm::QLMUserConvertDeviseAssistantForm(QLMUserPreferences& group, void* owner)
    : CPAssistantForm(owner, WindowTitle().GetPtr()),
      fGroup(group)
{
}

CPAssistantFormPanel* QLMUserConvertDeviseAssistantForm::CreatePage(int16_t page)
{
    return page == 1 ? new QLMUserConvertDeviseAssistantWelcomePanel(*this) : nullptr;
}

bool QLMUserConvertDeviseAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    page = -1;
    return true;
}

void QLMUserConvertDeviseAssistantForm::ShowPage(int16_t page)
{
    // The base call comes first; otherwise its own title would replace the one set below.
    CPAssistantForm::ShowPage(page);
    // The engine names a button that finishes "Suite"; this one finishes at once.
    Str255 title;
    if (CPFormViewButton* finish = GetNextButton())
        finish->SetTitle(Text("Fin", title));
}

void QLMUserConvertDeviseAssistantForm::Finish(bool ok)
{
    // The base deletes the assistant: what the group needs is taken first.
    QLMUserPreferences& group = fGroup;
    // Copies, not references: the form's fields are gone after the base call. The group reference
    // stays valid because it refers to the group itself, not to a member of the form.
    const DeviseCode devise = fDevise;
    const bool use = fUseConverted;
    CPAssistantForm::Finish(ok);
    if (ok)
        group.CopyGroupInCurrency(devise, use);
}

// The initialisers rely on the order of the members in the class: the group comes from the form,
// the currency set from the group and the count from the set. Without a currency set the count is
// 0, the pop-up stays empty and the button disabled.
QLMUserConvertDeviseAssistantWelcomePanel::QLMUserConvertDeviseAssistantWelcomePanel(
    QLMUserConvertDeviseAssistantForm& form)
    : CPAssistantFormPanel(&form, 36), fForm(form), fGroup(form.GetGroup()), fDevises(fGroup.GetDevisesSet()),
      fDeviseCount(fDevises ? fDevises->CountResources() : 0)
{
    Str255 text;
    SetAssistantTitle(Text("Changement de devise de r\xC3\xA9" "f\xC3\xA9rence", text));
    SetPageTitle(Text("Cet assistant va vous permettre de changer la devise de r\xC3\xA9" "f\xC3\xA9rence du groupe de "
                      "comptes. S\xC3\xA9lectionnez la nouvelle devise dans la liste ci-dessous.",
                      text));
    fNote = new CPAssistantFormStaticText(this, 2, 0, 0, 16, 20, 36,
                                          Text("Rq : Si vous \xC3\xAAtes dans la zone Euro, vous devez "
                                               "imp\xC3\xA9rativement choisir l'Euro (EUR).",
                                               text));
    fPopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 16, 10, 24);
    fUse = new CPAssistantFormCheckBox(this, 2, 0, 0, 16, 10, 20, Text("Utiliser le groupe de comptes converti", text),
                                       form.fUseConverted ? 1 : 0);
    fAccounts = new CPAssistantFormStaticText(this, 2, 0, 0, 16, 10, 36,
                                              Text("Pour convertir les comptes, vous devrez les ouvrir les uns "
                                                   "apr\xC3\xA8s les autres et utiliser la commande "
                                                   "\xE2\x80\x9C" "Convertir en devise\xE2\x80\x9D.",
                                                   text));
    // The present reference currency is not offered.
    for (int16_t p = 1; p <= fDeviseCount; ++p) {
        const ResID id = fDevises->GetIdAtIndex(p);
        if (id == kReferenceDevise)
            continue;
        Str255 name;
        fPopUp->AppendItem(fDevises->GetResourceName(id, name), true, false, false);
    }
    // The first currency offered is preselected, so the page can be finished at once unless the
    // list is empty.
    if (fPopUp->CountItems() > 0)
        fPopUp->SetValue(1);
    UpdateFinish();
}

void QLMUserConvertDeviseAssistantWelcomePanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    if (item && item->GetId() == kAssistantNextId) {
        // Without a choice the click stops here and does not reach the base class.
        if (fPopUp->GetValue() < 1 || !fDevises)
            return;
        Str255 name;
        fPopUp->GetSelectedText(name);
        fForm.fDevise = fGroup.GetDeviseCodeById(fDevises->GetIdOfName(name));
        fForm.fUseConverted = fUse->GetIntValue() != 0;
    }
    // Refreshed before the base call, so that no member is touched once the click has been passed
    // on.
    UpdateFinish();
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

void QLMUserConvertDeviseAssistantWelcomePanel::UpdateFinish()
{
    SetButtonEnabled(kAssistantNextId, fPopUp->GetValue() >= 1);
}

void NewConvertDeviseAssistant(QLMUserPreferences& group, void* owner)
{
    auto* assistant = new QLMUserConvertDeviseAssistantForm(group, owner);
    // The pointer is not used after this call, as the assistant may already have deleted itself.
    assistant->Open(true);
}
