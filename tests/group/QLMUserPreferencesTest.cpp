// The group document: opening with repair, closing, the password, the
// display settings and preference records, purchase numbers.
#include "tests/group/QLMTestUserFile.h"

#include "core/CPDate.h"

namespace {

QLMUserServices NoServices() { return {}; }

// A plain copy of one currency's values, readable after the group has been replaced. `code` is the
// name of the resource, since the record itself is asked only for rate and base.
struct DeviseView {
    ResID id;
    std::string code;
    double taux;
    double base;
};

// Reads the list by index, from 1 to the count, so the first element is the first resource of the
// set. The tests rely on this to find the main currency at 0.
std::vector<DeviseView> Devises(QLMUserPreferences& group)
{
    std::vector<DeviseView> out;
    CPResourceSet& set = *group.GetDevisesSet();
    for (int16_t i = 1; i <= set.CountResources(); ++i) {
        const ResID id = set.GetIdAtIndex(i);
        Devise d;
        set.ReadResource(id, &d, sizeof(d));
        out.push_back({id, NameOf(set, id), d.Get(Devise::taux), d.Get(Devise::base)});
    }
    return out;
}

} // namespace

// The group before its opening: the double, or a company file just created
// without repair; the opening is the double's, or the file's closed and opened again.
class QLMUserOpening : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserOpening() { Renew(); }
    QLMUserPreferences& Group() { return *fGroup; }
    // Gives a group in a state nothing has touched. The former one is destroyed first, and each
    // new one gets its own numbered folder (1, 2 and so on), so files on disk never meet an
    // earlier group's. Tests with several cases call it once per case.
    void Renew()
    {
        fGroup.reset();
        fFolder = fTemp.Path() / std::to_string(++fCount);
        std::filesystem::create_directories(fFolder);
        fGroup = MakeTestGroup(GetParam(), NoServices(), fFolder);
    }
    // Opens the prepared group, with or without repair. For a file on disk the object is replaced,
    // so a reference taken from `Group()` before this call no longer holds: ask `Group()` again,
    // and add listeners afterwards.
    void OpenFile(bool repair = true)
    {
        if (auto* memory = dynamic_cast<QLMTestUserFile*>(fGroup.get()))
            return memory->OpenFile(repair);
        CPFileSpec spec;
        // The spec must be taken before the group is destroyed, since it is the way back to the
        // file.
        fGroup->GetFileSpec(spec);
        // The first object has to be gone before a second one opens the same file.
        fGroup.reset();
        auto file = std::make_unique<QLM3TestUserFile>(NoServices(), spec);
        file->Open(false, false, repair, false, false);
        fGroup = std::move(file);
    }

    // Declared before the group, so destroyed after it: the group still has its folder when its
    // destructor runs.
    CPTemporaryFolder fTemp;
    std::filesystem::path fFolder;
    int fCount = 0;
    std::unique_ptr<QLMUserPreferences> fGroup;
};

TEST_P(QLMUserOpening, EmptyCurrenciesGiveTheEuroAsMainCurrency)
{
    OpenFile();
    const auto devises = Devises(Group());
    ASSERT_EQ(devises.size(), 1u);
    EXPECT_EQ(devises[0].id, 1);
    EXPECT_EQ(devises[0].code, "EUR");
    EXPECT_EQ(devises[0].taux, 1.0);
    EXPECT_EQ(devises[0].base, 1.0);
    Str255 symbol, name;
    // The bytes are the euro sign in UTF-8. The group answers in a Pascal string, converted here
    // for the comparison.
    EXPECT_EQ(CPPStringToUTF8String(Group().GetDeviseSymbolById(1, symbol)), "\xE2\x82\xAC");
    EXPECT_EQ(CPPStringToUTF8String(Group().GetDeviseNameById(1, name)), "Euro");
}

TEST_P(QLMUserOpening, MainCurrencyRateAndBaseAreForcedToOne)
{
    // Id 1 is the main currency, in which the others are expressed. The false 2.0 and 3.0 are
    // there to be replaced at opening.
    AddDevise(Group(), "EUR", 2.0, 3.0, 1);
    OpenFile();
    const auto devises = Devises(Group());
    ASSERT_EQ(devises.size(), 1u);
    EXPECT_EQ(devises[0].taux, 1.0);
    EXPECT_EQ(devises[0].base, 1.0);
}

