// The chart's import and export assistants on recording peers: the layout
// shown for a stored code, what "Suite" keeps in the group, the files asked
// for and written, and what an import file becomes.
#include "business/accounting/QLMComptaPlanComptableAssistant.h"
#include "core/CPAtomicFile.h"
#include "core/CPUnicode.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserTiers.h"
#include "tests/group/QLMTestUserFile.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPAssistantPageItems.h"
#include "tests/ui/CPRecordingPeers.h"
#include "ui/dataviewer/CPImExDlgStructure.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace file_compta_plan_assistant_test {

using Import = QLMImportComptableInfos;
using Export = QLMExportComptableInfos;

// Each case gives the direction (true for the export), the code read from the settings and the
// code of the button to turn on. The export's 0 and the import's 1 both give 1; a code without a
// button in that direction gives 0, which turns none on. So 5 stays 5 for the export and becomes 0
// for the import.
TEST(PlanComptableAssistantFormats, AStoredCodeShowsItsButtonOrCielMacBelowTwo)
{
    struct Case {
        bool export_;
        uint8_t stored, shown;
    };
    for (const Case c : {Case{true, 0, 1}, Case{false, 1, 1}, Case{true, 3, 3}, Case{false, 4, 4}, Case{true, 5, 5},
                         Case{false, 5, 0}, Case{false, 6, 6}, Case{true, 2, 0}, Case{true, 9, 0}})
        EXPECT_EQ(QLMPlanComptableShownCode(c.export_, c.stored), c.shown) << c.export_ << " " << int(c.stored);
    // The import's codes follow the order of its four buttons; 5 is left out because that layout
    // is offered by the export alone.
    EXPECT_EQ(QLMPlanComptableCodes(false), (std::vector<uint8_t>{1, 3, 4, 6}));
}

// The column dialogs of "Texte PC": the export's answers columns, the import's links.
class Columns : public CPImExColumnPresenter {
public:
    // Installing returns the presenter that was there and the destructor puts it back, so two such
    // objects must be destroyed in the reverse order of their making.
    Columns() : fPrevious(CPSetImExColumnPresenter(this)) {}
    ~Columns() override { CPSetImExColumnPresenter(fPrevious); }

    bool RunExport(ConstStringPtr title, ConstStringPtr, const std::vector<std::string>& fields, bool& titleLine, bool,
                   std::vector<int16_t>& chosen) override
    {
        // The title and the fields are noted even when the answer is a cancel, so a test can tell
        // a cancelled dialog from one that was not shown.
        titles.emplace_back(CPPStringView(title));
        offered = fields;
        chosen = answer;
        titleLine = titled;
        return !cancel;
    }
    bool RunImport(CPFormattedStream&, uint32_t, const std::vector<std::string>&, std::vector<int16_t>&,
                   bool&) override
    {
        // The dialog without options answers as cancelled and notes nothing; an import that came
        // this way would leave titles empty.
        return false;
    }
    bool RunImportWithOptions(ConstStringPtr title, ConstStringPtr, CPFormattedStream&, uint32_t count,
                              const std::vector<std::string>& fields, std::vector<int16_t>& links, bool& titleLine,
                              bool) override
    {
        titles.emplace_back(CPPStringView(title));
        offered = fields;
        lines = count;
        links = answer;
        titleLine = titled;
        return !cancel;
    }
    bool RunPrintColumns(const std::vector<std::string>&, std::vector<int16_t>&) override { return false; }

    // Numbers from 1 into the offered fields: with No and Intitulé offered, {2, 1} puts Intitulé
    // first. The pair is its own inverse, so as the import's links it reads the same from column
    // to field as from field to column.
    std::vector<int16_t> answer{2, 1};
    bool titled = true, cancel = false;
    std::vector<std::string> titles, offered;
    uint32_t lines = 0;

private:
    CPImExColumnPresenter* fPrevious;
};

