/*
 * Runs a step-by-step dialog that creates a new account file: empty, from a model file, or with
 * settings taken from another account. CreatePage builds the pages on demand; they take starting
 * values from the form and write the user's choices back to it, so the form carries the state from
 * page to page. The kind chosen on page 2 decides the route, either to one of pages 3 to 5 or
 * through pages 6 and 7. When the dialog ends with OK, Finish passes the collected choices to
 * QLMCreateNewCompte, which makes the file and, if asked, adds it to the group.
 */
#include "editors/QLMNewCompteAssistant.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMAssistantTexts.h"
#include "group/QLMUserPreferences.h"
#include "platform/CPDocumentTypes.h"
#include "group/QLMUserServices.h"
#include "ui/CPAssistantFormItem.h"

#include <array>

namespace {

constexpr int16_t kTitles = 423, kWindowTitle = 1;
constexpr int16_t kTexts = 435;
// One type code filters the model list, the panel that asks for a source account and the panel
// that asks where to save, so all three agree on what counts as an account file.
constexpr OSType kCompteType = CPFourCC("CPT3");
constexpr int16_t kRudavarModels = 9;

// A Pascal string: the first byte is the length, 4 for ".cpt", and must change along with the
// text.
const unsigned char kCompteExtension[] = "\x04.cpt";

StringPtr ListText(int16_t item, StringPtr out) { return CPGetIndString(kTexts, item, out); }

class Page : public CPAssistantFormPanel {
public:
    Page(QLMNewCompteAssistantForm* form, int16_t titleHeight) : CPAssistantFormPanel(form, titleHeight), fForm(*form)
    {
    }

protected:
    void Heading(ConstStringPtr heading, ConstStringPtr text)
    {
        SetAssistantTitle(heading);
        SetPageTitle(text);
    }
    // Choices that must outlast a page belong here, because CreatePage makes a new page object on
    // every call.
    QLMNewCompteAssistantForm& fForm;
};

// ---------------------------------------------------------------------------
// Page 1

class WelcomePage : public Page {
public:
    explicit WelcomePage(QLMNewCompteAssistantForm* form) : Page(form, 54)
    {
        Str255 heading, text;
        Heading(ListText(2, heading), ListText(3, text));
    }
};

// ---------------------------------------------------------------------------
// Page 2: the kind, the model and the source account

class KindPage : public Page {
public:
    // The radio buttons stand in the order of the kind's values, 1 to 4, and HandleItemChanged
    // relies on that order. The pop-ups must be filled before UpdateNext, which compares the
    // chosen entry with the position of "Autre..." set by FillRudavar.
    explicit KindPage(QLMNewCompteAssistantForm* form) : Page(form, 54)
    {
        Str255 heading, text;
        Heading(ListText(4, heading), ListText(5, text));
        const int16_t kind = int16_t(fForm.fKind);
        fRadios[0] = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 15, 20, ListText(6, text), 1, kind == 1);
        fRadios[1] = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 10, 20, ListText(7, text), 1, kind == 2);
        fRadios[2] = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 10, 20, ListText(8, text), 1, kind == 3);
        fModelPopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 16, 5, 24);
        fRadios[3] = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 10, 20, ListText(9, text), 1, kind == 4);
        fComptePopUp = new CPAssistantFormPopUp(this, 1, 0, 200, 16, 5, 24);
        FillModels();
        FillRudavar();
        UpdateNext();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Button k stands for kind k + 1, so the third button (k = 2) gives 3. If no button is on,
        // the form keeps the kind it had.
        for (int16_t k = 0; k < 4; ++k)
            if (fRadios[k]->GetIntValue() != 0)
                fForm.fKind = QLMNewCompteKind(k + 1);
        // Touching the model pop-up implies the model kind, so its button is switched on too. The
        // kind is set by hand because the loop above ran while that button was still off.
        if (item == fModelPopUp && fRadios[2]->GetIntValue() == 0) {
            fRadios[2]->SetIntValue(1);
            fForm.fKind = QLMNewCompteKind::kModel;
        } else {
            if (item == fComptePopUp)
                ComptePopUpChanged();
            // The choices go into the form before the base class receives the Next click, since
            // the following pages read them from there.
            if (item && item->GetId() == kAssistantNextId)
                StoreChoices();
        }
        UpdateNext();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormPopUp* GetModelPopUp() const { return fModelPopUp; }
    CPAssistantFormPopUp* GetComptePopUp() const { return fComptePopUp; }