// The euro beside another main currency: only at a fixed euro rate.
TEST_P(QLMUserOpening, EuroIsAddedBesideALegacyMainCurrencyOnlyAtItsFixedRate)
{
    // The French and Belgian francs have a rate fixed for good against the euro, so the repair can
    // add it: 6.55957 francs for one euro. Dollar and Swiss franc have none, and their `rate` is
    // not looked at.
    const struct {
        const char* main;
        bool euroAdded;
        double rate;
    } cases[] = {
        {"FRF", true, 6.55957},
        {"BEF", true, 40.3399},
        {"USD", false, 0.0},
        {"CHF", false, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.main);
        Renew();
        AddDevise(Group(), c.main, 1.0, 1.0, 1);
        OpenFile();
        OpenFile(); // a second opening adds nothing
        const auto devises = Devises(Group());
        ASSERT_EQ(devises.size(), c.euroAdded ? 2u : 1u);
        EXPECT_EQ(devises[0].code, c.main);
        if (c.euroAdded) {
            // Id 1 must stay with the former main currency; the euro added beside it takes
            // another.
            EXPECT_NE(devises[1].id, 1);
            EXPECT_EQ(devises[1].code, "EUR");
            EXPECT_EQ(devises[1].taux, c.rate);
            EXPECT_EQ(devises[1].base, 1.0);
        }
    }
}

TEST_P(QLMUserOpening, XEUIsRenamedEUR)
{
    // A EUR already exists under id 1, so the renaming has to work although the name is taken.
    AddDevise(Group(), "EUR", 1.0, 1.0, 1);
    const ResID xeu = AddDevise(Group(), "XEU", 1.0, 1.0);
    OpenFile();
    // Only the first three characters are compared, so a name that goes on after the code passes
    // too.
    EXPECT_EQ(NameOf(*Group().GetDevisesSet(), xeu).substr(0, 3), "EUR");
    EXPECT_FALSE(Group().GetDevisesSet()->HasNamedResource(CPPString("XEU").GetPtr()));
}

TEST_P(QLMUserOpening, WithoutRepairTheCurrenciesStayAsTheyAre)
{
    // A new group has no currency at all, and the count of 0 shows that the euro of the first test
    // comes from the repair and not from the opening itself.
    OpenFile(false);
    EXPECT_EQ(Group().GetDevisesSet()->CountResources(), 0);
}

TEST_P(QLMUserOpening, NamelessRecordsOfTheSharedListsDisappear)
{
    Categorie c;
    InitCategorie(c);
    // A named category stands beside the nameless one to show that the cleaning looks at the name
    // and does not empty the list. The ids are plain numbers, still valid once `OpenFile` has
    // replaced the group.
    const ResID loyer = AddGroupRecord(*Group().GetCategoriesSet(), "Loyer", c);
    const ResID nameless = AddGroupRecord(*Group().GetCategoriesSet(), "", c);
    Mode m;
    InitMode(m);
    const ResID namelessMode = AddGroupRecord(*Group().GetModesSet(), "", m);
    OpenFile();
    EXPECT_TRUE(Group().GetCategoriesSet()->HasResource(loyer));
    EXPECT_FALSE(Group().GetCategoriesSet()->HasResource(nameless));
    EXPECT_FALSE(Group().GetModesSet()->HasResource(namelessMode));
}

QLM_GROUP_KINDS(QLMUserOpening);

class QLMUserClosing : public QLMUserOpening {};

TEST_P(QLMUserClosing, CloseAndDestructionSendUser1Once)
{
    QLMUserRecorder recorder;
    OpenFile();
    // Added after the opening, which may have put another object in place of the group.
    Group().AddListener(&recorder);
    Group().Close();
    // Destroyed inside the test, while the recorder still lives. `Close` and the destructor both
    // end the group, and the message must not go out a second time.
    fGroup.reset();
    EXPECT_EQ(recorder.Count(kUserClosing), 1);
}

TEST_P(QLMUserClosing, ClosingDeletesTheModulesBeforeUser1)
{
    // The smallest possible module: it hangs on the group's life and reports its own end through a
    // reference to a local of the test.
    struct Module : CPLifeDependant {
        Module(CPLifeControler* c, bool& deleted) : CPLifeDependant(c), fDeleted(deleted) {}
        ~Module() override { fDeleted = true; }
        bool& fDeleted;
    };
    bool deleted = false;
    bool deletedAtUser1 = false;
    new Module(&Group(), deleted);
    struct Probe : CPListener {
        bool* deleted;
        bool* seen;
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void*) override
        {
            // The flag is copied at the very moment of the message. Read after `Close` it would be
            // true in either order and prove nothing.
            if (code == kQLMUserMessage && sub == kUserClosing)
                *seen = *deleted;
        }
    } probe;
    // Both pointers are without value until now, so they are set before the group can send
    // anything to the probe.
    probe.deleted = &deleted;
    probe.seen = &deletedAtUser1;
    Group().AddListener(&probe);
    Group().Close();
    EXPECT_TRUE(deletedAtUser1);
}

