/*
 * Guides the user through two pages, an address with a login and then a date order, and ends by
 * importing the statement file picked there. The form keeps a working copy of the account's
 * settings: the pages fill their controls from it when built and write back to it when Next is
 * pressed. Only a finish with ok hands that copy to the account, so a cancelled assistant leaves
 * the account's settings as they were.
 */
#include "statements/reconcile/QLMReleveInternetAssistant.h"

#include "core/CPFilePanels.h"
#include "core/CPStringLists.h"
#include "documents/QLM3Compte.h"
#include "net/http/CPHtmlHelpers.h"
#include "statements/reconcile/QLMCompteTel.h"

#include <algorithm>
#include <initializer_list>

namespace {
constexpr int16_t kAssistantTexts = 434;
// These are values of the settings' type field. Any other value turns on neither radio button of
// page 2 and makes Finish stop before the import.
constexpr uint8_t kAssistantDayFirst = 0;
constexpr uint8_t kAssistantMonthFirst = 2;

StringPtr AssistantItem(int16_t index, StringPtr out) { return GetAppListString(kAssistantTexts, index, out); }

// Loads the title for the base class constructor, which runs before any member of the form exists.
// The temporary, and so its text, lasts until that constructor returns.
struct AssistantTitle {
    Str255 text;
    AssistantTitle() { AssistantItem(1, text); }
};

// A null item is accepted and is not Next.
bool IsAssistantNext(const CPFormViewItem* item) { return item && item->GetId() == kAssistantNextId; }

// A field's label on one line, as wide as its text in the desktop's font.
CPAssistantFormStaticText* AssistantLabel(CPAssistantFormPanel* page, int16_t vOffset, ConstStringPtr text)
{
    auto* label = new CPAssistantFormStaticText(page, 3, 0, 145, 10, vOffset, 17);
    label->SetWraps(false);
    label->SetText(text, false);
    if (CPStaticTextPeer* peer = label->GetStaticText())
        peer->SizeToFit();
    return label;
}

// The fields start after the widest of their labels and keep their right edge.
void AlignFields(std::initializer_list<CPPane*> labels, std::initializer_list<CPPane*> fields)
{
    // Labels ending at 150 and 172 give a left edge of 177, so a field spanning 160 to 390 becomes
    // 177 to 390.
    constexpr int16_t kGap = 5;
    int16_t right = 0;
    for (CPPane* label : labels) {
        Rect frame;
        label->GetFrame(frame);
        right = std::max(right, frame.right);
    }
    for (CPPane* field : fields) {
        Rect frame;
        field->GetFrame(frame);
        const int16_t left = int16_t(right + kGap);
        // Fields only ever move their left edge rightwards, and one that would be left with no
        // width stays as it is.
        if (left > frame.left && left < frame.right) {
            frame.left = left;
            field->SetFrame(frame, false);
        }
    }
}
} // namespace

QLMReleveInternetAssistantForm::QLMReleveInternetAssistantForm(QLM3Compte& compte, QLMCompteTel& module)
    : CPAssistantForm(nullptr, AssistantTitle().text), fCompte(compte), fModule(module)
{
    InitQLMComptePointagePrefs(fSettings);
    InitQLMComptePointagePrefsDefaults(fSettings);
    if (fSettings.TextView(QLMComptePointagePrefs::url).empty())
        fSettings.SetText(QLMComptePointagePrefs::url, std::string_view("http://"));
    // The account is asked last, with the defaults already in place, so whatever it fills in wins
    // over them.
    compte.GetPointagePrefs(fSettings);
}

CPAssistantFormPanel* QLMReleveInternetAssistantForm::CreatePage(int16_t page)
{
    if (page == 1)
        return new QLMReleveInternetAssistantFormWelcomePanel(*this);
    if (page == 2)
        return new QLMReleveInternetAssistantFormFormatPanel(*this);
    return nullptr;
}

bool QLMReleveInternetAssistantForm::GetNextPage(int16_t& page)
{
    // Page 2 finishes through its "Suite": an engine's "Fin" is never enabled.
    if (page == 2) {
        // Returning true with -1 differs from the false below, which leaves the page number
        // untouched.
        page = -1;
        return true;
    }
    if (page != 1)
        return false;
    page = 2;
    return true;
}

bool QLMReleveInternetAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page != 2)
        return false;
    page = 1;
    return true;
}

