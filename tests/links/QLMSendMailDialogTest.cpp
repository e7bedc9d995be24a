// The compose dialog on the recording peers: per-recipient enclosures,
// "Envoyer" with a subject only, variables into the field last focused, and
// templates written as XML files other programs read (xmllint, base64, iconv).
#include "links/QLMSendMailDialog.h"

#include "core/CPVariablesProvider.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/core/CPRunCommand.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/records/QLMTestFilePanels.h"
#include "tests/ui/CPFormTestSupport.h"
#include "tests/ui/CPRecordingPopUp.h"
#include "ui/CPFormViewTextField.h"

#include <gtest/gtest.h>

#include <fstream>
#include <optional>

namespace {

// Pop-ups whose menus keep their texts.
class ComposeFactory : public CPFormRecordingFactory {
public:
    // ItemText reads the menus back, so the peers must keep the texts they are given.
    std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
    {
        return std::make_unique<CPRecordingPopUp>(f, pullsDown);
    }
};

// Offers two variables, numbered from 1. The first has a description and the second none, which
// gives both forms of menu line.
class Variables : public CPVariablesProvider {
public:
    Variables() : CPVariablesProvider(nullptr, 2) {}
    void GetVariableInfo(int16_t n, CPVariableInfo& info) override
    {
        // Emptied first, so that variable 2 does not show a description left in the caller's
        // record by variable 1.
        info = {};
        info.valid = true;
        CPSetPString(info.name, n == 1 ? "Nom" : "Montant");
        if (n == 1)
            CPSetPString(info.description, "Nom du tiers");
    }
};

// Open shows a dialog with two recipients, and the helpers act on its controls as a user would.
// What the dialog sends back lands in result, which stays empty as long as the callback has not
// run.
struct ComposeTest : ::testing::Test {
    QLMSendMailDialog* Open(std::vector<CPFileSpec> enclosures, bool templates, CPVariablesProvider* variables = nullptr)
    {
        QLMSendMailDialogArgs args;
        args.title = CPPString("Envoi d'emails d'avis de r\x8Eglements");
        args.sender = CPPString("compta@pelvarion.test");
        args.recipients = {CPPString("Jean Dupont <jean@example.test>"), CPPString("paul@example.test")};
        args.enclosures = std::move(enclosures);
        // Pairs files and recipients by position: the first file for the first recipient, and so
        // on.
        args.perRecipientEnclosures = true;
        args.templatesEnabled = templates;
        args.templatesFolder = folder.Spec();
        args.variables = variables;
        // Keeps a copy of the record, so the tests can read it once the dialog is done.
        args.callback = [this](const QLMSendMailDialogData& record) { result.emplace(record); };
        auto* dialog = new QLMSendMailDialog(std::move(args));
        dialog->ShowDialog();
        return dialog;
    }
    // Setting the text and announcing the change are separate steps; the second is what typing
    // would cause, and the dialog needs it to bring its Send button up to date.
    static void Type(CPTextControl* field, const char* text)
    {
        field->SetText(CPPString(text), 255, false);
        field->OnTextChanged(CPPString(text));
    }
    // The value comes first, because the command makes the dialog read which item is chosen.
    static void Choose(CPFormViewPopUpButton* menu, int32_t item)
    {
        menu->SetIntValue(item);
        menu->SendCommand();
    }
    static std::string ItemText(CPFormViewPopUpButton* menu, int16_t item)
    {
        Str255 text = {0};
        return std::string(CPPStringView(menu->GetItemText(item, text)));
    }
    ComposeFactory factory;
    CPRecordingPresenter alerts;
    CPTemporaryFolder folder;
    std::optional<QLMSendMailDialogData> result;
};

} // namespace