TEST_P(QLMUserClosing, DestructionClearsTheCurrentGroupOnlyWhenItIsThisOne)
{
    // Moved out first, because `Renew` destroys what `fGroup` holds. This way two groups live side
    // by side.
    std::unique_ptr<QLMUserPreferences> other = std::move(fGroup);
    Renew();
    gUserPreferences = other.get();
    // Ends the group that is not the current one: the global must keep pointing to the other, or
    // the application would lose its group.
    fGroup.reset();
    EXPECT_EQ(gUserPreferences, other.get());
    other.reset();
    EXPECT_EQ(gUserPreferences, nullptr);
}

QLM_GROUP_KINDS(QLMUserClosing);

// ---------------------------------------------------------------------------
// Password

class QLMUserPassword : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    // The members are built in the order of their declaration, so the folder exists before the
    // group and the group before the reference to it. The reference holds throughout, as these
    // tests never replace the group.
    QLMUserPassword() : fGroup(MakeTestGroup(GetParam(), NoServices(), fTemp.Path())), group(*fGroup)
    {
        gUserPreferences = &group;
    }
    // This body runs before the members are destroyed, so the global never points to a group
    // already gone.
    ~QLMUserPassword() override { gUserPreferences = nullptr; }
    CPTemporaryFolder fTemp;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    QLMTestDialogs dialogs;
    CPRecordingPresenter presenter;
};

TEST_P(QLMUserPassword, NoPasswordOpensWithoutAsking)
{
    EXPECT_TRUE(group.CheckPassword());
    EXPECT_TRUE(dialogs.prompts.empty());
}

// The password is compared exactly: another case is a wrong password.
TEST_P(QLMUserPassword, ComparedExactlyNotIgnoringCase)
{
    group.SetPassword(CPPString("SECRET").GetPtr());
    // Both answers are wrong: one differs by case, the other also by an accent. The literal is cut
    // after `\x8e` because the "c" that follows is a hexadecimal digit and would be read as part
    // of the escape.
    dialogs.passwords = {"secret", "s\x8e" "cret"};
    EXPECT_FALSE(group.CheckPassword());
    // Two attempts and no more, each with its own text. The alert comes once, after the second.
    ASSERT_EQ(dialogs.prompts.size(), 2u);
    // The string lists keep the French non-breaking space before ":".
    EXPECT_EQ(CPPStringToUTF8String(CPPString(dialogs.prompts[0].c_str()).GetPtr()),
              "Mot de passe pour Maison.soc\xC2\xA0:");
    EXPECT_EQ(CPPStringToUTF8String(CPPString(dialogs.prompts[1].c_str()).GetPtr()),
              "Mauvais mot de passe, deuxième essai\xC2\xA0:");
    ASSERT_EQ(presenter.shown.size(), 1u);
    EXPECT_EQ(CPPStringToUTF8String(CPPString(presenter.shown[0].c_str()).GetPtr()), "Mot de passe incorrect !");
}

TEST_P(QLMUserPassword, TheRightAnswerIsRememberedForTheNextCheck)
{
    group.SetPassword(CPPString("SECRET").GetPtr());
    // The first answer is wrong and the second right. The list is then used up, so a further
    // prompt could not be answered correctly.
    dialogs.passwords = {"nope", "SECRET"};
    EXPECT_TRUE(group.CheckPassword());
    EXPECT_TRUE(group.CheckPassword()); // no third prompt
    EXPECT_EQ(dialogs.prompts.size(), 2u);
}

TEST_P(QLMUserPassword, CancellingRefuses)
{
    group.SetPassword(CPPString("SECRET").GetPtr());
    // No answer was prepared, which the dialogs treat as a cancel. The single prompt shows that
    // cancelling ends the check instead of leading to the second attempt.
    EXPECT_FALSE(group.CheckPassword());
    EXPECT_EQ(dialogs.prompts.size(), 1u);
}

// ---------------------------------------------------------------------------
// Settings

class QLMUserSettings : public QLMUserOpening {};