private:
    // Lists the visible account files of the models folder. A spec and its pop-up entry are
    // appended together, so entry i of the pop-up is item i of fModels; a file skipped in one must
    // be skipped in the other. Without a container or a folder the list stays empty.
    void FillModels()
    {
        CPFileSpec folder;
        QLMUserContainer* container = fForm.GetGroup().GetServices().container;
        if (container && container->GetApplicationFolder(kRudavarModels, folder)) {
            CPArray_T<CPFileSpec> entries;
            CPListFolder(folder, entries, false, false);
            for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
                CPFileSpec spec;
                entries.GetItem(i, spec);
                if (!CPFileExists(spec) || !CPIsFileVisible(spec) || CPGetDocumentType(spec) != kCompteType)
                    continue;
                Str255 name;
                CPGetFileName(spec, name, true);
                fModels.AddItem(spec);
                fModelPopUp->AppendItem(name, true, false, false);
            }
        }
        if (fModels.GetCount() == 0)
            return;
        fModelPopUp->SetValue(1);
        Str255 remembered;
        // A model chosen earlier is found again by its displayed name, which is all the pop-up
        // holds. If it is no longer listed, the first entry stays selected.
        if (CPFileSpecIsEmpty(fForm.fModelFile) || !CPGetFileName(fForm.fModelFile, remembered, true))
            return;
        for (int16_t i = 1; i <= int16_t(fModels.GetCount()); ++i) {
            Str255 text;
            fModelPopUp->GetItemText(i, text);
            if (CPPStringView(text) == CPPStringView(remembered)) {
                fModelPopUp->SetValue(i);
                break;
            }
        }
    }

    // Lists the group's accounts whose files exist, then "Autre..." as the last entry. Missing
    // files are skipped, so a pop-up position is an index into fRudavar and not a position in the
    // group: with four accounts and the second one missing, the entries are 1 to 3 and "Autre..."
    // is 4. With no account at all, "Autre..." is entry 1.
    void FillRudavar()
    {
        QLMUserPreferences& group = fForm.GetGroup();
        fOtherPosition = 1;
        for (int16_t p = 1, n = group.GetCompteCount(); p <= n; ++p) {
            CPFileSpec spec;
            if (!group.GetCompteFileSpec(p, spec, false) || !CPFileExists(spec))
                continue;
            Str255 name;
            CPGetFileName(spec, name, true);
            fRudavar.AddItem(spec);
            fComptePopUp->AppendItem(name, true, false, false);
            fOtherPosition = int16_t(fRudavar.GetCount() + 1);
        }
        Str255 other;
        fComptePopUp->AppendItem(OtherText(other), true, false, false);
        fComptePopUp->SetValue(1);
    }

    static StringPtr OtherText(StringPtr out) { return QLMAssistantText("Autre...", out); }

    // Choosing an account implies the copy kind. Choosing "Autre..." asks for a file, and the
    // entry then shows that file's name.
    void ComptePopUpChanged()
    {
        if (fRadios[3]->GetIntValue() == 0) {
            fRadios[3]->SetIntValue(1);
            fForm.fKind = QLMNewCompteKind::kCopy;
        }
        // Moved onto by the keys, "Autre..." waits to be chosen from the open list before it asks for the file.
        if (fComptePopUp->GetValue() == fOtherPosition && fComptePopUp->ChosenByMove())
            return;
        if (fComptePopUp->GetValue() == fOtherPosition) {
            Str255 prompt;
            CPFileSpec chosen;
            if (CPAskFileToOpen(QLMAssistantText("Veuillez indiquer le compte", prompt), nullptr, &kCompteType, 1,
                                chosen)) {
                fOther = chosen;
                fHasOther = true;
                Str255 pattern, name, text;
                CPGetFileName(chosen, name, true);
                // The label is rebuilt from the pattern each time, so a file named Maison gives
                // "Autre : Maison" and a later choice replaces it instead of adding to it.
                fComptePopUp->SetItemText(fOtherPosition,
                                          QLMAssistantReplace(QLMAssistantText("Autre : ^1", pattern), name, text));
            } else if (!fHasOther) {
                // Cancelling with no outside file chosen so far returns to the last settled entry.
                // If one was chosen before, it stays in force and so does the selection.
                fComptePopUp->SetValue(fLastSelected);
                Str255 other;
                fComptePopUp->SetItemText(fOtherPosition, OtherText(other));
            }
        }
        // Not reached when the keys merely pass over "Autre...", so a cancel later on still goes
        // back to the entry selected before that.
        fLastSelected = int16_t(fComptePopUp->GetValue());
    }

    // The model is stored whatever the kind, so that it is selected again if the page is rebuilt;
    // with no models listed the form's spec is left alone. The source account is stored for the
    // copy kind only.
    void StoreChoices()
    {
        const int32_t model = fModelPopUp->GetValue();
        if (model >= 1 && uint32_t(model) <= fModels.GetCount())
            fModels.GetItem(uint32_t(model), fForm.fModelFile);
        if (fForm.fKind != QLMNewCompteKind::kCopy)
            return;
        const int32_t chosen = fComptePopUp->GetValue();
        if (chosen == fOtherPosition)
            fForm.fCopyOptions.source = fOther;
        else if (chosen >= 1 && uint32_t(chosen) <= fRudavar.GetCount())
            fRudavar.GetItem(uint32_t(chosen), fForm.fCopyOptions.source);
    }

    // Next is blocked in one case only: copying is selected, the pop-up is on "Autre..." and no
    // file has been picked for it.
    void UpdateNext()
    {
        SetButtonEnabled(kAssistantNextId, !(fRadios[3]->GetIntValue() != 0 &&
                                             fComptePopUp->GetValue() == fOtherPosition && !fHasOther));
    }

    std::array<CPAssistantFormRadioBtn*, 4> fRadios{};
    CPAssistantFormPopUp* fModelPopUp = nullptr;
    CPAssistantFormPopUp* fComptePopUp = nullptr;
    CPArray_T<CPFileSpec> fModels;
    CPArray_T<CPFileSpec> fRudavar;
    // The entry to return to when the file panel is cancelled.
    int16_t fLastSelected = 1;
    bool fHasOther = false;
    CPFileSpec fOther{};
    // One past the last account in fRudavar; entries below it index that array.
    int16_t fOtherPosition = 1;
};

