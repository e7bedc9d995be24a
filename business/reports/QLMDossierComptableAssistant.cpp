/*
 * Asks for the accounting file's settings over four pages and prints the file on them. The form
 * holds one working copy of the group's infos; the pages refer to it, fill their fields from it
 * and write them back when the user goes forward or back, so a page created again shows what was
 * answered. The group's stored infos stay as they were until Finish accepts, which stores the copy
 * and prints from it. CreatePage, GetNextPage and GetPreviousPage share the page numbers, 1 to 4.
 */
#include "business/reports/QLMDossierComptableAssistant.h"

#include "app/QLMAppUserCommands.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "group/QLMUserPreferences.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPPrintHandler.h"

#include <memory>

namespace {

constexpr int16_t kTexts = 650, kTitle = 2;
// Goes with the cases of CreatePage: a page added there is not reached until this rises too.
constexpr int16_t kPages = 4;

StringPtr Text(int16_t item, StringPtr out) { return CPGetIndString(kTexts, item, out); }

// One page: its title and the texts above its fields.
class DossierPage : public CPAssistantFormPanel {
public:
    // The page keeps a reference to the form's infos, so it must not outlive the form.
    DossierPage(QLMDossierComptableAssistantForm& form, int16_t title)
        : CPAssistantFormPanel(&form, 36), fInfos(form.GetInfos())
    {
        Str255 text;
        SetAssistantTitle(Text(kTitle, text));
        SetPageTitle(Text(title, text));
    }

    // Store comes before the base class handles the button, so the answers are in the form's infos
    // before anything the base does with the page. Changed runs at any item event, which keeps a
    // button's state in step with the fields.
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Kept on "Suite" and "Retour" alike: the pages come and go.
        if (item && (item->GetId() == kAssistantNextId || item->GetId() == kAssistantBackId))
            Store();
        Changed();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

protected:
    void Line(int16_t item, int16_t before = 10)
    {
        Str255 text;
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, before, 17, Text(item, text));
    }
    // Store writes the page's fields to fInfos, Changed brings its buttons up to date. A page
    // without fields, such as StepsPage, overrides neither.
    virtual void Store() {}
    virtual void Changed() {}

    QLMDossierComptableInfos& fInfos;
};

class StepsPage : public DossierPage {
public:
    explicit StepsPage(QLMDossierComptableAssistantForm& form) : DossierPage(form, 3)
    {
        for (int16_t item = 4; item <= 8; ++item)
            Line(item, item == 4 ? 0 : 10);
    }
};

class YearPage : public DossierPage {
public:
    explicit YearPage(QLMDossierComptableAssistantForm& form) : DossierPage(form, 9)
    {
        Line(10, 0);
        Str255 text;
        new CPAssistantFormStaticText(this, 0, 10, 130, 16, 15, 17, Text(11, text));
        fStart = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, fInfos.Get(QLMDossierComptableInfos::debutExercice),
                                                 true, false);
        new CPAssistantFormStaticText(this, 14, 20, 40, 19, 0, 17, Text(12, text));
        fEnd = new CPAssistantFormDateEditText(this, 14, 10, 70, 19, 1, 22, fInfos.Get(QLMDossierComptableInfos::finExercice),
                                               true, false);
        // Sets the button for the dates just loaded. It has to come last, as Changed reads both
        // fields; called from this constructor, it reaches YearPage's own version.
        Changed();
    }

private:
    void Store() override
    {
        fInfos.Set(QLMDossierComptableInfos::debutExercice, fStart->GetDate());
        fInfos.Set(QLMDossierComptableInfos::finExercice, fEnd->GetDate());
    }
    // A date of 0 counts as not filled in: the next page opens with both dates there.
    void Changed() override { SetButtonEnabled(kAssistantNextId, fStart->GetDate() != 0 && fEnd->GetDate() != 0); }

    CPAssistantFormDateEditText* fStart;
    CPAssistantFormDateEditText* fEnd;
};

class FirmPage : public DossierPage {
public:
    explicit FirmPage(QLMDossierComptableAssistantForm& form) : DossierPage(form, 13)
    {
        Line(14, 0);
        fCabinet = Field(15, fInfos.TextView(QLMDossierComptableInfos::cabinet), 31);
        fComptable = Field(16, fInfos.TextView(QLMDossierComptableInfos::comptable), 63);
    }

private:
    // maxLength: what the record keeps.
    CPAssistantFormEditText* Field(int16_t label, std::string_view value, int16_t maxLength)
    {
        Str255 text, field;
        // A label of its own width from the page's left, its field beside it.
        new CPAssistantFormStaticText(this, 3, 0, 150, 16, 15, 17, Text(label, text));
        CPSetPString(field, value);
        return new CPAssistantFormEditText(this, 14, 10, 250, 19, 1, 22, field, false, maxLength);
    }
    void Store() override
    {
        Str255 text;
        // The fields take no more than the record keeps.
        fInfos.SetText(QLMDossierComptableInfos::cabinet, CPPStringView(fCabinet->GetText(text, 255)));
        fInfos.SetText(QLMDossierComptableInfos::comptable, CPPStringView(fComptable->GetText(text, 255)));
    }