TEST_F(ComposeTest, EachRecipientHasItsEnclosureAndSendNeedsASubject)
{
    QLMSendMailDialog* dialog = Open({folder.Spec("a.pdf"), folder.Spec("b.pdf")}, false);
    // Two files were given, but the list shows the chosen recipient's: one.
    EXPECT_EQ(dialog->CountListedEnclosures(), 1);
    EXPECT_EQ(ItemText(dialog->fEnclosures, 1), "a.pdf");
    Choose(dialog->fRecipients, 2);
    EXPECT_EQ(dialog->CountListedEnclosures(), 1);
    EXPECT_EQ(ItemText(dialog->fEnclosures, 1), "b.pdf");
    EXPECT_FALSE(dialog->fSend->IsEnabled());
    Type(dialog->fSubject, "Avis de r\x8Eglement");
    EXPECT_TRUE(dialog->fSend->IsEnabled());
    // Set without announcing a change: the body is read when the dialog is confirmed.
    dialog->fMessage->SetText(CPPString("Bonjour <NOM>"), -1, false);
    dialog->DoCommand(kFormCommandOK);
    ASSERT_TRUE(result);
    EXPECT_EQ(std::string(result->subject.View()), "Avis de r\x8Eglement");
    EXPECT_EQ(result->body, "Bonjour <NOM>");
    ASSERT_EQ(result->recipients.size(), 2u);
    // Recipients count from 1, so the second entry of the vector has index 2, and its enclosure
    // names it by the same number.
    EXPECT_EQ(result->recipients[1].index, 2);
    ASSERT_EQ(result->enclosures.size(), 2u);
    EXPECT_EQ(result->enclosures[1].recipient, 2);
    EXPECT_TRUE(result->receiveCopy);

    // Files and recipients in different numbers: no enclosure at all.
    result.reset();
    // One file for two recipients cannot be paired, so none is listed rather than one given to the
    // wrong person.
    dialog = Open({folder.Spec("a.pdf")}, false);
    EXPECT_EQ(dialog->CountListedEnclosures(), 0);
    // The menu still has a first item, a text saying that there is none, which the count above
    // leaves out.
    EXPECT_EQ(ItemText(dialog->fEnclosures, 1), "Aucune pi\x8F" "ce jointe");
    dialog->DoCommand(kFormCommandCancel);
    // Cancelling does not call the callback, so result stays as reset above.
    EXPECT_FALSE(result);
}

// "Ouvrir" of an enclosure hands it to the desktop; when nothing opens it, the user is told where it is, once.
TEST_F(ComposeTest, AnEnclosureNothingOpensSaysWhereItIs)
{
    for (const char* name : {"a.fodt", "b.fodt"})
        std::ofstream(folder.Path() / name) << "<?xml version=\"1.0\"?>";
    QLMSendMailDialog* dialog = Open({folder.Spec("a.fodt"), folder.Spec("b.fodt")}, false);
    QLMTestFilePanels desktop({});
    // The click is passed straight to the dialog's handler. The first recipient is chosen at the
    // start, hence a.fodt.
    dialog->HandleItemChanged(dialog, dialog->fOpenEnclosure, kFormChangeClicked);
    EXPECT_EQ(desktop.opened, std::vector<std::string>{(folder.Path() / "a.fodt").string()});
    // The message gives the file's name and its folder apart, and is compared as Mac Roman, the
    // form in which alerts are recorded.
    EXPECT_EQ(alerts.shown, std::vector<std::string>{CPUTF8ToMacRomanBytes(
                                "Aucune application n'a ouvert le document « a.fodt ». Il est enregistré dans le "
                                "dossier « " + folder.Path().string() + " ».")});
    desktop.opens = true;
    dialog->HandleItemChanged(dialog, dialog->fOpenEnclosure, kFormChangeClicked);
    // The panel records attempts, not successes: the refused opening and this one make 2.
    EXPECT_EQ(desktop.opened.size(), 2u);
    EXPECT_EQ(alerts.shown.size(), 1u) << "opened: nothing said";
    dialog->DoCommand(kFormCommandCancel);
}