// ---------------------------------------------------------------------------
// Pages 3, 4, 5 and 7: where and under which name

// A typed name that cannot be one file's name in the folder.
bool IsFileName(std::string_view name)
{
    // True when the name can serve as it stands: "Maison" passes, while "", ".cache" and "a/b" do
    // not. A slash would lead into another folder, a leading dot would hide the file or mean "."
    // or "..", and a null character would cut the name short wherever it is read as a C string.
    return !name.empty() && name.front() != '.' && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// One class serves four page numbers, which differ in their heading, their closing text and, for
// page 4, the moment the flags are stored. Page 7 ends the copy route and names the source
// account, so the source must already be in the form when it is built.
class PlacePage : public Page {
public:
    PlacePage(QLMNewCompteAssistantForm* form, int16_t number) : Page(form, 36), fNumber(number)
    {
        Str255 heading, text;
        if (number == 7)
            QLMAssistantText("Étape 3 : Création du compte...", heading);
        else
            ListText(number == 3 ? 10 : number == 4 ? 13 : 16, heading);
        Heading(heading, QLMAssistantText("Veuillez indiquer à quel endroit et sous quel nom créer le compte :", text));
        fInGroupFolder = new CPAssistantFormRadioBtn(
            this, 2, 10, 0, 16, 10, 20, QLMAssistantText("Dans le même dossier que le groupe de comptes", text), 1,
            fForm.fInGroupFolder);
        new CPAssistantFormStaticText(this, 2, 35, 0, 16, 10, 18, QLMAssistantText("Nom du compte :", text));
        fName = new CPAssistantFormEditText(this, 3, 160, 220, 12, 1, 22, fForm.fName, true);
        fOtherPlace = new CPAssistantFormRadioBtn(this, 2, 10, 0, 16, 10, 20,
                                                  QLMAssistantText("À un autre endroit", text), 1,
                                                  !fForm.fInGroupFolder);
        new CPAssistantFormStaticText(
            this, 2, 0, 0, 16, 20, 36,
            QLMAssistantText("Attention : notez bien l'endroit où vous aurez choisi de créer le compte.", text));
        fAddToGroup = new CPAssistantFormCheckBox(this, 2, 0, 0, 16, 15, 20, ListText(12, text), fForm.fAddToGroup);
        Str255 closing;
        switch (number) {
        case 3: ListText(11, closing); break;
        case 4: ListText(14, closing); break;
        case 5: ListText(17, closing); break;
        default: {
            Str255 pattern, name;
            name[0] = 0;
            CPGetFileName(fForm.fCopyOptions.source, name, true);
            QLMAssistantReplace(
                QLMAssistantText("Cliquez sur Suite pour créer le nouveau compte à partir du compte ^1.", pattern),
                name, closing);
        }
        }
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 36, closing);
        UpdateNext();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        const bool next = item && item->GetId() == kAssistantNextId;
        // On page 4 the form keeps its former flags until Next is pressed; on the other pages
        // every change is stored at once.
        if (fNumber != 4 || next)
            StoreFlags();
        // Returning here keeps the click from the base class, so the user stays on the page after
        // a cancel or a refused name. The flags have been stored by then, but fNewFile is
        // unchanged.
        if (next && !StoreFile())
            return;
        UpdateNext();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    void StoreFlags()
    {
        fForm.fAddToGroup = fAddToGroup->GetIntValue() != 0;
        fForm.fInGroupFolder = fInGroupFolder->GetIntValue() != 0;
    }

    // Settles fNewFile and returns true only when it is set. The other-place branch takes the file
    // from the save panel; the group-folder branch builds it from the typed name, the extension
    // and the folder that holds the group's file.
    bool StoreFile()
    {
        if (fInGroupFolder->GetIntValue() == 0) {
            Str255 message;
            QLMAssistantText("Nouveau compte", message);
            CPFileSpec chosen;
            if (!CPAskFileToSave(message, message, nullptr, kCompteType, chosen))
                return false;
            fForm.fNewFile = chosen;
            return true;
        }
        Str255 name;
        fName->GetText(name, 255);
        if (name[0] == 0)
            return false;
        // Stored before the checks, so a refused name is still the one proposed if the page is
        // built again.
        CPCopyPString(name, fForm.fName);
        Str255 pattern, text;
        if (!IsFileName(CPPStringView(name))) {
            CPShowAlert(QLMAssistantReplace(
                QLMAssistantText("Le nom ^1 ne peut pas servir de nom de fichier.", pattern), name, text));
            return false;
        }
        CPFileSpec groupFile, folder, file;
        fForm.GetGroup().GetFileSpec(groupFile);
        // The user types the name without its extension: "Maison" becomes "Maison.cpt". The tests
        // for an existing file below must use this full name.
        const CPPString fileName(name, kCompteExtension);
        // The spec is made whether the file exists or not.
        if (CPGetParentFolder(groupFile, folder))
            CPMakeFileSpecInFolder(folder, fileName.GetPtr(), file);
        if (CPFileSpecIsEmpty(file)) {
            CPShowAlertFromList(258, 1);
            return false;
        }
        // A folder of the same name blocks the file just as another file would, hence both tests.
        if (CPFileExists(file) || CPFolderExists(file)) {
            CPShowAlert(QLMAssistantReplace(QLMAssistantText("Un fichier portant le nom ^1 existe déjà !", pattern),
                                            name, text));
            return false;
        }
        fForm.fNewFile = file;
        return true;
    }

    // The typed name matters only for the group's folder; with the other place selected, the save
    // panel supplies the name and an empty field is accepted.
    void UpdateNext()
    {
        Str255 name;
        fName->GetText(name, 255);
        SetButtonEnabled(kAssistantNextId, fOtherPlace->GetIntValue() != 0 || name[0] != 0);
    }

    int16_t fNumber;
    CPAssistantFormRadioBtn* fInGroupFolder;
    CPAssistantFormEditText* fName;
    CPAssistantFormRadioBtn* fOtherPlace;
    CPAssistantFormCheckBox* fAddToGroup;
};

// ---------------------------------------------------------------------------
// Page 6: what the new account takes from the other

class CopyPage : public Page {
public:
    // The boxes start from the form's copy options, so ticks stored earlier come back when the
    // page is rebuilt.
    explicit CopyPage(QLMNewCompteAssistantForm* form) : Page(form, 36)
    {
        Str255 pattern, name, text;
        name[0] = 0;
        CPGetFileName(fForm.fCopyOptions.source, name, true);
        Heading(QLMAssistantText("Étape 2 : Choix des informations à recopier...", text),
                QLMAssistantReplace(
                    QLMAssistantText("Cochez les éléments que vous souhaitez récupérer à partir du compte ^1 :",
                                     pattern),
                    name, text));
        QLMCompteCopyOptions& o = fForm.fCopyOptions;
        fCategories = Left("Catégories", o.categories, 20);
        fAffectations = Right("Affectations", o.affectations);
        fModes = Left("Modes", o.modes, 10);
        fChequiers = Right("Chéquiers", o.chequiers);
        fOpAutos = Left("Opérations automatiques", o.opAutos, 10);
        fOpPredefinies = Right("Opérations prédéfinies", o.opPredefinies);
        fLibelles = Left("Libellés bancaires", o.libelles, 10);
        fSousOpPredefinies = Right("Sous-opérations prédéfinies", o.sousOpPredefinies);
        fSelections = Left("Sélections", o.selections, 10);
        fFiltres = Right("Filtres", o.filtres);
        fBanque = Box("Préférences Banque, Identité et Relevé Internet", o.banque, 2, 0, 0, 16, 10);
        fSoldes = Box("Solde du compte comme report du nouveau compte", o.soldes, 2, 0, 0, 16, 10);
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Selections and filters need categories, modes and affectations, so touching either box
        // turns those three on. This must come before the next test: if Sélections were ticked
        // while Modes was off, running that test first would clear the new tick.
        if (item == fSelections || item == fFiltres)
            for (CPAssistantFormCheckBox* box : {fCategories, fModes, fAffectations})
                box->SetIntValue(1);
        // The same rule the other way round: unticking Modes, for example, clears both Sélections
        // and Filtres.
        if (!On(fCategories) || !On(fAffectations) || !On(fModes))
            for (CPAssistantFormCheckBox* box : {fSelections, fFiltres})
                box->SetIntValue(0);
        // Stored after the two rules have run, so the options never ask for selections or filters
        // without the three items they depend on.
        if (item && item->GetId() == kAssistantNextId)
            Store();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    static bool On(CPAssistantFormCheckBox* box) { return box->GetIntValue() != 0; }

    CPAssistantFormCheckBox* Box(const char* title, bool value, int16_t h, int16_t ho, int16_t w, int16_t v,
                                 int16_t vo)
    {
        Str255 text;
        return new CPAssistantFormCheckBox(this, h, ho, w, v, vo, 20, QLMAssistantText(title, text), value);
    }
    CPAssistantFormCheckBox* Left(const char* title, bool value, int16_t gap)
    {
        return Box(title, value, 3, 0, 180, 16, gap);
    }
    CPAssistantFormCheckBox* Right(const char* title, bool value) { return Box(title, value, 14, 10, 200, 19, 0); }

    void Store()
    {
        QLMCompteCopyOptions& o = fForm.fCopyOptions;
        o.categories = On(fCategories);
        o.affectations = On(fAffectations);
        o.modes = On(fModes);
        o.chequiers = On(fChequiers);
        o.opAutos = On(fOpAutos);
        o.opPredefinies = On(fOpPredefinies);
        o.sousOpPredefinies = On(fSousOpPredefinies);
        o.libelles = On(fLibelles);
        o.selections = On(fSelections);
        o.filtres = On(fFiltres);
        o.banque = On(fBanque);
        o.soldes = On(fSoldes);
    }

    // Set in the constructor body and without initial values; HandleItemChanged and Store read
    // them without a null test, so each one must be created there.
    CPAssistantFormCheckBox *fCategories, *fAffectations, *fModes, *fChequiers, *fOpAutos, *fOpPredefinies,
        *fLibelles, *fSousOpPredefinies, *fSelections, *fFiltres, *fBanque, *fSoldes;
};

} // namespace

// ---------------------------------------------------------------------------
// The assistant

QLMNewCompteAssistantForm::QLMNewCompteAssistantForm(QLMUserPreferences& group, QLMNewCompteMaker& maker)
    : CPAssistantForm(&group, CPPString(kTitles, kWindowTitle).GetPtr()), fGroup(group), fMaker(maker)
{
    // The name first proposed on the place pages, until the user types another.
    QLMAssistantText("Compte chèque", fName);
}

// Returns a new page for each request and null for an unknown number. The page numbers must match
// those used by GetNextPage and GetPreviousPage.
CPAssistantFormPanel* QLMNewCompteAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new WelcomePage(this);
    case 2: return new KindPage(this);
    case 3:
    case 4:
    case 5:
    case 7: return new PlacePage(this, page);
    case 6: return new CopyPage(this);
    default: return nullptr;
    }
}