    CPAssistantFormEditText* fCabinet;
    CPAssistantFormEditText* fComptable;
};

class OptionsPage : public DossierPage {
public:
    explicit OptionsPage(QLMDossierComptableAssistantForm& form) : DossierPage(form, 17)
    {
        Line(18, 0);
        fLetter = Box(19, QLMDossierComptableInfos::optionLetter);
        fPieces = Box(20, QLMDossierComptableInfos::optionListePieces);
        fTVA = Box(21, QLMDossierComptableInfos::optionModificationsTVA);
        Line(22, 15);
        fEmployes = Box(23, QLMDossierComptableInfos::optionEmployes);
        Line(24, 20);
    }

private:
    // A template so that it takes an option field whatever its type; a value other than 0 ticks
    // the box.
    template <class Field>
    CPAssistantFormCheckBox* Box(int16_t title, Field field)
    {
        Str255 text;
        return new CPAssistantFormCheckBox(this, 2, 10, 0, 16, 10, 20, Text(title, text),
                                           uint8_t(fInfos.Get(field) != 0));
    }
    // Whatever value a ticked box returns, 1 goes into the record.
    void Store() override
    {
        fInfos.Set(QLMDossierComptableInfos::optionLetter, uint8_t(fLetter->GetIntValue() != 0));
        fInfos.Set(QLMDossierComptableInfos::optionListePieces, uint8_t(fPieces->GetIntValue() != 0));
        fInfos.Set(QLMDossierComptableInfos::optionModificationsTVA, uint8_t(fTVA->GetIntValue() != 0));
        fInfos.Set(QLMDossierComptableInfos::optionEmployes, uint8_t(fEmployes->GetIntValue() != 0));
    }

    CPAssistantFormCheckBox* fLetter;
    CPAssistantFormCheckBox* fPieces;
    CPAssistantFormCheckBox* fTVA;
    CPAssistantFormCheckBox* fEmployes;
};

} // namespace

QLMDossierComptableAssistantForm::QLMDossierComptableAssistantForm(QLMUserPreferences& group)
    : CPAssistantForm(&group, CPPString(kTexts, kTitle).GetPtr()), fGroup(group)
{
    // Gives the infos defined values first, whatever the group's call then fills in.
    InitQLMDossierComptableInfos(fInfos);
    group.GetDossierComptableInfos(fInfos);
    // A first file: the last calendar year.
    if (fInfos.Get(QLMDossierComptableInfos::debutExercice) == 0 &&
        fInfos.Get(QLMDossierComptableInfos::finExercice) == 0) {
        // Reached when both dates are 0: a single stored date is kept as it is and the user fills
        // in the other.
        const int16_t year = int16_t(CPGetYear(CPGetCurrentDate()) - 1);
        fInfos.Set(QLMDossierComptableInfos::debutExercice, CPMakeDate(1, 1, year));
        fInfos.Set(QLMDossierComptableInfos::finExercice, CPMakeDate(31, 12, year));
    }
}

CPAssistantFormPanel* QLMDossierComptableAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new StepsPage(*this);
    case 2: return new YearPage(*this);
    case 3: return new FirmPage(*this);
    case 4: return new OptionsPage(*this);
    default: return nullptr;
    }
}

bool QLMDossierComptableAssistantForm::GetNextPage(int16_t& page)
{
    if (page < 1 || page > kPages)
        return false;
    // The last page answers true with -1, its mark for the end, while a number outside 1 to 4
    // answers false and is left as it came. So 1 gives 2, 3 gives 4 and 4 gives -1.
    page = page == kPages ? -1 : int16_t(page + 1);
    return true;
}

bool QLMDossierComptableAssistantForm::GetPreviousPage(int16_t& page)
{
    // Page 1 has none before it: it is refused and the number stays unchanged.
    if (page <= 1 || page > kPages)
        return false;
    --page;
    return true;
}

void QLMDossierComptableAssistantForm::Finish(bool ok)
{
    // Both are taken into locals first: nothing after the base call touches a member, so the rest
    // still holds if that call disposes of the form.
    QLMUserPreferences& group = fGroup;
    const QLMDossierComptableInfos infos = fInfos;
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    // Stored before printing, so the answers are kept even when no report comes back.
    group.SetDossierComptableInfos(infos);
    const CPPrintFormat format;
    // A null report prints nothing. The report is destroyed at the end of the if, before the local
    // infos and format whose addresses were passed for it.
    if (std::unique_ptr<QLMUserReport> file = group.NewDossierComptable(&infos, &format))
        file->Print();
}

void QLMRunDossierComptableAssistant(QLMUserPreferences& group)
{
    (new QLMDossierComptableAssistantForm(group))->Open(true);
}

void QLMInstallDossierComptableAssistant() { QLMSetUserDossierComptableOpener(&QLMRunDossierComptableAssistant); }
