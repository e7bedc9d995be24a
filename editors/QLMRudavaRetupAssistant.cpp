/*
 * Guides the user through setting up an account in twelve pages: preferences, carried-forward
 * amount, categories and other reference records, cheque books and the link between a mode and its
 * book. The form creates pages by number and moves one page at a time, and each page writes
 * straight to the account when a button is pressed, so going back undoes nothing. The pages derive
 * from Page, which gives them the account and the numbered heading. Records come from model files
 * or from the account's group, which may be absent, and records of one kind go into the matching
 * set of the account.
 */
#include "editors/QLMRudavaRetupAssistant.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMAssistantTexts.h"
#include "editors/QLMEntrySets.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/MontantSet.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMTiersDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"
#include "ui/CPAssistantFormItem.h"
#include "ui/CPChooseItemDialog.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int16_t kTexts = 435, kEndTexts = 436;
constexpr int16_t kLibErrors = 258, kBadAmount = 11;

// The text is returned as well as written to out, so a call can stand as an argument. Two texts in
// one expression need two buffers.
StringPtr Text(int16_t item, StringPtr out) { return CPGetIndString(kTexts, item, out); }

// Base of the pages. The step shown is one less than the page number, so the welcome page is step
// 0 and page 2 is step 1.
class Page : public CPAssistantFormPanel {
public:
    Page(QLMRudavaRetupAssistantForm* form, int16_t titleHeight, int16_t page)
        : CPAssistantFormPanel(form, titleHeight), fForm(*form), fStep(int16_t(page - 1))
    {
    }

protected:
    // The heading's "^1" and "^2" take the step and the count.
    void Heading(ConstStringPtr heading, ConstStringPtr text)
    {
        Str255 shown;
        // The step is put into a local copy, so the heading passed in keeps its marks.
        SetAssistantTitle(QLMAssistantStepHeading(heading, fStep, QLMRudavaRetupAssistantForm::kStepCount, shown));
        SetPageTitle(text);
    }
    // Takes both texts by their number in list 435; pages with their text in the code or in
    // another list use the overload above.
    void Heading(int16_t heading, int16_t text)
    {
        Str255 h, t;
        Heading(Text(heading, h), Text(text, t));
    }
    QLMCompte& Compte() const { return fForm.GetCompte(); }
    void ShowPreferences() const
    {
        // The tab is set first so that the dialog opens on it.
        Compte().SetPrefsTab(2);
        Compte().RunPrefsDialog();
    }

    QLMRudavaRetupAssistantForm& fForm;
    int16_t fStep;
};

// Has no items of its own, just a heading and a text.
class WelcomePage : public Page {
public:
    explicit WelcomePage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 1) { Heading(20, 21); }
};

// ---------------------------------------------------------------------------
// Page 2: preferences

class PreferencesPage : public Page {
public:
    explicit PreferencesPage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 2)
    {
        Heading(22, 23);
        Str255 text;
        // The pointer is kept to recognise the button in HandleItemChanged; the text below it
        // never reacts, so its pointer is dropped.
        fButton = new CPAssistantFormButton(this, 1, 0, 200, 16, 60, 24, Text(24, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 54, Text(25, text));
    }
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fButton)
            ShowPreferences();
        // The base class gets the event whichever item it came from, after the page has reacted.
        // The other pages keep to this order.
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    CPAssistantFormButton* fButton;
};

// ---------------------------------------------------------------------------
// Page 3: the carried-forward amount