// Each test gets a real group holding one client on 411001, a folder of its own, and peers and a
// column presenter that answer in place of the screen. A test drives an assistant through its
// buttons, then looks at the files, the group's sets and the stored settings.
class PlanAssistant : public QLMTwoAccountsInRealGroup {
protected:
    PlanAssistant()
    {
        std::filesystem::create_directories(folder);
        UserTiers client;
        InitUserTiers(client);
        client.Set(UserTiers::type, uint8_t(1));
        client.SetText(UserTiers::noCompte, std::string_view("411001"));
        // Names go into the group as Mac Roman bytes, where 8E is é; the Names helper gives them
        // back in UTF-8.
        AddNamed(group.GetTiersSet(), "Caf\x8E Martin", client);
    }
    ~PlanAssistant() override { std::filesystem::remove_all(folder); }

    template <class R>
    static void AddNamed(CPResourceSet* set, const char* name, const R& record)
    {
        Str255 text;
        CPSetPString(text, name);
        // The record is stored as its raw bytes, so R must be a flat record that points to no
        // memory of its own.
        set->AddResource(set->NewUniqueId(), text, &record, int32_t(sizeof record));
    }
    CPFileSpec File(const std::string& name) const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(folder + name, spec);
        return spec;
    }
    void Write(const std::string& name, const std::string& bytes) const
    {
        // Binary mode keeps lone CR and CR LF line ends as given. The temporary stream closes at
        // the end of the statement, so the file is complete before an assistant opens it.
        std::ofstream(folder + name, std::ios::binary) << bytes;
    }
    // The layout button of that label turned on, as a click does.
    static void Choose(CPAssistantForm& assistant, const std::string& label)
    {
        auto* button = CPAssistantItemTitled<CPAssistantFormRadioBtn>(assistant, label);
        // A failed ASSERT leaves this helper only; the test goes on with the buttons as they were.
        ASSERT_NE(button, nullptr) << label;
        // The value is set before the action is sent, the order in which a click reaches the form:
        // the control changes, then reports.
        button->SetIntValue(1);
        button->ActionFromPeer();
    }
    // One string for each button in page order, with a star on those that are on, so a single
    // comparison checks the labels, their order and the choice.
    static std::vector<std::string> On(CPAssistantForm& assistant)
    {
        std::vector<std::string> on;
        for (CPAssistantFormRadioBtn* b : CPAssistantItemsOf<CPAssistantFormRadioBtn>(assistant)) {
            Str255 title;
            b->GetTitle(title);
            on.push_back(CPPStringToUTF8String(title) + (b->GetIntValue() ? "*" : ""));
        }
        return on;
    }
    Import StoredImport()
    {
        Import infos;
        InitQLMImportComptableInfos(infos);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value.
        EXPECT_TRUE(group.ReadImportComptableInfos(infos));
        return infos;
    }
    std::vector<std::string> Names(CPResourceSet* set)
    {
        std::vector<std::string> out;
        for (int16_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            set->GetResourceName(set->GetIdAtIndex(i), name);
            out.push_back(CPPStringToUTF8String(name));
        }
        return out;
    }

    CPRecordingFactory peers;
    Columns columns;
    // The object's address keeps apart the folders of fixtures alive at the same time. The closing
    // slash lets File and Write simply append a name.
    std::string folder = testing::TempDir() + "/plan-assistant-" +
                         std::to_string(reinterpret_cast<uintptr_t>(this)) + "/";
};