TEST_F(ComposeTest, AVariableGoesIntoTheFieldLastFocusedWithoutItsDescription)
{
    Variables variables;
    QLMSendMailDialog* dialog = Open({}, false, &variables);
    // The variables start at item 3, two items coming before them, and a description follows the
    // name after " : ".
    EXPECT_EQ(ItemText(dialog->fVariables, 3), "<Nom> : Nom du tiers");
    Choose(dialog->fVariables, 3);
    Str255 subject = {0};
    // The test focuses no field, so the variable goes to the subject, and its name is put in
    // without the description.
    EXPECT_EQ(std::string(CPPStringView(dialog->fSubject->GetText(subject, 255))), "<Nom>");
    // The menu returns to its first item, so the same variable can be chosen again.
    EXPECT_EQ(dialog->fVariables->GetIntValue(), 1);
    dialog->DoCommand(kFormCommandCancel);
}

TEST_F(ComposeTest, TemplatesAreXMLFilesOtherProgramsRead)
{
    QLMSendMailDialog* dialog = Open({}, true);
    EXPECT_EQ(ItemText(dialog->fTemplatesMenu, 1), "Aucun mod\x8Fle");
    Type(dialog->fSubject, "Relance & suite");
    // Pasted control characters: the XML file has no room for them.
    dialog->fSubject->SetText(CPPString("Relance\x01 & suite\x0B"), -1, false);
    // Mac Roman: 0x8E "é"; CR ends the lines.
    dialog->fMessage->SetText(CPPString("Cher client,\rvotre r\x8Eglement est attendu."), -1, false);
    // The name is given without an extension; the dialog adds .xml and the templates folder.
    ASSERT_TRUE(dialog->SaveTemplate(CPPString("Relance")));
    const std::filesystem::path file = folder.Path() / "Relance.xml";
    ASSERT_TRUE(std::filesystem::exists(file));
    // xmllint prints nothing for a well-formed file, so the output is just the exit status, 0.
    EXPECT_EQ(CPRunCommand("xmllint --noout '" + file.string() + "' 2>&1; echo $?"), "0\n");
    // The "&" must be escaped in the file for this to read back as a plain one; the two control
    // characters are gone.
    EXPECT_EQ(CPRunCommand("xmllint --xpath 'string(/mail/subject)' '" + file.string() + "'"), "Relance & suite\n");
    // The body is stored as base64 of its Mac Roman bytes. The commands undo this step by step:
    // decode, convert to UTF-8, then turn CR into line feeds.
    EXPECT_EQ(CPRunCommand("xmllint --xpath 'string(/mail/body)' '" + file.string() +
                           "' | base64 -d | iconv -f MACINTOSH -t UTF-8 | tr '\\r' '\\n'"),
              "Cher client,\nvotre réglement est attendu.");
    ASSERT_EQ(dialog->GetTemplateFiles().size(), 1u);
    // Saved templates start at item 3, and the menu was refreshed by the saving itself.
    EXPECT_EQ(ItemText(dialog->fTemplatesMenu, 3), "Relance.xml");

    // Names that would leave the folder or hide the file are refused.
    for (const char* bad : {"../Relance", "a/b", ".cache", "..", "Re\x01lance"}) {
        // Cleared for each name, so the single message counted below belongs to this one.
        alerts.shown.clear();
        EXPECT_FALSE(dialog->SaveTemplate(CPPString(bad))) << bad;
        ASSERT_EQ(alerts.shown.size(), 1u) << bad;
        EXPECT_EQ(alerts.shown[0], "Nom de mod\x8Fle incorrect !");
    }
    // Where "../Relance" would have landed had the name been joined to the folder as it was.
    EXPECT_FALSE(std::filesystem::exists(folder.Path().parent_path() / "Relance.xml"));

    // Loaded back: the subject and the body as they were.
    Type(dialog->fSubject, "autre");
    // Both fields are overwritten first, so that what is read afterwards can come from the file
    // alone.
    dialog->fMessage->SetText(CPPString("autre"), -1, false);
    Choose(dialog->fTemplatesMenu, 3);
    Str255 subject = {0};
    EXPECT_EQ(std::string(CPPStringView(dialog->fSubject->GetText(subject, 255))), "Relance & suite");
    dialog->DoCommand(kFormCommandOK);
    ASSERT_TRUE(result);
    // The body returns in the program's own form, Mac Roman with CR line ends, the same bytes as
    // were saved.
    EXPECT_EQ(result->body, "Cher client,\rvotre r\x8Eglement est attendu.");
}