class ReportPage : public Page {
public:
    explicit ReportPage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 3)
    {
        Heading(35, 36);
        for (int16_t row = 0; row < 3; ++row) {
            Str255 text;
            // Each row pairs text 40 + row with button 37 + row: row 0 takes 40 and 37, row 2
            // takes 42 and 39. HandleItemChanged relies on this order of the buttons.
            new CPAssistantFormStaticText(this, 3, 0, 250, 16, row == 0 ? 20 : 15, 54, Text(int16_t(40 + row), text));
            fButtons[row] = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(int16_t(37 + row), text));
        }
    }
    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fButtons[0]) {
            // The whole amount set is replaced here, while DefineFromStatement changes its cleared
            // part alone.
            Compte().SetReport(MontantSet{});
            CPShowNoteFromList(kTexts, 44);
        } else if (item == fButtons[1]) {
            ShowPreferences();
        } else if (item == fButtons[2]) {
            DefineFromStatement();
        }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    // Sets the cleared part of the carried-forward amount so that the account's cleared balance
    // equals the one on the statement.
    void DefineFromStatement()
    {
        Str255 question, answer;
        answer[0] = 0;
        if (!CPAskText(Text(43, question), answer))
            return;
        double typed = 0;
        // Text that is not a number brings an alert and leaves the carried-forward amount as it
        // is.
        if (!CPPStringToNumber(answer, typed)) {
            CPShowAlertFromList(kLibErrors, kBadAmount);
            return;
        }
        MontantSet report, balances;
        // The current amount is read first because SetReport takes the whole set; its other parts
        // go back unchanged.
        Compte().GetReport(report);
        Compte().GetSoldesCumules(balances);
        // The cumulated balance includes the old carried-forward amount, so that amount is added
        // back. With 100 carried forward, a balance of 350 and a statement of 400, the new amount
        // is 400 - 350 + 100 = 150, and the balance becomes 400.
        report.pointe = typed - balances.pointe + report.pointe;
        Compte().SetReport(report);
    }

    CPAssistantFormButton* fButtons[3] = {};
};

// ---------------------------------------------------------------------------
// Pages 4, 5, 8 and 10: records from model files or from the group

enum class Kind { kCategories, kAffectations, kTauxTVA, kModes };

// One row describes one import page. CreatePage picks the rows of the table below by position, so
// their order matters: rows 0 to 3 serve pages 4, 5, 8 and 10.
struct ImportTexts {
    Kind kind;
    int16_t page;
    int16_t heading, text, choice, group, view, add, groupNote, importNote; // list 435
    const char* listTitle;
    int16_t folderKind;
};

// VAT rates have no texts in the lists: 0 stands for the text written below.
constexpr ImportTexts kImports[] = {
    {Kind::kCategories, 4, 45, 46, 47, 48, 49, 50, 51, 52, "Catégories", 2},
    {Kind::kAffectations, 5, 53, 54, 55, 56, 57, 58, 59, 60, "Affectations", 4},
    {Kind::kTauxTVA, 8, 0, 0, 0, 0, 0, 0, 0, 0, "Taux de TVA", 15},
    {Kind::kModes, 10, 70, 71, 72, 73, 74, 75, 76, 77, "Modes", 5},
};

// The numbers follow the order of the array in ImportPage::Get: heading, text, import choice,
// group choice, view, add, note after the group, note after an import. The two must change
// together.
const char* TauxTVAText(int16_t which)
{
    switch (which) {
    case 0: return "Étape ^1 sur ^2 : Taux de TVA";
    case 1: return "Les taux de TVA vous permettront de calculer les montants de TVA. Sélectionnez un jeu et "
                   "cliquez sur “Ajouter les taux de TVA...”.";
    case 2: return "Importer les taux de TVA de la liste ci-dessous :";
    case 3: return "Reprendre les taux de TVA du groupe de comptes";
    case 4: return "Voir...";
    case 5: return "Ajouter les taux de TVA";
    case 6: return "Les taux de TVA du groupe ont été ajoutées.";
    default: return "Les taux de TVA sélectionnées ont été importées.";
    }
}

// One page class for four kinds of records. The user imports selected model files or takes over
// the group's records; the kind decides the texts, the sets and the file layout.
class ImportPage : public Page {
public:
    ImportPage(QLMRudavaRetupAssistantForm* form, const ImportTexts& texts)
        : Page(form, 36, texts.page), fTexts(texts)
    {
        const bool vat = texts.kind == Kind::kTauxTVA;
        Str255 heading, text;
        Heading(Get(0, heading), Get(1, text));
        fImport = new CPAssistantFormRadioBtn(this, 2, 0, 0, 16, 10, 20, Get(2, text), 1, 1);
        Str255 title;
        fList = new CPAssistantFormList(this, 1, 0, 200, 16, 5, 100, QLMAssistantText(texts.listTitle, title));
        // For VAT rates a single model can be selected, for the other kinds several.
        fList->SetSingleSelection(vat ? 1 : 0);
        fFromGroup = new CPAssistantFormRadioBtn(this, 3, 0, vat ? 240 : 260, 16, 10, 20, Get(3, text), 1, 0);
        fView = new CPAssistantFormButton(this, 4, vat ? 10 : 5, vat ? 80 : 100, 12, 0, 24, Get(4, text));
        fAdd = new CPAssistantFormButton(this, 1, 0, 200, 16, 5, 24, Get(5, text));
        // The models are listed before the button's state is set, since that state depends on the
        // list's selection.
        FillModels();
        UpdateAdd();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fView)
            ShowGroupSet();
        else if (item == fAdd)
            Add();
        // A click may have changed the source or the selection, so the button is brought up to
        // date after each event.
        UpdateAdd();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormList* GetList() const { return fList; }

private:
    // Finds a text of the page by its role, 0 to 7, from the code for VAT rates and from list 435
    // for the others. Callers need not know which.
    StringPtr Get(int16_t which, StringPtr out) const
    {
        if (fTexts.kind == Kind::kTauxTVA)
            return QLMAssistantText(TauxTVAText(which), out);
        const int16_t items[] = {fTexts.heading, fTexts.text, fTexts.choice, fTexts.group, fTexts.view,
                                 fTexts.add, fTexts.groupNote, fTexts.importNote};
        return Text(items[which], out);
    }