// Writes the number of the page that follows and returns whether the step is valid. The place
// pages 3, 4, 5 and 7 end their route, which is given as -1 together with true, while an unknown
// page gives false.
bool QLMNewCompteAssistantForm::GetNextPage(int16_t& page)
{
    switch (page) {
    case 1: page = 2; return true;
    // The kind's value plus 2 is the page: the model kind, 3, leads to page 5 and the copy kind,
    // 4, to page 6. A new kind or a renumbered page breaks this sum. The page is written even for
    // a kind out of range, so the result has to be tested first.
    case 2: page = int16_t(int16_t(fKind) + 2); return fKind >= QLMNewCompteKind::kEmpty && fKind <= QLMNewCompteKind::kCopy;
    case 3:
    case 4:
    case 5:
    case 7: page = -1; return true;
    case 6: page = 7; return true;
    default: return false;
    }
}

// Pages 3 to 6 all go back to the choice of kind, whichever route led there; page 7 is reached
// only from page 6. Page 1 has nothing before it and gives false.
bool QLMNewCompteAssistantForm::GetPreviousPage(int16_t& page)
{
    switch (page) {
    case 2: page = 1; return true;
    case 3:
    case 4:
    case 5:
    case 6: page = 2; return true;
    case 7: page = 6; return true;
    default: return false;
    }
}

