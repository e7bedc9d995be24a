// The new-account assistant on a real company file: the page order by kind,
// the file made in the group's folder from the typed name, the names and
// places refused, the items taken from another account, the model copied,
// and the setup assistant run once the window has gone.
#include "tests/editors/QLMAccountAssistantFixture.h"

#include "records/CategorieRecords.h"
#include "tests/ui/CPRecordingPopUp.h"

#include <filesystem>

namespace file_qlm_new_compte_assistant_test {

namespace {

// Reports its own lifetime through a flag held by the fixture. The tests need this because the
// assistant goes away by itself when it closes, and the object can't be asked afterwards.
class TrackedAssistant : public QLMNewCompteAssistantForm {
public:
    TrackedAssistant(QLMUserPreferences& group, QLMNewCompteMaker& maker, bool& alive)
        : QLMNewCompteAssistantForm(group, maker), fAlive(alive)
    {
        fAlive = true;
    }
    ~TrackedAssistant() override { fAlive = false; }

private:
    // A reference to a flag outside the object, so it can still be read once the destructor has
    // run.
    bool& fAlive;
};

class QLMNewCompteAssistantTest : public QLMAccountAssistantTest {
protected:
    // The assistant is made with new and not deleted here: it ends itself on finishing or
    // quitting. The reference returned is dead from then on, and only assistantAlive may be read.
    TrackedAssistant& Start()
    {
        auto* assistant = new TrackedAssistant(*groupDoc, *this, assistantAlive);
        assistant->Open(false);
        return *assistant;
    }
    // Pages 1 and 2 with the kind's radio on.
    TrackedAssistant& StartWithKind(int kind)
    {
        TrackedAssistant& a = Start();
        Next(a);
        // Kinds count from 1 and the radios from 0, so kind 3 is the element 2.
        Set(ItemsOf<CPAssistantFormRadioBtn>(a)[size_t(kind - 1)], true);
        Next(a);
        return a;
    }
    // Setting the text alone would skip the notice that real typing sends, so TextChangedFromPeer
    // follows with the same name.
    void TypeName(CPAssistantForm& a, const std::string& name)
    {
        auto* field = ItemsOf<CPAssistantFormEditText>(a).front();
        Str255 text;
        field->SetText(CPUTF8StringToPString(name, text), 255, false);
        field->TextChangedFromPeer(name);
    }
    // Positions in the group start at 1. One whose file can't be found is left out, so the list
    // may be shorter than the group's count.
    std::vector<std::string> GroupFiles()
    {
        std::vector<std::string> names;
        for (int16_t p = 1; p <= groupDoc->GetCompteCount(); ++p) {
            CPFileSpec spec;
            if (groupDoc->GetCompteFileSpec(p, spec, false))
                names.push_back(CPGetUTF8FileName(spec, true));
        }
        return names;
    }
};

TEST_F(QLMNewCompteAssistantTest, PagesFollowTheKindAndEveryForwardButtonReadsSuite)
{
    struct Case {
        int kind;
        std::vector<int16_t> forward; // pages shown after page 2
    };
    // Kinds 1 to 3 have one page of their own and kind 4 has two, 6 then 7.
    for (const Case& c : {Case{1, {3}}, Case{2, {4}}, Case{3, {5}}, Case{4, {6, 7}}}) {
        TrackedAssistant& a = Start();
        EXPECT_EQ(Title(a.GetNextButton()), "Suite");
        Next(a);
        EXPECT_EQ(a.GetCurrentPageNumber(), 2);
        Set(ItemsOf<CPAssistantFormRadioBtn>(a)[size_t(c.kind - 1)], true);
        if (c.kind == 4) {
            // No account in the group: "Autre..." only, and no file chosen yet.
            EXPECT_FALSE(a.GetNextButton()->IsEnabled());
            QLMTestFilePanels panels({Spec("Autre.cpt")});
            // The second pop-up lists accounts; the first one, element 0, lists the models.
            auto* popUp = ItemsOf<CPAssistantFormPopUp>(a)[1];
            // With an empty group the entry that asks for a file is the only one, hence 1. Once a
            // file is chosen, the entry's text names it and the forward button comes on.
            popUp->SetValue(1);
            popUp->SendCommand();
            Str255 text;
            popUp->GetItemText(1, text);
            EXPECT_EQ(CPUTF8Of(text), "Autre : Autre.cpt");
        }
        for (int16_t page : c.forward) {
            EXPECT_EQ(Title(a.GetNextButton()), "Suite");
            EXPECT_TRUE(a.GetNextButton()->IsEnabled()) << page;
            Next(a);
            EXPECT_EQ(a.GetCurrentPageNumber(), page);
        }
        EXPECT_EQ(Title(a.GetNextButton()), "Suite");
        Back(a);
        // Kind 4 goes back from 7 to 6, the other kinds from their only page to page 2.
        EXPECT_EQ(a.GetCurrentPageNumber(), c.kind == 4 ? 6 : 2);
        // Closes this assistant before the loop makes the next one, as they all share one flag.
        a.GetQuitButton()->ActionFromPeer();
        EXPECT_FALSE(assistantAlive);
    }
    // Walking through the pages and quitting must make no file: creation belongs to the step past
    // the last page.
    EXPECT_TRUE(created.empty());
    EXPECT_TRUE(GroupFiles().empty());
}

// Moved onto by the keys over the closed pop-up, "Autre..." asks for no file, "Suite" waiting disabled; chosen from
// its open list, it asks.
TEST_F(QLMNewCompteAssistantTest, AMoveOntoOtherAsksForNoFileUntilItIsChosen)
{
    // Has the window's pop-ups made as CPRecordingPopUp, whose moving flag the test can set. It is
    // declared before Start because the pop-ups are made with the assistant.
    class PopUps : public CPRecordingFactory {
    public:
        std::unique_ptr<CPPopUpPeer> MakePopUpButton(CPControl&, bool pullsDown, const CPPeerFrame& f) override
        {
            return std::make_unique<CPRecordingPopUp>(f, pullsDown);
        }
    } factory;
    TrackedAssistant& a = Start();
    Next(a);
    Set(ItemsOf<CPAssistantFormRadioBtn>(a)[3], true);
    QLMTestFilePanels panels({Spec("Autre.cpt")});
    auto* popUp = ItemsOf<CPAssistantFormPopUp>(a)[1];
    auto* peer = dynamic_cast<CPRecordingPopUp*>(popUp->GetPopUpButton());
    // Stops here if the factory was not used, before the null pointer could be followed.
    ASSERT_NE(peer, nullptr);
    // While this is set, the command counts as a move by the keys over the closed menu and not as
    // a choice.
    peer->moving = true;
    popUp->SetValue(1);
    popUp->SendCommand();
    peer->moving = false;
    EXPECT_TRUE(panels.asked.empty()) << "a move opens no file panel";
    EXPECT_FALSE(a.GetNextButton()->IsEnabled());
    // The value is already 1 and isn't set again: choosing the entry one stands on must still ask
    // for the file.
    popUp->SendCommand();
    EXPECT_EQ(panels.asked.size(), 1u) << "chosen, it asks";
    Str255 text;
    popUp->GetItemText(1, text);
    EXPECT_EQ(CPUTF8Of(text), "Autre : Autre.cpt");
    EXPECT_TRUE(a.GetNextButton()->IsEnabled());
    a.GetQuitButton()->ActionFromPeer();
    EXPECT_FALSE(assistantAlive);
}

TEST_F(QLMNewCompteAssistantTest, TheTypedNameBecomesOneFileInTheGroupsFolderAddedAndShown)
{
    TrackedAssistant& a = StartWithKind(1);
    auto* name = ItemsOf<CPAssistantFormEditText>(a).front();
    Str255 text;
    // The page proposes a name of its own, so it can be left without typing.
    name->GetText(text, 255);
    EXPECT_EQ(CPUTF8Of(text), "Compte chèque");
    TypeName(a, "");
    EXPECT_FALSE(a.GetNextButton()->IsEnabled());
    TypeName(a, "Compte chèque");
    EXPECT_TRUE(a.GetNextButton()->IsEnabled());
    // Page 3 is the last one for this kind, so this step makes the account and closes the window;
    // the reference a must not be used below.
    Next(a);
    EXPECT_FALSE(assistantAlive);
    ASSERT_EQ(created, std::vector<std::string>{"Compte chèque.cpt"});
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Compte chèque.cpt")));
    EXPECT_EQ(GroupFiles(), std::vector<std::string>{"Compte chèque.cpt"});
    ASSERT_EQ(shown.size(), 1u);
    // The account shown must be the very object just made, not another one opened on the same
    // file.
    EXPECT_EQ(shown[0], comptes.back().get());
}

TEST_F(QLMNewCompteAssistantTest, ANameThatIsTakenOrNoFileNameKeepsThePage)
{
    // Makes the file that the first case collides with.
    MakeCompte("Compte chèque.cpt");
    struct Case {
        const char* name;
        const char* alert;
    };
    const Case cases[] = {
        {"Compte chèque", "Un fichier portant le nom Compte chèque existe déjà !"},
        {"a/b", "Le nom a/b ne peut pas servir de nom de fichier."},
        {".cache", "Le nom .cache ne peut pas servir de nom de fichier."},
    };
    TrackedAssistant& a = StartWithKind(1);
    // One assistant serves all the cases, so each refusal must leave page 3 ready for another
    // name. The alerts are cleared every time to see only the case's own.
    for (const Case& c : cases) {
        presenter.shown.clear();
        TypeName(a, c.name);
        Next(a);
        // An ASSERT and not an EXPECT, since the next line uses the reference, which is dead if
        // the window has closed.
        ASSERT_TRUE(assistantAlive) << c.name;
        EXPECT_EQ(a.GetCurrentPageNumber(), 3);
        EXPECT_EQ(presenter.shown, std::vector<std::string>{Mac(c.alert)});
    }
    a.GetQuitButton()->ActionFromPeer();
    EXPECT_TRUE(created.empty());
    // A slash taken as a path would leave a folder "a" behind.
    EXPECT_FALSE(std::filesystem::exists(Path("a")));
}

TEST_F(QLMNewCompteAssistantTest, AFailedCreationAddsNothingToTheGroup)
{
    // The attempt is still noted in created, so that list shows the call was made while the group
    // and the shown accounts stay empty.
    failCreation = true;
    TrackedAssistant& a = StartWithKind(1);
    Next(a);
    EXPECT_EQ(created, std::vector<std::string>{"Compte chèque.cpt"});
    EXPECT_TRUE(GroupFiles().empty());
    EXPECT_TRUE(shown.empty());
}

TEST_F(QLMNewCompteAssistantTest, AnotherPlaceAsksForTheFileAndACancelKeepsThePage)
{
    TrackedAssistant& a = StartWithKind(1);
    Set(Titled<CPAssistantFormRadioBtn>(a, "À un autre endroit"), true);
    TypeName(a, "");
    // An empty name disables the button for the group's folder, but not here, where the file panel
    // supplies the name.
    EXPECT_TRUE(a.GetNextButton()->IsEnabled());
    Set(Titled<CPAssistantFormCheckBox>(a, "Ajouter le nouveau compte au groupe de comptes"), false);
    {
        // No answer prepared means the panel is cancelled. The inner block ends this set of
        // answers before the next one is made.
        QLMTestFilePanels panels({});
        Next(a);
        EXPECT_EQ(panels.asked, std::vector<std::string>{"Nouveau compte|Nouveau compte"});
        ASSERT_TRUE(assistantAlive);
    }
    QLMTestFilePanels panels({Spec("Ailleurs.cpt")});
    Next(a);
    EXPECT_EQ(created, std::vector<std::string>{"Ailleurs.cpt"});
    // Empty because the box for adding the account to the group was unticked, not because the
    // creation failed.
    EXPECT_TRUE(GroupFiles().empty());
}

TEST_F(QLMNewCompteAssistantTest, TheSetUpKindRunsTheSetupAssistantOnceTheWindowHasGone)
{
    TrackedAssistant& a = StartWithKind(2);
    Next(a);
    ASSERT_EQ(setUp.size(), 1u);
    // Noted by the fixture during the setup call itself; reading assistantAlive now would not tell
    // which came first.
    EXPECT_FALSE(assistantAliveAtSetup);
    EXPECT_EQ(GroupFiles(), std::vector<std::string>{"Compte chèque.cpt"});
}

TEST_F(QLMNewCompteAssistantTest, TheCopyTakesExactlyTheTickedItems)
{
    // The source holds one category and one mode, so that one kind of item can be seen to arrive
    // and the other to stay behind.
    QLMCopyingCompte& source = MakeCompte("Source.cpt");
    Categorie category;
    InitCategorie(category);
    Str255 name;
    CPSetPString(name, "Loyer");
    source.GetCategoriesSet()->AddResource(source.GetCategoriesSet()->NewUniqueId(), name, &category,
                                           int32_t(sizeof(category)));
    Mode mode;
    InitMode(mode);
    CPSetPString(name, "Carte");
    source.GetModesSet()->AddResource(source.GetModesSet()->NewUniqueId(), name, &mode, int32_t(sizeof(mode)));
    groupDoc->AddCompte(Spec("Source.cpt"), 0);

    TrackedAssistant& a = Start();
    Next(a);
    auto* popUp = ItemsOf<CPAssistantFormPopUp>(a)[1];
    // The account of the group and the entry asking for another file.
    EXPECT_EQ(popUp->CountItems(), 2);
    popUp->SetValue(1);
    popUp->SendCommand(); // the account pop-up switches the kind to 4
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 6);
    auto box = [&](const char* title) { return Titled<CPAssistantFormCheckBox>(a, title); };
    // Turned off first so that ticking it again is a real change, with the categories off at that
    // moment.
    Set(box("Filtres"), false);
    Set(box("Catégories"), false);
    // Ticking the filters must bring back the categories they rely on, along with modes and
    // assignments.
    Set(box("Filtres"), true);
    for (const char* title : {"Catégories", "Modes", "Affectations", "Filtres"})
        EXPECT_EQ(box(title)->GetIntValue(), 1) << title;
    // The same tie the other way: without the modes, neither the filters nor the selections can
    // stay ticked.
    Set(box("Modes"), false);
    for (const char* title : {"Sélections", "Filtres", "Modes"})
        EXPECT_EQ(box(title)->GetIntValue(), 0) << title;
    Next(a);
    ASSERT_EQ(a.GetCurrentPageNumber(), 7);
    Next(a);
    QLMCopyingCompte& made = *comptes.back();
    ASSERT_EQ(made.copied.size(), 1u);
    const QLMCompteCopyOptions& o = made.copied[0];
    EXPECT_EQ(CPGetUTF8FileName(o.source, true), "Source.cpt");
    EXPECT_TRUE(o.categories && o.affectations && o.chequiers && o.opAutos && o.banque);
    // Filters and selections are off through the modes' box; no step above touches the balances,
    // which are off from the start.
    EXPECT_FALSE(o.modes || o.selections || o.filtres || o.soldes);
    EXPECT_TRUE(made.GetCategoriesSet()->HasNamedResource(CPSetPString(name, "Loyer")));
    EXPECT_FALSE(made.GetModesSet()->HasNamedResource(CPSetPString(name, "Carte")));
}

TEST_F(QLMNewCompteAssistantTest, AModelIsCopiedAndAFailedModelSaysWhy)
{
    const std::filesystem::path models = Path("Modèles");
    std::filesystem::create_directories(models);
    CPFileSpec folder;
    CPUTF8PathToFileSpec(models.string(), folder);
    // Set before any assistant starts, so that the models are looked for in the test's own folder.
    assistantContainer.applicationFolders[9] = folder;
    {
        // No model file: the pop-up is empty and the creation says so.
        TrackedAssistant& a = StartWithKind(3);
        EXPECT_EQ(a.GetCurrentPageNumber(), 5);
        // The page can be left without a model; the refusal comes only at creation, as an alert,
        // and the group stays empty.
        Next(a);
        EXPECT_EQ(presenter.shown, std::vector<std::string>{Mac("Aucun modèle de compte n'a été choisi.")});
        EXPECT_TRUE(GroupFiles().empty());
    }
    MakeCompte(Spec("Modèles/Banque.cpt"), true);
    // Not an account file, so the pop-up must still count a single model. The temporary stream
    // closes at the end of the statement, which writes the file out.
    std::ofstream(models / "Lisez-moi.txt") << "x";
    presenter.shown.clear();
    TrackedAssistant& a = Start();
    Next(a);
    auto* popUp = ItemsOf<CPAssistantFormPopUp>(a)[0];
    ASSERT_EQ(popUp->CountItems(), 1);
    // No SetValue is needed, the only model being the current entry already.
    popUp->SendCommand(); // the model pop-up switches the kind to 3
    Next(a);
    TypeName(a, "Depuis modèle");
    Next(a);
    EXPECT_TRUE(presenter.shown.empty());
    EXPECT_TRUE(std::filesystem::is_regular_file(Path("Depuis modèle.cpt")));
    EXPECT_EQ(GroupFiles(), std::vector<std::string>{"Depuis modèle.cpt"});
    // Counted over both assistants, so the attempt without a model opened nothing.
    EXPECT_EQ(assistantContainer.openings, 1);
}

} // namespace

}  // namespace file_qlm_new_compte_assistant_test
