/*
 * Runs one currency update from a first assistant to a second. Start opens the parameters
 * assistant, whose Finish tells the updater through DialogClosed, which calls Run with the chosen
 * parameters. Run hands RateCallback to the installed runner, each reported rate comes back to
 * RateReceived to be stored or refused, and the outcome is copied into a results assistant that
 * picks its page from it. The updater and its results assistant point to each other, so whichever
 * goes first clears the other's pointer. A self-deleting updater lives until the results close or
 * the parameters are cancelled.
 */
#include "group/QLMUserDevisesUpdater.h"

#include "core/CPFilePanels.h"
#include "core/CPFrenchText.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "ui/CPAssistantFormItem.h"

#include <cctype>
#include <cmath>
#include <filesystem>
#include <memory>

namespace {

constexpr int16_t kTexts = 425;
// The accountant's letter's texts: item 1 is the publisher's name.
constexpr int16_t kPublisherTexts = 651;
constexpr ResID kReferenceDevise = 1;
constexpr size_t kNameLength = 31;
QLMDevisesScriptRunner* sRunner = nullptr;

StringPtr Text(int16_t index, StringPtr out) { return GetAppListString(kTexts, index, out); }

// Fetches the window title inside the base class initializer, where no local buffer can be
// declared; the temporary lives until the CPAssistantForm constructor has returned.
struct Title {
    Str255 text;
    Title() { Text(44, text); }
};

// The texts of a page, each on its lines, top to bottom.
void AddLines(CPAssistantFormPanel* page, ConstStringPtr text, int16_t lines)
{
    new CPAssistantFormStaticText(page, 2, 0, 0, 10, 8, int16_t(18 * lines), text);
}

void AddText(CPAssistantFormPanel* page, int16_t index, int16_t lines = 1)
{
    Str255 text;
    AddLines(page, Text(index, text), lines);
}

StringPtr FromUTF8(const std::string& utf8, StringPtr out) { return CPUTF8StringToPString(utf8.c_str(), out); }

} // namespace

QLMDevisesScriptRunner* QLMSetDevisesScriptRunner(QLMDevisesScriptRunner* runner)
{
    QLMDevisesScriptRunner* previous = sRunner;
    sRunner = runner;
    return previous;
}

QLMDevisesScriptRunner* QLMGetDevisesScriptRunner() { return sRunner; }

// ---------------------------------------------------------------------------

QLMUserDevisesUpdater::QLMUserDevisesUpdater(QLMUserPreferences& group, void* owner, bool deleteWhenDone)
    : fGroup(group), fOwner(owner), fDeleteWhenDone(deleteWhenDone)
{
}

// Cutting the link keeps the open assistant's Finish and destructor from calling an updater that
// no longer exists.
QLMUserDevisesUpdater::~QLMUserDevisesUpdater()
{
    if (fResults)
        fResults->ForgetDialogOwner();
}

CPAssistantForm* QLMUserDevisesUpdater::GetResultsAssistant() const { return fResults; }

// Both assistants call this from their destructor; the comparison lets the end of the parameters
// assistant pass without touching a results assistant.
void QLMUserDevisesUpdater::AssistantGone(CPAssistantForm* assistant)
{
    if (static_cast<CPAssistantForm*>(fResults) == assistant)
        fResults = nullptr;
}

void QLMUserDevisesUpdater::Start(CPWebView* webView)
{
    fWebView = webView;
    auto* assistant = new QLMUserDevisesUpdateAssistantForm(fGroup, this, fOwner);
    // Nothing may follow this call: cancelling a self-deleting update deletes the updater before
    // the modal assistant returns.
    OpenAssistant(*assistant, true);
}

void QLMUserDevisesUpdater::DialogClosed(int16_t kind, const QLMUserDevisesUpdateParams& params, bool ok)
{
    if (kind == kParamsAssistant && ok) {
        Run(params);
        return;
    }
    if (kind == kResultsAssistant) {
        // Cleared before the delete, so the destructor does not reach into an assistant that has
        // closed.
        fResults = nullptr;
        if (fDeleteWhenDone)
            delete this;
        return;
    }
    // Quitting the parameters assistant ends a self-deleting update too.
    if (kind == kParamsAssistant && fDeleteWhenDone)
        delete this;
}