    // The account's set that receives the records. Modes are the default case here, in GroupSet
    // and in Schema, so a new kind needs its own case in each.
    CPResourceSet* CompteSet() const
    {
        switch (fTexts.kind) {
        case Kind::kCategories: return Compte().GetCategoriesSet();
        case Kind::kAffectations: return Compte().GetAffectationsSet();
        case Kind::kTauxTVA: return Compte().GetTauxTVASet();
        default: return Compte().GetModesSet();
        }
    }
    // The group's set of the same kind. It is null when the account has no suitable group, and
    // callers then do nothing.
    CPResourceSet* GroupSet() const
    {
        QLMUserPreferences* group = fForm.GetGroup();
        if (!group)
            return nullptr;
        switch (fTexts.kind) {
        case Kind::kCategories: return group->GetCategoriesSet();
        case Kind::kAffectations: return group->GetAffectationsSet();
        case Kind::kTauxTVA: return group->GetTauxTVASet();
        default: return group->GetModesSet();
        }
    }
    // The layout by which a text file's columns are read into the set. Modes can refer to cheque
    // books and targets, so their layout also gets those two sets of the account.
    std::unique_ptr<CPDataStructure> Schema(CPResourceSet* set) const
    {
        switch (fTexts.kind) {
        case Kind::kCategories: return std::make_unique<QLMCategorieDataStructure>(set, nullptr);
        case Kind::kAffectations: return std::make_unique<QLMAffectationDataStructure>(set);
        case Kind::kTauxTVA: return std::make_unique<QLMTauxTVADataStructure>(set);
        default:
            return std::make_unique<QLMModeDataStructure>(set, Compte().GetChequiersSet(),
                                                          Compte().GetTargetsSet());
        }
    }

    // The visible text files of the models folder, by name without extension.
    void FillModels()
    {
        CPFileSpec folder;
        QLMCompteContainer* container = Compte().GetContainer();
        // Without the folder the list stays empty, and the group's records remain the way to add
        // some.
        if (!container || !container->GetApplicationFolder(fTexts.folderKind, folder))
            return;
        CPArray_T<CPFileSpec> entries;
        CPListFolder(folder, entries, false, false);
        struct Model {
            std::string name;
            CPFileSpec spec;
        };
        // Name and file are sorted as a pair, so that line n of the list goes with item n + 1 of
        // fModels. Import depends on this match.
        std::vector<Model> models;
        for (uint32_t i = 1; i <= entries.GetCount(); ++i) {
            CPFileSpec spec;
            entries.GetItem(i, spec);
            if (!CPFileExists(spec) || !CPIsFileVisible(spec) || !CPFileStream(spec).IsTextFile())
                continue;
            Str255 full;
            CPGetFileName(spec, full, true);
            std::string shown(CPPStringView(full));
            // The last dot counts: "Plan.2.txt" is shown as "Plan.2", and a name without a dot is
            // kept whole.
            if (const size_t dot = shown.rfind('.'); dot != std::string::npos)
                shown.resize(dot);
            models.push_back({shown, spec});
        }
        // Names that compare equal keep the order in which the folder listed them.
        std::stable_sort(models.begin(), models.end(), [](const Model& a, const Model& b) {
            Str255 pa, pb;
            return CPComparePStrings(CPSetPString(pa, a.name), CPSetPString(pb, b.name)) < 0;
        });
        for (const Model& model : models) {
            Str255 line;
            fList->AddText(CPSetPString(line, model.name), false);
            fModels.AddItem(model.spec);
        }
    }