// Everything needed is copied into locals before the base class finishes, and no member is read
// after that call, so the rest does not depend on the form still existing. Keep any new option to
// this pattern.
void QLMNewCompteAssistantForm::Finish(bool ok)
{
    const QLMNewCompteKind kind = fKind;
    const CPFileSpec newFile = fNewFile, modelFile = fModelFile;
    const QLMCompteCopyOptions options = fCopyOptions;
    const bool addToGroup = fAddToGroup;
    QLMUserPreferences& group = fGroup;
    QLMNewCompteMaker& maker = fMaker;
    CPAssistantForm::Finish(ok);
    if (!ok)
        return;
    QLMCompte* compte = nullptr;
    // A model leaves compte null even on success, because CreateFromModel has the group open the
    // file itself; ShowCompte is for accounts made by the maker.
    if (QLMCreateNewCompte(kind, newFile, modelFile, options, addToGroup, group, maker, compte) && compte)
        maker.ShowCompte(*compte);
}

void QLMRunNewCompteAssistant(QLMUserPreferences& group, QLMNewCompteMaker& maker)
{
    // Not deleted here: the form has to outlive this function if it is still open on return.
    // Finish uses group and maker again, so both must exist until the assistant ends.
    auto* assistant = new QLMNewCompteAssistantForm(group, maker);
    assistant->Open(true);
}