TEST_P(QLMUserSettings, SettersBroadcastEvenWithTheCurrentValue)
{
    QLMUserPreferences& group = Group();
    QLMUserRecorder recorder;
    group.AddListener(&recorder);
    // Writes back the value just read: the message goes out even so, as for the thousands
    // separator below.
    group.SetDecimals(group.GetDecimals());
    group.SetAnalysisDecimals(3);
    group.SetTitreQuantityDecimals(4);
    group.SetUsesThousandsSeparator(group.UsesThousandsSeparator());
    group.SetShowsColumnSeparators(true);
    group.SetShowsLineSeparators(false);
    group.SetShowsListingEffect(true);
    // The three setters for decimals share code 10, and the four others have one each, in the
    // order of the calls.
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{10, 10, 10, 11, 12, 13, 14}));
    EXPECT_EQ(group.GetAnalysisDecimals(), 3);
    EXPECT_EQ(group.GetTitreQuantityDecimals(), 4);
    EXPECT_EQ(group.GetPriceDecimals(), 4);
}

// The main window redraws the shop's lines when its link or mode changes,
// not for the next order to fetch that every import moves.
TEST_P(QLMUserSettings, TheShopSettingsTellOnlyALinkOrModeChange)
{
    using S = QLMUserSiteMarchandPrefs;
    QLMUserPreferences& group = Group();
    QLMUserRecorder recorder;
    group.AddListener(&recorder);
    S shop;
    group.GetSiteMarchandPrefs(shop);
    // Kept so that the last step can write the opposite of whatever the setting was at the start,
    // and so be a real change.
    const uint8_t documents = shop.Get(S::nelvoFactures);
    shop.Set(S::nelvoIndex, 12);
    group.SetSiteMarchandPrefs(shop);
    shop.Set(S::nelvo, uint8_t(1));
    group.SetSiteMarchandPrefs(shop);
    // The same record again: nothing differs, so nothing is sent. Of the four calls only the
    // second and the fourth send a message.
    group.SetSiteMarchandPrefs(shop);
    shop.Set(S::nelvoFactures, uint8_t(documents ? 0 : 1));
    group.SetSiteMarchandPrefs(shop);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserShopChanged, kUserShopChanged}));
}

// A record reaches the preference set when its setter returns; the dialogs' positions, the windows' own, when
// the records are saved.
TEST_P(QLMUserSettings, ARecordReachesTheFileWhenSetAndTheDialogPositionsWhenSaved)
{
    QLMUserPreferences& group = Group();
    QLMCompteBilanPrefs bilan;
    group.GetBilanPrefs(bilan);
    // The last byte of a record of 20, as the size checked below confirms: a record cut short on
    // its way would lose it.
    bilan.Bytes()[19] = 0x5A;
    group.SetBilanPrefs(bilan);
    ASSERT_TRUE(group.GetPreferencesSet()->HasResource(1008));
    EXPECT_EQ(NameOf(*group.GetPreferencesSet(), 1008), "Bilan global");
    EXPECT_EQ(group.GetPreferencesSet()->GetResourceSize(1008), 20u);
    EXPECT_FALSE(group.GetDialogPosSet()->HasResource(2011));
    group.SavePrefsRecords();
    EXPECT_EQ(NameOf(*group.GetDialogPosSet(), 2011), "Position Sous)opérations");

    // A second group, in memory, receives the resources and loads them, so the byte read back went
    // through the stored record and not through the first group's memory.
    QLMTestUserFile reopened(NoServices());
    group.GetPreferencesSet()->CopyAllTo(*reopened.GetPreferencesSet(), false);
    reopened.LoadPrefsRecords();
    QLMCompteBilanPrefs read;
    reopened.GetBilanPrefs(read);
    EXPECT_EQ(read.Bytes()[19], 0x5A);
}

TEST_P(QLMUserSettings, AMissingRecordKeepsItsDefaultAtLoad)
{
    // Nothing has been saved in this group, so the loading finds no record to read and must leave
    // the values as they were.
    QLMUserPreferences& group = Group();
    QLMUserImmosPrefs before, after;
    group.GetImmosPrefs(before);
    group.LoadPrefsRecords();
    group.GetImmosPrefs(after);
    EXPECT_EQ(std::memcmp(&before, &after, sizeof(before)), 0);
    QLMExportComptableInfos infos;
    // A mark in the caller's buffer: a read that fails must return false and leave it as it was,
    // not clear it.
    infos.Bytes()[0] = 7;
    EXPECT_FALSE(group.ReadExportComptableInfos(infos));
    EXPECT_EQ(infos.Bytes()[0], 7);
}

QLM_GROUP_KINDS(QLMUserSettings);