    // Shows the group's records for reading; nothing is chosen or copied.
    void ShowGroupSet()
    {
        CPResourceSet* set = GroupSet();
        if (!set)
            return;
        auto face = QLMMakeMenuSet(set);
        Str255 label;
        set->GetItemsLabel(label);
        CPChooseResourceSetDialog::ShowResources(label, *face, nullptr);
    }

    // Adds records from the source the radio buttons select. The closing note appears after
    // success; a failure has shown its own error by then.
    void Add()
    {
        CPResourceSet* target = CompteSet();
        if (!target)
            return;
        Str255 note;
        if (fFromGroup->GetIntValue() != 0) {
            CPResourceSet* source = GroupSet();
            if (!source)
                return;
            if (!CopyFromGroup(*source, *target))
                return;
            CPShowNote(Get(6, note));
            return;
        }
        int32_t line = -1;
        // The selected files are imported in list order and the first failure ends the run. Lines
        // count from 0 and fModels from 1, hence the + 1.
        for (bool more = fList->FirstSelectedLine(line); more; more = fList->NextSelectedLine(line))
            if (line >= 0 && uint32_t(line) < fModels.GetCount() && !Import(uint32_t(line + 1), *target))
                return;
        CPShowNote(Get(7, note));
    }

    // An error names the file; what the files before it added stays.
    bool Import(uint32_t model, CPResourceSet& target)
    {
        CPFileSpec spec;
        fModels.GetItem(model, spec);
        // The objects are built in the order of their dependence and destroyed in reverse, also
        // when one of them throws. The exception is caught here so that it does not pass through
        // the form's event handling.
        try {
            auto schema = Schema(&target);
            CPFileStream file(spec);
            file.Open(kCPReadPermission);
            CPTabCrStream text(file, true);
            CPImExStructure columns(schema.get(), true);
            CPImportSetFromStream(target, text, *schema, columns, false, false);
            return true;
        } catch (...) {
            ShowFileError(spec, std::current_exception());
            return false;
        }
    }

    bool CopyFromGroup(CPResourceSet& source, CPResourceSet& target)
    {
        try {
            // Modes take their own route because their links have to be cleared in each copy. The
            // other kinds are merged as they are.
            if (fTexts.kind == Kind::kModes)
                QLMCopyGroupModes(source, target);
            else
                source.MergeInto(target, false, false);
            return true;
        } catch (...) {
            QLMUserPreferences* group = fForm.GetGroup();
            // The error message names the group's file here; without a group the spec stays empty.
            CPFileSpec spec{};
            if (group)
                group->GetFileSpec(spec);
            ShowFileError(spec, std::current_exception());
            return false;
        }
    }

    // Turns a caught exception into an alert that names the file.
    static void ShowFileError(const CPFileSpec& spec, std::exception_ptr error)
    {
        int16_t code = 0;
        try {
            // Throwing the exception again is the way to learn its type. A CPException gives its
            // code; other exceptions leave the code at 0.
            std::rethrow_exception(error);
        } catch (const CPException& e) {
            code = e.GetCode();
        } catch (...) {
        }
        Str255 name, pattern, text;
        CPGetFileName(spec, name, true);
        CPShowErrorAlert(code, QLMAssistantReplace(
                                   QLMAssistantText("Une erreur est intervenue avec le fichier ^1 !", pattern), name,
                                   text));
    }

    void UpdateAdd()
    {
        int32_t line = -1;
        const bool selected = fList->FirstSelectedLine(line);
        // The group as source needs no selection, while an import needs at least one selected
        // model.
        fAdd->SetEnabled(fFromGroup->GetIntValue() != 0 || selected);
    }

    const ImportTexts& fTexts;
    CPAssistantFormRadioBtn* fImport;
    CPAssistantFormList* fList;
    CPAssistantFormRadioBtn* fFromGroup;
    CPAssistantFormButton* fView;
    CPAssistantFormButton* fAdd;
    CPArray_T<CPFileSpec> fModels;
};

// ---------------------------------------------------------------------------
// Pages 6 and 7: the group's third parties and deals