void QLMReleveInternetAssistantForm::Finish(bool ok)
{
    // The engine's finish deletes the assistant: what it hands on is taken first.
    QLM3Compte& compte = fCompte;
    QLMCompteTel& module = fModule;
    // The settings and the file are members of the form, so they are copied by value, while the
    // two references name objects outside it. No member may be used after the base call.
    const QLMComptePointagePrefs settings = fSettings;
    const CPFileSpec file = fStatementFile;
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    compte.SetPointagePrefs(settings);
    const uint8_t type = settings.Get(QLMComptePointagePrefs::type);
    // Web-script readings are started by the module itself, not from a file.
    if (type != kAssistantDayFirst && type != kAssistantMonthFirst)
        return;
    // Type 2 passes true for month first and type 0 passes false. The selection follows the import
    // so that it can take the new lines into account.
    module.ImportOne(file, type == kAssistantMonthFirst, true);
    module.SelectFirstMatchingLine();
}

// ---- Page 1

QLMReleveInternetAssistantFormWelcomePanel::QLMReleveInternetAssistantFormWelcomePanel(
    QLMReleveInternetAssistantForm& form)
    : CPAssistantFormPanel(&form, 54), fForm(form)
{
    // One buffer is refilled for each text, so a control must have taken its own before the next
    // call.
    Str255 text;
    SetAssistantTitle(AssistantItem(2, text));
    SetPageTitle(AssistantItem(3, text));
    const QLMComptePointagePrefs& settings = form.GetSettings();
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 10, 54, AssistantItem(4, text));
    CPPane* addressLabel = AssistantLabel(this, 15, AssistantItem(5, text));
    CPSetPString(text, settings.TextView(QLMComptePointagePrefs::url));
    fAddress = new CPAssistantFormEditText(this, 3, 150, 230, 12, 1, 22, text, true);
    CPPane* loginLabel = AssistantLabel(this, 20, AssistantItem(6, text));
    CPSetPString(text, settings.TextView(QLMComptePointagePrefs::login));
    fLogin = new CPAssistantFormEditText(this, 3, 150, 230, 12, 1, 22, text, false);
    AlignFields({addressLabel, loginLabel}, {fAddress, fLogin});
    fGo = new CPAssistantFormButton(this, 1, 0, 200, 10, 35, 24, AssistantItem(7, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 17, AssistantItem(8, text));
}

// The button opens the address as typed at that moment, without storing it. Next stores both
// fields in the form's copy before the base class acts on the press.
void QLMReleveInternetAssistantFormWelcomePanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                    int16_t flag)
{
    Str255 text;
    if (item && item == static_cast<CPFormViewItem*>(fGo)) {
        CPOpenURL(fAddress->GetText(text, 255));
        return;
    }
    if (IsAssistantNext(item)) {
        QLMComptePointagePrefs& settings = fForm.GetSettings();
        settings.SetText(QLMComptePointagePrefs::login, CPPStringView(fLogin->GetText(text, 255)));
        settings.SetText(QLMComptePointagePrefs::url, CPPStringView(fAddress->GetText(text, 255)));
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

// ---- Page 2

QLMReleveInternetAssistantFormFormatPanel::QLMReleveInternetAssistantFormFormatPanel(
    QLMReleveInternetAssistantForm& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    Str255 text;
    SetAssistantTitle(AssistantItem(9, text));
    SetPageTitle(AssistantItem(10, text));
    const uint8_t type = form.GetSettings().Get(QLMComptePointagePrefs::type);
    fDayFirst = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 20, 24, AssistantItem(11, text), 1, type == kAssistantDayFirst);
    fMonthFirst = new CPAssistantFormRadioBtn(this, 2, 0, 0, 10, 10, 24, AssistantItem(12, text), 1, type == kAssistantMonthFirst);
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 25, 36, AssistantItem(13, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 18, AssistantItem(14, text));
}

void QLMReleveInternetAssistantFormFormatPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item,
                                                                   int16_t flag)
{
    if (IsAssistantNext(item)) {
        QLMComptePointagePrefs& settings = fForm.GetSettings();
        // With neither button on, the type already in the settings is kept.
        if (fDayFirst->GetIntValue())
            settings.Set(QLMComptePointagePrefs::type, kAssistantDayFirst);
        else if (fMonthFirst->GetIntValue())
            settings.Set(QLMComptePointagePrefs::type, kAssistantMonthFirst);
        Str255 prompt;
        CPSetPString(prompt, "Ouvrir");
        CPFileSpec file;
        if (!CPAskFileToOpen(prompt, nullptr, nullptr, -1, file)) {
            // Finishing deletes the assistant, so nothing of the form or this page may be touched
            // afterwards. The type set above is dropped with the form's copy.
            fForm.Finish(false);
            return;
        }
        // The file must be in the form before the base class handles Next, because Finish reads it
        // from there.
        fForm.SetStatementFile(file);
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
        return;
    }
    // Any change other than Next re-evaluates the button, which needs one of the two date orders
    // chosen.
    SetButtonEnabled(kAssistantNextId, fDayFirst->GetIntValue() || fMonthFirst->GetIntValue());
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}