TEST_P(PlanAssistant, TheExportWritesTheLayoutChosenAndTheGroupKeepsIt)
{
    QLMTestFilePanels panels({File("Plan comptable.txt")});
    auto* assistant = QLMComptaExportPlanComptableAssistantForm::Start(group, false);
    // A group without settings shows "Ciel Mac".
    EXPECT_EQ(On(*assistant), (std::vector<std::string>{"Ciel Mac*", "EBP", "CEGI", "Coala", "Texte PC"}));
    Choose(*assistant, "EBP");
    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_EQ(panels.asked, (std::vector<std::string>{"Fichier d'export du plan comptable|Plan comptable"}));
    const std::string written = CPReadWholeFile(folder + "Plan comptable.txt").value_or("");
    // Without a line feed, find gives npos, npos + 1 is 0 and the piece is empty, so the
    // comparison fails. This layout turns the Mac byte 8E into E9, the Latin-1 é.
    EXPECT_EQ(written.substr(0, written.find('\n') + 1), "411001,Caf\xE9 Martin,,,,,,,,\r\n");
    Export stored;
    InitQLMExportComptableInfos(stored);
    ASSERT_TRUE(group.ReadExportComptableInfos(stored));
    EXPECT_EQ(stored.Get(Export::formatPlan), 3);

    // Again: "EBP" is on; quitting stores nothing and writes nothing.
    assistant = QLMComptaExportPlanComptableAssistantForm::Start(group, false);
    EXPECT_EQ(On(*assistant)[1], "EBP*");
    Choose(*assistant, "CEGI");
    assistant->GetQuitButton()->ActionFromPeer();
    ASSERT_TRUE(group.ReadExportComptableInfos(stored));
    EXPECT_EQ(stored.Get(Export::formatPlan), 3);
    EXPECT_EQ(panels.asked.size(), 1u);
}

TEST_P(PlanAssistant, TextePcAsksItsColumnsThenTheFileAndACancelStillKeepsTheLayout)
{
    QLMTestFilePanels panels({File("texte.txt")});
    // Panels are counted from 1, and 0 cancels none: here the first file asked for is refused,
    // after the columns were answered.
    panels.cancelAt = 1;
    auto* assistant = QLMComptaExportPlanComptableAssistantForm::Start(group, false);
    Choose(*assistant, "Texte PC");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(columns.titles, (std::vector<std::string>{"Format d'export du plan comptable"}));
    EXPECT_EQ(columns.offered, (std::vector<std::string>{"No", "Intitul\x8E"}));
    EXPECT_FALSE(std::filesystem::exists(folder + "texte.txt"));
    Export stored;
    InitQLMExportComptableInfos(stored);
    ASSERT_TRUE(group.ReadExportComptableInfos(stored));
    EXPECT_EQ(stored.Get(Export::formatPlan), 6);

    panels.cancelAt = 0;
    assistant = QLMComptaExportPlanComptableAssistantForm::Start(group, false);
    EXPECT_EQ(On(*assistant)[4], "Texte PC*");
    assistant->GetNextButton()->ActionFromPeer();
    // The columns follow the answer {2, 1}, title line included. Unlike the EBP file, this one
    // keeps the Mac byte for é and ends its lines with CR.
    const std::string head = "Intitul\x8E\tNo\rCaf\x8E Martin\t411001\r";
    EXPECT_EQ(CPReadWholeFile(folder + "texte.txt").value_or("").substr(0, head.size()), head);

    // The column dialog cancelled: no file asked.
    columns.cancel = true;
    assistant = QLMComptaExportPlanComptableAssistantForm::Start(group, false);
    assistant->GetNextButton()->ActionFromPeer();
    // Still the two of the earlier runs, since the columns are asked before the file.
    EXPECT_EQ(panels.asked.size(), 2u);
}