void QLMUserDevisesUpdater::Run(QLMUserDevisesUpdateParams params)
{
    // RateReceived reads importAll from fParams and adds to fRefused, so both must be ready before
    // the script runs.
    fParams = params;
    fRefused.clear();
    params.message[0] = 0;
    params.failed = false;
    std::unique_ptr<CPFileStream> log;
    if (params.log) {
        try {
            log = std::make_unique<CPFileStream>(params.logFile);
            log->Create(CPFourCC("ttxt"), CPFourCC("TEXT"), true, false);
            // The log holds what the sites answered: the user's alone.
            std::error_code error;
            // Narrowed before the script writes to the file; the error_code form does not throw,
            // so a file system that refuses still gets its log.
            std::filesystem::permissions(CPFileSpecToUTF8Path(params.logFile),
                                         std::filesystem::perms::owner_read | std::filesystem::perms::owner_write,
                                         error);
            log->Open(kCPReadWritePermission);
        } catch (...) {
            // A log that cannot be made does not stop the update: the runner is then given a null
            // log.
            log.reset();
        }
    }
    std::string url;
    QLMDevisesScriptRunner* runner = sRunner;
    if (runner && runner->GetScriptURL(url) && !url.empty()) {
        std::string folder = url, name;
        // The slash stays with the folder: a/b/cours.txt gives a/b/ and cours.txt. An address with
        // no slash leaves the name empty.
        if (const size_t slash = url.rfind('/'); slash != std::string::npos) {
            name = url.substr(slash + 1);
            folder = url.substr(0, slash + 1);
        }
        Str255 scriptName, reference;
        FromUTF8(name, scriptName);
        reference[0] = 0;
        if (CPResourceSet* devises = fGroup.GetDevisesSet())
            devises->GetResourceName(kReferenceDevise, reference);
        // Rates are stored as they arrive, through RateCallback, so a run that fails halfway keeps
        // what it has already written.
        const bool ran = runner->RunScript(folder, scriptName, reference, &QLMUserDevisesUpdater::RateCallback, this,
                                           params.message, fWebView, log.get());
        params.failed = !ran;
        // The script's own error (ACTION=ERREUR) ends on the error page too.
        if (params.message[0] != 0)
            params.failed = true;
        // Refused rates come last and replace any message of the script. Two bad codes read as
        // "Cours incorrect : USD, GBP", while the good rates stay stored.
        if (!fRefused.empty()) {
            std::string text = "Cours incorrect : ";
            for (size_t i = 0; i < fRefused.size(); ++i)
                text += (i ? ", " : "") + fRefused[i];
            FromUTF8(text, params.message);
            params.failed = true;
        }
    } else {
        params.failed = true;
    }
    // Covers a missing runner, a missing address and a script that failed without a word, so the
    // error page has a text to show.
    if (params.failed && params.message[0] == 0)
        FromUTF8("Le service de mise \xC3\xA0 jour des devises n'a pas r\xC3\xA9pondu.", params.message);
    log.reset();
    fParams.failed = params.failed;
    CPCopyPString(params.message, fParams.message);
    auto* results = new QLMUserDevisesUpdateParamsAssistantForm(fGroup, this, fOwner);
    // CreatePage picks the page from failed, and the error page takes message when it is built, so
    // both go in before the assistant opens.
    results->GetParams().failed = params.failed;
    CPCopyPString(params.message, results->GetParams().message);
    // Set before opening, so that an assistant closed or deleted during OpenAssistant is still
    // recognised and leaves no dangling pointer.
    fResults = results;
    OpenAssistant(*results, false);
}

bool QLMUserDevisesUpdater::RateCallback(void* updater, ConstStringPtr code, ConstStringPtr name, CPDate date,
                                         double rate)
{
    return static_cast<QLMUserDevisesUpdater*>(updater)->RateReceived(code, name, date, rate);
}

