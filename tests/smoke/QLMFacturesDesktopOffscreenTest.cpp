// The sales documents' files and folders handed to a desktop that shows and
// prints nothing (the test's double of its programs, no printer), through the
// program's own desktop handing: each command says so once, in French.
#include "business/invoicing/QLMUserFactures.h"
#include "core/CPFileUtils.h"
#include "core/CPUnicode.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/group/QLM3UserPreferencesFixture.h"
#include "tests/ui/CPRecordingListPeer.h"
#include "tests/ui/platform/CPQtDesktopDouble.h"
#include "ui/lists/CPListView.h"
#include "ui/platform/CPQtFilePanels.h"

#include <fstream>

namespace file_qlm_factures_desktop_test {

class FacturesDesktopTest : public QLM3UserTest {
protected:
    FacturesDesktopTest() : group(Open(true)) {}

    std::unique_ptr<QLM3UserPreferences> group;
};

// Two invoices whose documents are a word processor's: opening them, printing them and opening the documents' folder
// each say once what could not be done; neither xdg-open nor the office suite is started, whose answers would say
// nothing of it.
TEST_F(FacturesDesktopTest, ADocumentAPrintOrAFolderNothingShowsIsSaidOnce)
{
    CPFileSpec invoices, documents, place;
    ASSERT_TRUE(group->GetInvoicesFolder(invoices));
    ASSERT_TRUE(group->GetDocumentsFolder(documents));
    ASSERT_TRUE(CPGetParentFolder(documents, place));
    for (const char* numero : {"F1", "F2"}) {
        QLMUserFacture f = MakeFacture(numero, "Dupont SA", {10});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
        std::ofstream(CPFileSpecToUTF8Path(invoices) + "/" + numero + ".fodt") << "<?xml version=\"1.0\"?>";
    }
    CPRecordingListFactory factory;
    CPListView view(nullptr, nullptr, 1, 0, 0, 300, 200, 0);
    QLMUserFactures list(*group, false);
    list.Open(nullptr);
    list.SetListView(&view);
    factory.lastList->lines = int32_t(list.CountRows());
    factory.lastList->selected = {0, 1};

    CPTemporaryFolder scratch;
    CPQtDesktopDouble desktop(scratch.Path());
    CPQtFilePanels handing;
    const std::string notDone = "Au moins un document n'a pu etre ouvert ou imprimé !";
    struct Case {
        CPCommandID command;
        std::string said;
    } cases[] = {
        {6105, notDone},
        {6109, notDone},
        {6116, "Aucune application n'a montré le dossier « Documents ». Il se trouve dans le dossier « " +
                   CPFileSpecToUTF8Path(place) + " »."},
    };
    for (const Case& c : cases) {
        presenter.shown.clear();
        EXPECT_TRUE(list.ProcessCommand(c.command)) << c.command;
        EXPECT_EQ(presenter.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(c.said)}) << c.command;
    }
    for (const char* program : {"xdg-open", "soffice", "libreoffice"})
        EXPECT_TRUE(desktop.Started(program).empty()) << testing::PrintToString(desktop.Started());
}

} // namespace file_qlm_factures_desktop_test