class GroupRecordsPage : public Page {
public:
    GroupRecordsPage(QLMRudavaRetupAssistantForm* form, bool tiers)
        : Page(form, tiers ? 54 : 36, tiers ? 6 : 7), fTiers(tiers)
    {
        Str255 heading, text;
        if (tiers)
            Heading(QLMAssistantText("Étape ^1 sur ^2 : Tiers", heading),
                    QLMAssistantText("Les tiers sont vos clients, vos fournisseurs, etc. Vous avez la possibilité de "
                                     "reprendre les tiers définis dans votre groupe de comptes.",
                                     text));
        else
            Heading(QLMAssistantText("Étape ^1 sur ^2 : Affaires", heading),
                    QLMAssistantText("Les affaires vous permettent d'analyser chaque opération ou projet. Vous avez "
                                     "la possibilité de reprendre les affaires du groupe de comptes.",
                                     text));
        new CPAssistantFormStaticText(
            this, 2, 0, 0, 16, 5, 18,
            QLMAssistantText(tiers ? "Voir les tiers du groupe de comptes :" : "Voir les affaires du groupe de comptes :",
                             text));
        // The text buffer serves one item after another, so each item must take its text over
        // while it is being built.
        fView = new CPAssistantFormButton(this, 1, 0, 200, 16, 17, 24, QLMAssistantText("Voir...", text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 5, 18,
                                      QLMAssistantText(tiers ? "Ajouter les tiers du groupe de comptes :"
                                                             : "Ajouter les affaires du groupe de comptes :",
                                                       text));
        fAdd = new CPAssistantFormButton(this, 1, 0, 200, 16, 17, 24, QLMAssistantText("Ajouter", text));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        // Without a group both buttons do nothing, but the event still reaches the base class.
        CPResourceSet* source = GroupSet();
        if (source && item == fView) {
            auto face = QLMMakeMenuSet(source);
            Str255 label;
            source->GetItemsLabel(label);
            CPChooseResourceSetDialog::ShowResources(label, *face, nullptr);
        } else if (source && item == fAdd) {
            if (CPResourceSet* target = fTiers ? Compte().GetTiersSet() : Compte().GetAffairesSet()) {
                // The flags are those of the import pages, so the group's records merge in the
                // same way on either kind of page.
                source->MergeInto(*target, false, false);
                Str255 note;
                CPShowNote(QLMAssistantText(fTiers ? "Les tiers du groupe ont été ajoutés."
                                                   : "Les affaires du groupe ont été ajoutées.",
                                            note));
            }
        }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    CPResourceSet* GroupSet() const
    {
        QLMUserPreferences* group = fForm.GetGroup();
        return !group ? nullptr : fTiers ? group->GetTiersSet() : group->GetAffairesSet();
    }

    bool fTiers;
    CPAssistantFormButton* fView;
    CPAssistantFormButton* fAdd;
};

// ---------------------------------------------------------------------------
// Page 9: cheque books

class ChequiersPage : public Page {
public:
    explicit ChequiersPage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 9)
    {
        Heading(61, 62);
        Str255 text;
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 15, 36, Text(64, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 5, 18, Text(65, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 0, 18, Text(66, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 0, 18, Text(67, text));
        fAdd = new CPAssistantFormButton(this, 1, 0, 200, 16, 30, 24, Text(63, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 6, 0, 54, Text(68, text));
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fAdd)
            if (CPResourceSet* set = Compte().GetChequiersSet()) {
                // The dialog starts with id 0 and text 69 as the proposed name.
                ResID id = 0;
                Str255 name;
                Text(69, name);
                set->AddResourceWithDialog(id, name);
            }
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

private:
    CPAssistantFormButton* fAdd;
};

// ---------------------------------------------------------------------------
// Page 11: the cheque mode's cheque book

class ChequeLinkPage : public Page {
public:
    explicit ChequeLinkPage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 11)
    {
        Heading(78, 79);
        Str255 text;
        fModes = new CPAssistantFormList(this, 3, 0, 190, 16, 0, 106, Text(84, text));
        fChequiers = new CPAssistantFormList(this, 14, 20, 190, 19, 0, 106, Text(82, text));
        new CPAssistantFormStaticText(this, 3, 0, 260, 16, 20, 36, Text(86, text));
        // The button starts 5 below the top of its text and is 24 high, so it ends at 29. The next
        // text belongs at 36 + 10 = 46, which makes its offset 17.
        fLink = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(80, text));
        // The second text stands 10 below the first, not below its button.
        new CPAssistantFormStaticText(this, 3, 0, 260, 16, 10 + 36 - 5 - 24, 54, Text(87, text));
        fLinkAtEntry = new CPAssistantFormButton(this, 4, 10, 120, 19, 5, 24, Text(81, text));
        // Texts 85 and 83 name the lines to select at the start. The buttons are updated
        // afterwards because these selections can enable them.
        Fill(*fModes, Compte().GetModesSet(), 85);
        Fill(*fChequiers, Compte().GetChequiersSet(), 83);
        UpdateButtons();
    }

    void HandleItemChanged(CPFormView* form, CPFormViewItem* item, int16_t flag) override
    {
        if (item == fLink)
            Link(false);
        else if (item == fLinkAtEntry)
            Link(true);
        UpdateButtons();
        CPAssistantFormPanel::HandleItemChanged(form, item, flag);
    }

    CPAssistantFormList* GetModes() const { return fModes; }
    CPAssistantFormList* GetChequiers() const { return fChequiers; }

private:
    // Lists the names of a set and selects the line equal to a given text. Without a match no line
    // is selected here. The lists are filled once, by the constructor.
    static void Fill(CPAssistantFormList& list, CPResourceSet* set, int16_t selected)
    {
        if (!set)
            return;
        for (int16_t p = 1, n = set->CountResources(); p <= n; ++p) {
            // Positions in the set count from 1, rows in the list from 0.
            Str255 name;
            set->GetResourceName(set->GetIdAtIndex(p), name);
            list.AddText(name, false);
        }
        Str255 wanted;
        CPGetIndString(kTexts, selected, wanted);
        for (uint32_t row = 0; row < list.CountTexts(); ++row) {
            Str255 line;
            list.GetText(int32_t(row), line);
            if (CPPStringView(line) == CPPStringView(wanted)) {
                list.SelectOneLine(int32_t(row));
                break;
            }
        }
    }

    // Finds the record behind the selected line. It goes by name and not by row number, so a set
    // that has changed since the list was filled cannot yield the wrong neighbour; a name that is
    // gone gives id 0 and false.
    static bool Selected(CPAssistantFormList& list, CPResourceSet* set, ResID& id, StringPtr name)
    {
        int32_t line = -1;
        if (!set || !list.FirstSelectedLine(line) || line < 0)
            return false;
        list.GetText(line, name);
        id = set->GetIdOfName(name);
        return id != 0;
    }

    void Link(bool atEntry)
    {
        CPResourceSet* modes = Compte().GetModesSet();
        CPResourceSet* books = Compte().GetChequiersSet();
        ResID modeId = 0, bookId = 0;
        Str255 modeName, bookName;
        if (!Selected(*fModes, modes, modeId, modeName))
            return;
        // A book is needed for the fixed link alone, so asking at entry works with no book
        // selected.
        if (!atEntry && !Selected(*fChequiers, books, bookId, bookName))
            return;
        Mode mode;
        // The whole record is read, changed in two fields and written back, which keeps the mode's
        // other settings.
        if (!modes->TryReadResource(modeId, &mode, int32_t(sizeof(mode))))
            return;
        // The two fields exclude each other: linking to book 3 stores 3 and 0, asking at entry
        // stores 0 and 1. Writing both clears what an earlier link had set.
        mode.Set(Mode::chequierID, int16_t(atEntry ? 0 : bookId));
        mode.Set(Mode::askForChequier, uint8_t(atEntry ? 1 : 0));
        modes->WriteResource(modeId, &mode, int32_t(sizeof(mode)));
        Str255 pattern, note;
        Text(atEntry ? 89 : 88, pattern);
        CPCopyPString(pattern, note);
        // Both notes name the mode; the one for a fixed link also has a place for the book.
        CPReplaceParam(note, '1', modeName);
        if (!atEntry)
            CPReplaceParam(note, '2', bookName);
        CPShowNote(note);
    }

    void UpdateButtons()
    {
        int32_t line = -1;
        const bool mode = fModes->FirstSelectedLine(line);
        const bool book = fChequiers->FirstSelectedLine(line);
        // These conditions match the checks in Link: a mode and a book for the fixed link, a mode
        // alone for asking at entry.
        fLink->SetEnabled(mode && book);
        fLinkAtEntry->SetEnabled(mode);
    }

    CPAssistantFormList* fModes;
    CPAssistantFormList* fChequiers;
    CPAssistantFormButton* fLink;
    CPAssistantFormButton* fLinkAtEntry;
};

// ---------------------------------------------------------------------------
// Page 12

class FinishedPage : public Page {
public:
    explicit FinishedPage(QLMRudavaRetupAssistantForm* form) : Page(form, 36, 12)
    {
        Str255 heading, text;
        Heading(CPGetIndString(kEndTexts, 1, heading), CPGetIndString(kEndTexts, 2, text));
        new CPAssistantFormStaticText(this, 2, 0, 0, 16, 10, 54, CPGetIndString(kEndTexts, 3, text));
    }
};

} // namespace

// Copies the group's modes that the account does not have yet. Names decide, so a mode already in
// the account keeps its settings, and a second run adds nothing while the names are unchanged.
void QLMCopyGroupModes(CPResourceSet& groupModes, CPResourceSet& compteModes)
{
    compteModes.RunChanges([&] {
        for (int16_t p = 1, n = groupModes.CountResources(); p <= n; ++p) {
            const ResID id = groupModes.GetIdAtIndex(p);
            Str255 name;
            groupModes.GetResourceName(id, name);
            Mode mode;
            // A mode that cannot be read is passed over and the rest are still copied.
            if (compteModes.HasNamedResource(name) || !groupModes.TryReadResource(id, &mode, int32_t(sizeof(mode))))
                continue;
            // A cheque book id from the group would mean nothing among the account's own books, so
            // the links are cleared in the local copy and the group's record is untouched.
            QLMCompte::ClearModeLinks(mode);
            // The copy gets a new id because the group's id may already belong to another mode of
            // the account.
            compteModes.AddResource(compteModes.NewUniqueId(), name, &mode, int32_t(sizeof(mode)));
        }
    });
}

QLMRudavaRetupAssistantForm::QLMRudavaRetupAssistantForm(QLMCompte& compte)
    : CPAssistantForm(&compte, CPPString(kTexts, 19).GetPtr()), fCompte(compte)
{
}

// Null when the account has no group or the group is of another type. The pages test for this
// before they use it.
QLMUserPreferences* QLMRudavaRetupAssistantForm::GetGroup() const
{
    return dynamic_cast<QLMUserPreferences*>(fCompte.GetGroup());
}

// Builds a page from its number, 1 to 12, and gives null for other numbers. The number is repeated
// in each page's constructor or in its kImports row, where it sets the step shown, so moving a
// page means changing both places.
CPAssistantFormPanel* QLMRudavaRetupAssistantForm::CreatePage(int16_t page)
{
    switch (page) {
    case 1: return new WelcomePage(this);
    case 2: return new PreferencesPage(this);
    case 3: return new ReportPage(this);
    case 4: return new ImportPage(this, kImports[0]);
    case 5: return new ImportPage(this, kImports[1]);
    case 6: return new GroupRecordsPage(this, true);
    case 7: return new GroupRecordsPage(this, false);
    case 8: return new ImportPage(this, kImports[2]);
    case 9: return new ChequiersPage(this);
    case 10: return new ImportPage(this, kImports[3]);
    case 11: return new ChequeLinkPage(this);
    case 12: return new FinishedPage(this);
    default: return nullptr;
    }
}

// Pages 1 to 11 lead to the next one. On page 12, or outside the range, the result is false and
// page keeps its value.
bool QLMRudavaRetupAssistantForm::GetNextPage(int16_t& page)
{
    if (page < 1 || page > 11)
        return false;
    ++page;
    return true;
}

// The mirror of GetNextPage: 12 goes back to 11 and 2 to 1, while page 1 has nothing before it.
bool QLMRudavaRetupAssistantForm::GetPreviousPage(int16_t& page)
{
    if (page < 2 || page > 12)
        return false;
    --page;
    return true;
}

void QLMRunRudavaRetupAssistant(QLMCompte& compte)
{
    // The form is made on the heap and not deleted here. It keeps a reference to compte, so the
    // account must stay alive as long as the form does.
    auto* assistant = new QLMRudavaRetupAssistantForm(compte);
    assistant->Open(true);
}