// Every path returns true, so a skipped or refused rate looks the same to the runner as a stored
// one.
bool QLMUserDevisesUpdater::RateReceived(ConstStringPtr code, ConstStringPtr name, CPDate, double rate)
{
    std::string upper(CPPStringView(code));
    for (char& c : upper)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    if (upper.empty())
        return true;
    CPResourceSet* devises = fGroup.GetDevisesSet();
    if (!devises)
        return true;
    Str255 key;
    CPSetPString(key, upper.c_str());
    const ResID id = devises->HasNamedResource(key) ? devises->GetIdOfName(key) : 0;
    const bool known = id != 0;
    // Tested before the rate, so a bad rate for a currency the user did not ask for is not
    // reported as an error.
    if (!known && !fParams.importAll)
        return true;
    // A rate that is no finite number above 0 is refused, and named on the error page.
    if (!std::isfinite(rate) || rate <= 0) {
        // isfinite is needed beside the comparison: NaN <= 0 is false, so NaN would otherwise pass
        // as a rate.
        fRefused.push_back(upper);
        return true;
    }
    Devise devise;
    if (known) {
        // Read first, so that only taux and base change and the rest of the user's record is
        // written back as it was.
        if (!devises->TryReadResource(id, &devise, int32_t(sizeof devise)))
            return true;
        devise.Set(Devise::taux, rate);
        devise.Set(Devise::base, 1.0);
        devises->WriteResource(id, &devise, int32_t(sizeof devise));
        return true;
    }
    InitDevise(devise);
    std::string_view shown = CPPStringView(name);
    if (shown.size() > kNameLength)
        shown = shown.substr(0, kNameLength);
    devise.SetText(Devise::monnaie, shown);
    devise.Set(Devise::taux, rate);
    devise.Set(Devise::base, 1.0);
    // The code becomes the record's name, so the same code reported again in this run takes the
    // known branch and updates this record.
    devises->AddResource(devises->NewUniqueId(), key, &devise, int32_t(sizeof devise));
    return true;
}

// ---------------------------------------------------------------------------

QLMUserDevisesUpdateAssistantBase::QLMUserDevisesUpdateAssistantBase(
    QLMUserPreferences& group, CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner, int16_t kind,
    void* windowOwner)
    : CPAssistantForm(windowOwner, Title().text), CPDialogOwned_T<QLMUserDevisesUpdateParams>(owner, kind),
      fGroup(group)
{
}

QLMUserDevisesUpdateAssistantBase::~QLMUserDevisesUpdateAssistantBase()
{
    // The cast yields null when the owner was forgotten or is of another class, and then nobody is
    // told.
    if (auto* updater = dynamic_cast<QLMUserDevisesUpdater*>(fDialogOwner))
        updater->AssistantGone(this);
}

void QLMUserDevisesUpdateAssistantBase::Finish(bool ok)
{
    // The owner is told once the assistant is gone.
    CPDialogOwnedStackReturn_T<QLMUserDevisesUpdateParams> told(fDialogOwner, fParams, fKind, ok);
    // The form may be gone after this, which is why told holds copies of the parameters and the
    // kind; no member may be read below.
    CPAssistantForm::Finish(ok);
}

QLMUserDevisesUpdateAssistantForm::QLMUserDevisesUpdateAssistantForm(
    QLMUserPreferences& group, CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner, void* windowOwner)
    : QLMUserDevisesUpdateAssistantBase(group, owner, QLMUserDevisesUpdater::kParamsAssistant, windowOwner)
{
}

CPAssistantFormPanel* QLMUserDevisesUpdateAssistantForm::CreatePage(int16_t page)
{
    if (page == 1)
        return new QLMUserDevisesUpdateAssistantWelcomePanel(*this);
    if (page == 2)
        return new QLMUserDevisesUpdateAssistantUpdatePanel(*this);
    return nullptr;
}

bool QLMUserDevisesUpdateAssistantForm::GetNextPage(int16_t& page)
{
    if (page != 1)
        return false;
    page = 2;
    return true;
}

bool QLMUserDevisesUpdateAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page != 2)
        return false;
    page = 1;
    return true;
}

QLMUserDevisesUpdateParamsAssistantForm::QLMUserDevisesUpdateParamsAssistantForm(
    QLMUserPreferences& group, CPDialogOwner_T<QLMUserDevisesUpdateParams>* owner, void* windowOwner)
    : QLMUserDevisesUpdateAssistantBase(group, owner, QLMUserDevisesUpdater::kResultsAssistant, windowOwner)
{
}