TEST_P(PlanAssistant, TheImportAsksTheFileAndStaysOnItsPageWhenItIsCancelled)
{
    Import infos;
    InitQLMImportComptableInfos(infos);
    infos.Set(Import::formatPlan, uint8_t(5));
    group.WriteImportComptableInfos(infos);
    // With the choices made below, 6061 becomes a category, 445660 a VAT rate because its box is
    // ticked, and 411001 is already in the group. The literal is cut after 8E because the e that
    // follows is a hexadecimal digit and would join the escape.
    Write("plan.txt", "\t6061\tFrais/divers\r\t445660\tTVA collect\x8E" "e\r\t411001\tAutre nom\r\t401\tFournisseur");
    QLMTestFilePanels panels({File("plan.txt")});
    panels.cancelAt = 1;
    auto* assistant = QLMComptaImportPlanComptableAssistantForm::Start(group, false);
    // No "Coala" here, and its stored code turns none on.
    EXPECT_EQ(On(*assistant), (std::vector<std::string>{"Ciel Mac", "EBP", "CEGI", "Texte PC"}));
    auto* page = dynamic_cast<QLMComptaImportPlanComptableAssistantPanel*>(assistant->GetCurrentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->GetCreateTvaBox()->GetIntValue(), 0);
    Choose(*assistant, "Ciel Mac");
    page->GetCreateTvaBox()->SetIntValue(1);
    assistant->GetNextButton()->ActionFromPeer();
    ASSERT_EQ(panels.asked, (std::vector<std::string>{"Fichier d'import du plan comptable|"}));
    // The same page object stays, with the layout and the box as they were set, so the second Next
    // needs no new choice.
    EXPECT_EQ(assistant->GetCurrentPage(), page);
    EXPECT_EQ(StoredImport().Get(Import::formatPlan), 5) << "nothing stored before the end";

    assistant->GetNextButton()->ActionFromPeer();
    const Import stored = StoredImport();
    EXPECT_EQ(stored.Get(Import::formatPlan), 1);
    EXPECT_EQ(stored.Get(Import::createTva), 1);
    EXPECT_EQ(stored.Get(Import::importExistingRudavar), 0);
    // The slash of Frais/divers is stored as a dash.
    EXPECT_EQ(Names(group.GetCategoriesSet()), (std::vector<std::string>{"Frais-divers"}));
    EXPECT_EQ(Names(group.GetTauxTVASet()), (std::vector<std::string>{"TVA collectée"}));
    // The known client keeps its name without the update; 401 has no class; the last line is read.
    EXPECT_EQ(Names(group.GetTiersSet()), (std::vector<std::string>{"Café Martin"}));
    EXPECT_TRUE(presenter.shown.empty());
}

TEST_P(PlanAssistant, AFileNotOfTheLayoutGetsTheFormatAlertAndChangesNothing)
{
    // Numbers alone, without the commas that part the fields of an EBP line; neither 411002 nor
    // 401002 is added to the group.
    Write("ebp.txt", "411002\r\n401002\r\n");
    QLMTestFilePanels panels({File("ebp.txt")});
    auto* assistant = QLMComptaImportPlanComptableAssistantForm::Start(group, false);
    Choose(*assistant, "EBP");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(presenter.shown,
              (std::vector<std::string>{"Erreur de format ou de contenu rencontr\x8E" "e lors de l'importation !"}));
    EXPECT_EQ(group.GetTiersSet()->CountResources(), 1);
    EXPECT_EQ(StoredImport().Get(Import::formatPlan), 3) << "kept all the same";
}

TEST_P(PlanAssistant, TextePcReadsTheFilesColumnsAsTheyAreLinked)
{
    // The dialog answers that there is a title line, so Intitulé is not taken for an account. 6060
    // gives a category and 411777 a client, each named by the file's first column.
    Write("texte.txt", "Intitul\x8E\tNo\rAchats\t6060\rClient neuf\t411777\r");
    QLMTestFilePanels panels({File("texte.txt"), File("texte.txt")});
    auto* assistant = QLMComptaImportPlanComptableAssistantForm::Start(group, false);
    Choose(*assistant, "Texte PC");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(columns.titles, (std::vector<std::string>{"Lecture du plan comptable..."}));
    EXPECT_EQ(columns.offered, (std::vector<std::string>{"No", "Intitul\x8E"}));
    EXPECT_EQ(columns.lines, 3u);
    EXPECT_EQ(Names(group.GetCategoriesSet()), (std::vector<std::string>{"Achats"}));
    EXPECT_EQ(Names(group.GetTiersSet()), (std::vector<std::string>{"Café Martin", "Client neuf"}));

    // The dialog cancelled: nothing read.
    columns.cancel = true;
    assistant = QLMComptaImportPlanComptableAssistantForm::Start(group, false);
    // The file is written anew once the form is open but before Next; if it were read despite the
    // cancel, Ventes would join the categories.
    Write("texte.txt", "Intitul\x8E\tNo\rVentes\t7060\r");
    assistant->GetNextButton()->ActionFromPeer();
    EXPECT_EQ(Names(group.GetCategoriesSet()), (std::vector<std::string>{"Achats"}));
}

INSTANTIATE_TEST_SUITE_P(OnDisk, PlanAssistant, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_compta_plan_assistant_test