namespace {

// The file may be null for a message without ^1; the name is then an empty string.
void ShowModelFailure(const char* pattern, const CPFileSpec* file)
{
    Str255 text, name, message;
    name[0] = 0;
    if (file)
        CPGetFileName(*file, name, false);
    CPShowAlert(QLMAssistantReplace(QLMAssistantText(pattern, text), name, message));
}

// Creates the account by copying the model file. All the checks come before the copy, so a refusal
// leaves the disk and the group as they were.
bool CreateFromModel(const CPFileSpec& newFile, const CPFileSpec& modelFile, bool addToGroup,
                     QLMUserPreferences& group, QLMNewCompteMaker& maker)
{
    CPFileSpec folder;
    if (!CPGetParentFolder(newFile, folder) || !CPFolderExists(folder))
        return false;
    if (CPFileSpecIsEmpty(modelFile)) {
        ShowModelFailure("Aucun modèle de compte n'a été choisi.", nullptr);
        return false;
    }
    if (!CPFileExists(modelFile)) {
        ShowModelFailure("Le modèle ^1 est introuvable.", &modelFile);
        return false;
    }
    // Tested here as well because StoreFile makes this check only for names in the group's folder,
    // and a file may have appeared since.
    if (CPFileExists(newFile) || CPFolderExists(newFile)) {
        ShowModelFailure("Un fichier portant le nom ^1 existe déjà !", &newFile);
        return false;
    }
    Str255 name;
    CPGetFileName(newFile, name, true);
    if (!maker.CopyFileToFolder(modelFile, folder, name))
        return false;
    // Done only after the copy has succeeded, so a failed copy leaves no entry in the group.
    if (addToGroup)
        group.AddCompte(newFile, 0);
    // The account is opened whether or not it joined the group, and the outcome of opening does
    // not change the result.
    group.OpenCompteFile(newFile, true, false);
    return true;
}

} // namespace