CPAssistantFormPanel* QLMUserDevisesUpdateParamsAssistantForm::CreatePage(int16_t page)
{
    if (page != 1)
        return nullptr;
    if (GetParams().failed)
        return new QLMUserDevisesUpdateAssistantErrorPanel(*this);
    return new QLMUserDevisesUpdateAssistantDonePanel(*this);
}

bool QLMUserDevisesUpdateParamsAssistantForm::GetNextPage(int16_t&) { return false; }

// ---------------------------------------------------------------------------

QLMUserDevisesUpdateAssistantWelcomePanel::QLMUserDevisesUpdateAssistantWelcomePanel(
    QLMUserDevisesUpdateAssistantBase& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
    Str255 text;
    SetAssistantTitle(Text(45, text));
    SetPageTitle(Text(46, text));
    AddText(this, 47);
    fImport = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 4, 18, Text(48, text),
                                          form.GetParams().importAll ? 1 : 0);
    // "… support technique ^1." with "de" or "d'" and the publisher's name.
    Str255 publisher, joined;
    Text(49, text);
    GetAppListString(kPublisherTexts, 1, publisher);
    CPReplaceParam(text, '1', CPUTF8StringToPString(CPFrenchOf(CPPStringToUTF8String(publisher)), joined));
    AddLines(this, text, 2);
    fLog = new CPAssistantFormCheckBox(this, 8, 20, 400, 10, 4, 18, Text(50, text), form.GetParams().log ? 1 : 0);
    AddText(this, 51);
}

void QLMUserDevisesUpdateAssistantWelcomePanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    QLMUserDevisesUpdateParams& params = fForm.GetParams();
    params.importAll = fImport->GetIntValue() != 0;
    const bool wanted = fLog->GetIntValue() != 0;
    // The two differ only when the user has just switched the box, so a later call for the same
    // state asks for no second file.
    if (item == static_cast<CPFormViewItem*>(fLog) && wanted != params.log) {
        if (wanted) {
            Str255 message, name;
            CPFileSpec chosen;
            params.log = CPAskFileToSave(Text(52, message), Text(53, name), nullptr, CPFourCC("TEXT"), chosen);
            if (params.log)
                params.logFile = chosen;
        } else {
            params.log = false;
        }
        // Shows the real outcome: cancelling the file panel leaves log false, so the box the user
        // just ticked is cleared again.
        fLog->SetIntValue(params.log ? 1 : 0);
    }
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

QLMUserDevisesUpdateAssistantUpdatePanel::QLMUserDevisesUpdateAssistantUpdatePanel(
    QLMUserDevisesUpdateAssistantBase& form)
    : CPAssistantFormPanel(&form, 40)
{
    Str255 text;
    SetAssistantTitle(Text(54, text));
    SetPageTitle(Text(55, text));
    AddText(this, 56, 3);
    AddText(this, 57, 2);
    AddText(this, 58, 2);
    AddText(this, 59, 2);
}

QLMUserDevisesUpdateAssistantResultPanel::QLMUserDevisesUpdateAssistantResultPanel(
    QLMUserDevisesUpdateAssistantBase& form)
    : CPAssistantFormPanel(&form, 40), fForm(form)
{
}

void QLMUserDevisesUpdateAssistantResultPanel::HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag)
{
    // Set before the base class handles the button, since that may finish the assistant and copy
    // its parameters for the owner.
    if (item && item->GetId() == kAssistantNextId)
        fForm.GetParams().showList = true;
    CPAssistantFormPanel::HandleItemChanged(form, item, flag);
}

QLMUserDevisesUpdateAssistantDonePanel::QLMUserDevisesUpdateAssistantDonePanel(
    QLMUserDevisesUpdateAssistantBase& form)
    : QLMUserDevisesUpdateAssistantResultPanel(form)
{
    Str255 text;
    SetAssistantTitle(Text(61, text));
    SetPageTitle(Text(62, text));
    AddText(this, 63, 2);
}

QLMUserDevisesUpdateAssistantErrorPanel::QLMUserDevisesUpdateAssistantErrorPanel(
    QLMUserDevisesUpdateAssistantBase& form)
    : QLMUserDevisesUpdateAssistantResultPanel(form)
{
    Str255 text;
    SetAssistantTitle(Text(64, text));
    SetPageTitle(Text(66, text));
    new CPAssistantFormStaticText(this, 2, 0, 0, 10, 8, 36, form.GetParams().message);
}