class QLMUserPurchaseNumbers : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    QLMUserPurchaseNumbers() : fGroup(MakeTestGroup(GetParam(), NoServices(), fTemp.Path())), group(*fGroup)
    {
        QLMUserAchatsPrefs achats;
        group.GetAchatsPrefs(achats);
        achats.Set(QLMUserAchatsPrefs::next1, 12);
        // In these formats the bytes C7 and C8, the French quotation marks in Mac Roman, enclose
        // the parts to fill in: A's for the digits of the year, N's for the counter, padded with
        // zeros. Counter 12 in 2024 gives F, 24, 0012. The literals are cut because an A after
        // `\xC7` would be read as part of the escape.
        achats.SetText(QLMUserAchatsPrefs::format1, "F\xC7" "AA\xC8\xC7" "NNNN\xC8");
        achats.Set(QLMUserAchatsPrefs::next2, 3);
        achats.SetText(QLMUserAchatsPrefs::format2, "A\xC7" "AA\xC8-\xC7" "NNN\xC8");
        achats.Set(QLMUserAchatsPrefs::next3, 1);
        achats.SetText(QLMUserAchatsPrefs::format3, "");
        group.SetAchatsPrefs(achats);
        // Added after the settings are written, so the recorded codes are those of the test alone.
        group.AddListener(&recorder);
    }
    // A refusal is turned into a text no format gives, so a single comparison covers both the
    // answer and the number.
    std::string Format(const char* prefix)
    {
        Str255 out;
        return group.FormatPurchaseNumber(CPPString(prefix).GetPtr(), date, out) ? Text(out) : "(none)";
    }
    bool Consume(const char* number) { return group.ConsumePurchaseNumber(CPPString(number).GetPtr(), date); }
    // Reads the counter back from the group's settings on each call. 1 gives the first counter and
    // another value the second.
    int32_t Counter(int n)
    {
        QLMUserAchatsPrefs achats;
        group.GetAchatsPrefs(achats);
        return achats.Get(n == 1 ? QLMUserAchatsPrefs::next1 : QLMUserAchatsPrefs::next2);
    }

    CPTemporaryFolder fTemp;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    QLMUserRecorder recorder;
    CPDate date = CPMakeDate(15, 3, 2024);
};

TEST_P(QLMUserPurchaseNumbers, FormatTakesTheFormatOfThePrefix)
{
    EXPECT_EQ(Format("A"), "A24-003");
    // A small "f" finds the format beginning with "F": the case of the prefix does not matter.
    EXPECT_EQ(Format("f"), "F240012");
    EXPECT_EQ(Format("B"), "(none)");
    // The third format is empty too, and an empty prefix must not be taken as matching it.
    EXPECT_EQ(Format(""), "(none)");
}

TEST_P(QLMUserPurchaseNumbers, ConsumingTheFormattedNumberAdvancesItsCounter)
{
    EXPECT_TRUE(Consume("A24-003"));
    // The number held counter 3, so the second moves to 4 while the first stays at 12: the format
    // that made the number decides which one advances.
    EXPECT_EQ(Counter(2), 4);
    EXPECT_EQ(Counter(1), 12);
    EXPECT_EQ(recorder.codes, (std::vector<int32_t>{kUserAchatsChanged}));
}

TEST_P(QLMUserPurchaseNumbers, OtherNumbersAreRefusedAndChangeNothing)
{
    // Right format but one ahead of the counter, which stands at 3. The next number begins with a
    // letter no format has.
    EXPECT_FALSE(Consume("A24-004"));
    EXPECT_FALSE(Consume("B24-003"));
    EXPECT_EQ(Counter(2), 3);
    EXPECT_TRUE(recorder.codes.empty());
}

TEST_P(QLMUserPurchaseNumbers, AFilledNumberIsCutTo12Characters)
{
    QLMUserAchatsPrefs achats;
    group.GetAchatsPrefs(achats);
    // Filled in completely this would be "ZACHAT-2024-00001", 17 characters. The cut at 12 falls
    // just after the second hyphen, so the counter is lost from the text.
    achats.SetText(QLMUserAchatsPrefs::format3, "ZACHAT-\xC7" "AAAA\xC8-\xC7" "NNNNN\xC8");
    group.SetAchatsPrefs(achats);
    EXPECT_EQ(Format("Z"), "ZACHAT-2024-");
}

QLM_GROUP_KINDS(QLMUserPassword);
QLM_GROUP_KINDS(QLMUserPurchaseNumbers);