// Makes the account for the given kind and returns whether that worked. On success out holds the
// new account, except for a model, where it stays null; on failure it is null too.
bool QLMCreateNewCompte(QLMNewCompteKind kind, const CPFileSpec& newFile, const CPFileSpec& modelFile,
                        const QLMCompteCopyOptions& options, bool addToGroup, QLMUserPreferences& group,
                        QLMNewCompteMaker& maker, QLMCompte*& out)
{
    out = nullptr;
    if (kind == QLMNewCompteKind::kModel)
        return CreateFromModel(newFile, modelFile, addToGroup, group, maker);
    // The model kind has already left, so this lets through the two empty kinds and the copy.
    if (kind < QLMNewCompteKind::kEmpty || kind > QLMNewCompteKind::kCopy)
        return false;
    QLMCompte* compte = maker.CreateCompte(newFile);
    if (!compte)
        return false;
    out = compte;
    if (addToGroup) {
        CPFileSpec spec = newFile;
        // For this kind the spec added to the group is the one the account reports, with newFile
        // as the starting value.
        if (kind == QLMNewCompteKind::kEmptySetUp)
            compte->GetFileSpec(spec);
        group.AddCompte(spec, 0);
    }
    // The account is already in the group here, so what happens in the setup assistant or the copy
    // does not decide whether it is listed. A plain empty account needs neither step.
    if (kind == QLMNewCompteKind::kEmptySetUp)
        maker.RunSetupAssistant(*compte);
    else if (kind == QLMNewCompteKind::kCopy)
        compte->CopySettingsFromFile(options);
    return true;
}
