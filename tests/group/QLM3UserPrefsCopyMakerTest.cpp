// Copies of a company file: settings and sets carried, the main currency
// changed with the amounts of the reference lists, sales documents in date
// order and archived before a day, and the backup that carries everything.
#include "core/CPDate.h"
#include "core/CPException.h"
#include "group/QLM3UserPrefsCopyMaker.h"
#include "group/QLMUserColorsSet.h"
#include "storage/CPFileStream.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <map>
#include <sstream>

namespace {

// The tests compare currencies by code, not by record id, because a change of main currency moves
// the ids around.
const DeviseCode kEUR = DeviseCode::FromText("EUR");
const DeviseCode kFRF = DeviseCode::FromText("FRF");

// Each test builds a source group in the fixture's folder and looks at copies of it. CopyOf closes
// the loop: it saves to disk and opens the file again, so the checks read what was written and not
// what the source still holds in memory.
class QLM3UserCopyTest : public QLM3UserTest {
protected:
    // A copy into "Copie.soc", reopened.
    std::unique_ptr<QLM3UserPreferences> CopyOf(QLM3UserPreferences& source, DeviseCode currency = {},
                                                 CPDate archive = 0, QLMUserCopyKind kind = QLMUserCopyKind::kCopy)
    {
        // The default arguments ask for a plain copy: an empty currency keeps the main one and day
        // 0 archives nothing.
        source.SaveCopy(Spec("Copie.soc"), nullptr, currency, archive, kind);
        return Open(false, "Copie.soc");
    }
    // The whole record is read in one go, so the rate and the base compared by a test belong to
    // the same stored currency.
    static Devise ReadDevise(QLMUserPreferences& group, ResID id)
    {
        Devise d;
        group.GetDevisesSet()->ReadResource(id, &d, int32_t(sizeof d));
        return d;
    }
    // A record of the set's size, its bytes from seed.
    static void AddRaw(CPResourceSet* set, ResID id, const char* name, unsigned char seed)
    {
        // A fatal assertion leaves only this helper: on a null set nothing is added and the
        // calling test goes on to its next line.
        ASSERT_NE(set, nullptr);
        // At least one byte is stored, even for a set whose record size is 0. With seed 3 the
        // bytes run 3, 4, 5 and so on, wrapping after 255, so different seeds give different
        // records.
        std::vector<unsigned char> bytes(std::max<uint32_t>(set->GetRecordSizeOrZero(), 1));
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<unsigned char>(seed + i);
        Str255 text;
        set->AddResource(id, CPUTF8StringToPString(name, text), bytes.data(), int32_t(bytes.size()));
    }
    // Builds a document whose place in date order is known. The date goes into the field that
    // matches the state: the quote date for state 1, the document date for the others.
    static QLMUserFacture Dated(const char* numero, CPDate date, uint8_t etat = kEtatFacture)
    {
        QLMUserFacture f = MakeFacture(numero, "Dupont", {10.0, 20.0}, etat);
        f.header.Set(etat == 1 ? FactureHeader::date_devis : FactureHeader::date, date);
        // The delivery town and the flag that announces it are set together, so that a snapshot
        // can tell whether the address followed its document.
        f.livraison.SetText(FactureAddress::ville, std::string_view("Lyon"));
        f.header.Set(FactureHeader::hasLivraison, 1);
        return f;
    }
    // The position is needed by the call but not kept: the tests find their documents by number.
    static void Store(QLM3UserPreferences& group, QLMUserFacture f)
    {
        uint32_t position = 0;
        group.AddFacture(f, position, false);
    }
};

// Fills one group with a sample of each kind of content, copies it once without options and looks
// for each item in the reopened file.
TEST_F(QLM3UserCopyTest, CopyCarriesSettingsPasswordColoursSetsOrdersAndRawResources)
{
    auto source = Open(true);
    source->SetDecimals(3);
    source->SetShowsColumnSeparators(true);
    source->SetPassword(CPPString("secret").GetPtr());
    QLMColorRecord color;
    // The record is read first and only its three channels are changed, so its other fields go
    // back as they were.
    ASSERT_TRUE(source->GetColorsSet()->TryReadRecord(0, color));
    // Three different values, so that two channels exchanged on the way would show in the
    // comparison.
    const CPRGBColor rgb{0x1111, 0x2222, 0x3333};
    color.Set(QLMColorRecord::red, rgb.red);
    color.Set(QLMColorRecord::green, rgb.green);
    color.Set(QLMColorRecord::blue, rgb.blue);
    source->GetColorsSet()->WriteRecord(0, color);
    Str255 name;
    source->GetColorsSet()->SetResourceName(0, CPUTF8StringToPString("Rouge vif", name));
    Categorie c;
    InitCategorie(c);
    CPResourceSet& categories = *source->GetCategoriesSet();
    const ResID b = AddGroupRecord(categories, "Bureau", c);
    const ResID a = AddGroupRecord(categories, "Achats", c);
    AddRaw(source->GetSet(CPFourCC("ARTI")), 7, "Conseil", 3);
    // This type is reached by a set laid directly over the storage, here and again on the copy,
    // and not through GetSet.
    CPResourceSet refs(source->GetStorage(), CPFourCC("FILR"), -1);
    AddRaw(&refs, 128, "Courant.cpt", 9);
    // The name at this index is taken from the source instead of being assumed. The copy is thus
    // held to the same order, whichever of the two names the set puts first.
    const std::string before = NameOf(categories, categories.GetIdAtIndex(1));

    // The copy asks the same password: the one entered in the open group opens it.
    gUserPreferences = source.get();
    // Must come before CopyOf, which reopens the protected file within the same call.
    source->SetEnteredPassword(CPPString("secret").GetPtr());
    auto copy = CopyOf(*source);
    EXPECT_EQ(copy->GetDecimals(), 3);
    EXPECT_TRUE(copy->ShowsColumnSeparators());
    Str255 password;
    ASSERT_TRUE(copy->GetPassword(password));
    EXPECT_EQ(CPPStringView(password), "secret");
    CPRGBColor back;
    ASSERT_TRUE(copy->GetColorsSet()->ReadColor(0, back));
    EXPECT_EQ(back, rgb); // colour 0 too, which a set image leaves out
    EXPECT_EQ(NameOf(*copy->GetColorsSet(), 0), "Rouge vif");
    CPResourceSet& copied = *copy->GetCategoriesSet();
    // The ids have to survive as well as the names, since other records refer to a category by its
    // id.
    EXPECT_TRUE(copied.HasResource(a) && copied.HasResource(b));
    EXPECT_EQ(NameOf(copied, copied.GetIdAtIndex(1)), before);
    EXPECT_TRUE(copy->GetSet(CPFourCC("ARTI"))->HasResource(7));
    CPResourceSet copiedRefs(copy->GetStorage(), CPFourCC("FILR"), -1);
    ASSERT_TRUE(copiedRefs.HasResource(128));
    EXPECT_EQ(NameOf(copiedRefs, 128), "Courant.cpt");
}

// FRF main (id 1), USD at 5 per 100 (id 2), EUR at 6.55957 (id 3).
TEST_F(QLM3UserCopyTest, CurrencyChangeMakesTheChosenCurrencyMainAndConvertsReferenceAmounts)
{
    // One row gives the currency asked for, then what the copy must hold: the name of record 1,
    // the rates and the dollar base, and one converted amount for each reference list.
    struct Case {
        const char* what;
        DeviseCode currency;
        const char* main;
        double eurRate, frfRate, usdRate, usdBase;
        double objectif, budget, pu, ventes;
    };
    // With the euro as main currency, amounts are divided by 6.55957: 655.957 gives 100 and
    // 6559.57 gives 1000. The article price 131.19 gives 19.99979, so the expected 20.0 also
    // requires rounding. The rates are not rounded: the franc becomes 1 / 6.55957, about 0.15245.
    // Asking for the currency that is already the main one must give the same row as asking for
    // none.
    const Case cases[] = {
        {"no currency", {}, "FRF", 6.55957, 1.0, 5.0, 100.0, 655.957, 65.5957, 131.19, 6559.57},
        {"the main one", kFRF, "FRF", 6.55957, 1.0, 5.0, 100.0, 655.957, 65.5957, 131.19, 6559.57},
        {"the euro", kEUR, "EUR", 1.0, 1.0 / 6.55957, 5.0 / 6.55957, 100.0, 100.0, 10.0, 20.0, 1000.0},
    };
    for (const Case& k : cases) {
        // Names the row in each failure message, since the same checks run for all three.
        SCOPED_TRACE(k.what);
        for (const auto& entry : std::filesystem::directory_iterator(fDir))
            std::filesystem::remove(entry.path());
        auto source = Open(true);
        source->SetDecimals(2);
        CPResourceSet& devises = *source->GetDevisesSet();
        Str255 text;
        // A new group already holds currency 1, the main one, so it is renamed here and not added.
        devises.SetResourceName(1, CPUTF8StringToPString("FRF", text));
        AddDevise(*source, "USD", 5.0, 100.0, 2);
        AddDevise(*source, "EUR", 6.55957, 1.0, 3);
        Categorie c;
        InitCategorie(c);
        c.Set(Categorie::objectif, 655.957);
        const ResID cat = AddGroupRecord(*source->GetCategoriesSet(), "Ventes", c);
        // The budget items are reached through the derived set only. A cast to a reference throws
        // if the set is of another type, which ends the test here.
        auto& postes = dynamic_cast<QLMUserPostesSet&>(*source->GetPostesSet());
        Poste poste;
        InitPoste(poste);
        BudgetItem item;
        item.Clear();
        item.Set(BudgetItem::month, int16_t(1));
        item.Set(BudgetItem::year, int16_t(2024));
        item.Set(BudgetItem::montant, 65.5957);
        // Receives the id given to the new record; the items of the copy are read back under that
        // same id.
        ResID posteId = 0;
        postes.AddRecordWithItems(0, CPUTF8StringToPString("Loyer", text), poste, {item}, posteId);
        Article article;
        article.Clear();
        article.Set(Article::pu, 131.19);
        const ResID art = AddGroupRecord(*source->GetArticlesSet(), "Conseil", article);
        DeclarationTVA decl;
        InitDeclarationTVA(decl);
        // Both fields start from the same amount, so any difference between them in the copy comes
        // from the conversion alone.
        decl.Set(DeclarationTVA::ventes, 6559.57);
        decl.Set(DeclarationTVA::tvaCreditAReporter, 6559.57);
        const ResID dec = AddGroupRecord(*source->GetSet(CPFourCC("DTVA")), "T1", decl);

        auto copy = CopyOf(*source, k.currency);
        EXPECT_EQ(NameOf(*copy->GetDevisesSet(), 1), k.main);
        const ResID eur = copy->GetDeviseIdByCode(kEUR), frf = copy->GetDeviseIdByCode(kFRF);
        // The main currency is always record 1, so the euro and the franc exchange ids 1 and 3
        // when the euro is chosen. The dollar stays at 2.
        EXPECT_EQ(k.currency == kEUR ? eur : frf, 1);
        EXPECT_EQ(k.currency == kEUR ? frf : eur, 3);
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, eur).Get(Devise::taux), k.eurRate);
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, eur).Get(Devise::base), 1.0);
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, frf).Get(Devise::taux), k.frfRate);
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, frf).Get(Devise::base), 1.0);
        // Only the dollar rate is converted, from 5 to 5 / 6.55957, about 0.76225. Its base stays
        // at 100, so the rate still reads as a price for 100 dollars.
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, 2).Get(Devise::taux), k.usdRate);
        EXPECT_DOUBLE_EQ(ReadDevise(*copy, 2).Get(Devise::base), k.usdBase);

        Categorie cc;
        copy->GetCategoriesSet()->ReadResource(cat, &cc, int32_t(sizeof cc));
        EXPECT_DOUBLE_EQ(cc.Get(Categorie::objectif), k.objectif);
        std::vector<BudgetItem> items;
        dynamic_cast<QLMUserPostesSet&>(*copy->GetPostesSet()).ReadItems(posteId, items);
        // Fatal, because the next line reads the first item and there must be one.
        ASSERT_EQ(items.size(), 1u);
        EXPECT_DOUBLE_EQ(items[0].Get(BudgetItem::montant), k.budget);
        Article ca;
        copy->GetArticlesSet()->ReadResource(art, &ca, int32_t(sizeof ca));
        EXPECT_DOUBLE_EQ(ca.Get(Article::pu), k.pu);
        DeclarationTVA cd;
        copy->GetSet(CPFourCC("DTVA"))->ReadResource(dec, &cd, int32_t(sizeof cd));
        EXPECT_DOUBLE_EQ(cd.Get(DeclarationTVA::ventes), k.ventes);
        EXPECT_DOUBLE_EQ(cd.Get(DeclarationTVA::tvaCreditAReporter), 6559.57); // carried as it is
        // Both groups are closed before the next round deletes their files.
        copy.reset();
        source.reset();
    }
}

TEST_F(QLM3UserCopyTest, SalesDocumentsComeOutInDateOrderWithTheirIdsAndArchiveBeforeTheDay)
{
    auto source = Open(true);
    // Stored out of date order on purpose: a copy that merely followed the storage order would
    // begin with F3.
    Store(*source, Dated("F3", CPMakeDate(10, 3, 2024)));
    Store(*source, Dated("F1", CPMakeDate(1, 1, 2024)));
    Store(*source, Dated("D2", CPMakeDate(5, 2, 2024), 1)); // a quote, dated by its quote date
    Store(*source, Dated("F4", CPMakeDate(10, 3, 2024)));   // same day as F3: after it
    // The source's lines by number: the copies keep each document's id.
    std::map<std::string, std::string> line;
    std::istringstream stored(Snapshot(*source));
    // The first two characters of a snapshot line serve as its key, so the document numbers of
    // this test must be two characters long. The closing count line lands under a key of its own
    // that nobody reads.
    for (std::string text; std::getline(stored, text);)
        line[text.substr(0, 2)] = text + "\n";
    // Expected order: 1 January, 5 February, then the two documents of 10 March in the order they
    // were stored. The count closes the snapshot without a line end.
    const std::string all = line["F1"] + line["D2"] + line["F3"] + line["F4"] + "count 4";
    struct Case {
        const char* what;
        CPDate archive;
        std::string live;
    };
    // An archive day of 1 March takes out F1 and D2, the quote being judged by its quote date, and
    // leaves the two documents of 10 March. A day later than all the documents leaves none live.
    const Case cases[] = {
        {"no archive", 0, all},
        // The documents kept live keep their lines and addresses, written before their headers.
        {"archive in March", CPMakeDate(1, 3, 2024), line["F3"] + line["F4"] + "count 2"},
        {"archive after all", CPMakeDate(1, 1, 2025), "count 0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        std::filesystem::remove(Path("Copie.soc"));
        auto copy = CopyOf(*source, {}, k.archive);
        EXPECT_EQ(Snapshot(*copy), k.live);
        // The copy remembers its archive day, and 0 when nothing was archived.
        EXPECT_EQ(copy->GetHistoryDate(), k.archive);
        EXPECT_TRUE(presenter.asked.empty()); // no repair question

        // A copy of the copy reads its whole data fork: the archived documents come back.
        std::filesystem::remove(Path("Encore.soc"));
        // Day 0 again: the second copy archives nothing, so documents archived in the first must
        // reappear as live ones in the same order.
        copy->SaveCopy(Spec("Encore.soc"), nullptr, {}, 0);
        copy.reset();
        auto again = Open(false, "Encore.soc");
        EXPECT_EQ(Snapshot(*again), all);
    }
}

// Unlike SaveCopy in the test above, CopyTo into a group already open does not bring archived
// documents back.
TEST_F(QLM3UserCopyTest, CopyIntoAnOpenGroupTakesItsLiveDocumentsOnly)
{
    auto source = Open(true);
    Store(*source, Dated("F1", CPMakeDate(1, 1, 2024)));
    Store(*source, Dated("F3", CPMakeDate(10, 3, 2024)));
    auto archived = CopyOf(*source, {}, CPMakeDate(1, 3, 2024));
    const std::string live = Snapshot(*archived);
    // Makes sure that the archive did split the two documents; otherwise the comparison at the end
    // would prove nothing.
    ASSERT_EQ(live.substr(0, 2), "F3");
    auto target = Open(true, "Cible.soc");
    archived->CopyTo(*target, nullptr, {});
    EXPECT_EQ(Snapshot(*target), live);
}

// Runs the same source through both kinds of copy. Each check compares with the kind, so it proves
// the presence in a backup and the absence from a plain copy at once.
TEST_F(QLM3UserCopyTest, BackupCarriesWhatACopyLeavesOut)
{
    auto source = Open(true);
    AddRaw(source->GetSet(CPFourCC("IMMO")), 5, "Ordinateur", 1);
    AddRaw(source->GetSet(CPFourCC("NotT")), 6, "", 2);
    AddRaw(source->GetSet(CPFourCC("NotI")), 6, "", 3);
    AddRaw(source->GetSet(CPFourCC("TIER")), 8, "Loyer", 4);
    AddRaw(source->GetSet(CPFourCC("MODD")), 9, "Budget", 5);
    QLMDossierComptableInfos dossier;
    source->GetDossierComptableInfos(dossier);
    // One recognisable byte is enough to tell whether this record travelled.
    dossier.Bytes()[0] = 0x5A;
    source->SetDossierComptableInfos(dossier);
    QLMExportComptableInfos exportInfos;
    InitQLMExportComptableInfos(exportInfos);
    exportInfos.Bytes()[1] = 0x42;
    source->WriteExportComptableInfos(exportInfos);
    QLMUserBudgetPrefs budget;
    source->GetBudgetPrefs(budget);
    // Flipping all the bits gives a value that differs from the present one whatever it was: 0x00
    // becomes 0xFF, for instance.
    budget.Bytes()[0] ^= 0xFF;
    source->SetBudgetPrefs(budget);

    for (QLMUserCopyKind kind : {QLMUserCopyKind::kCopy, QLMUserCopyKind::kBackup}) {
        const bool whole = kind == QLMUserCopyKind::kBackup;
        SCOPED_TRACE(whole ? "backup" : "copy");
        std::filesystem::remove(Path("Copie.soc"));
        auto copy = CopyOf(*source, {}, 0, kind);
        for (ResType type : {CPFourCC("IMMO"), CPFourCC("NotT"), CPFourCC("NotI"), CPFourCC("TIER"), CPFourCC("MODD")}) {
            SCOPED_TRACE(type);
            // In a plain copy the set itself still exists; it is only empty.
            EXPECT_EQ(copy->GetSet(type)->CountResources(), whole ? 1 : 0);
        }
        QLMDossierComptableInfos d;
        copy->GetDossierComptableInfos(d);
        EXPECT_EQ(d.Bytes()[0] == 0x5A, whole);
        QLMExportComptableInfos e;
        // The reader answers whether a record was found, so a plain copy must answer false.
        EXPECT_EQ(copy->ReadExportComptableInfos(e), whole);
        QLMUserBudgetPrefs b;
        copy->GetBudgetPrefs(b);
        EXPECT_EQ(b.Bytes()[0], budget.Bytes()[0]); // both carry the listed records
    }
}

TEST_F(QLM3UserCopyTest, FailedCopyIsToldOnceAndLeavesSilently)
{
    auto source = Open(true);
    // Starts at -1, so that a copy that throws nothing fails the check for 0 below. The exception
    // is caught by hand because its code is needed, not only its type.
    int16_t code = -1;
    try {
        // No currency of the source has this code, so the change of main currency cannot be done
        // and the copy fails.
        source->SaveCopy(Spec("Copie.soc"), nullptr, DeviseCode::FromText("XYZ"), 0);
    } catch (const CPException& e) {
        code = e.GetCode();
    }
    EXPECT_EQ(code, 0);
    ASSERT_EQ(presenter.shown.size(), 1u);
    // The message is compared as Mac Roman bytes: the octal escapes stand for the two accented
    // letters and the no-break space before the exclamation mark.
    EXPECT_NE(presenter.shown[0].find("Probl\217me rencontr\216 lors de la copie du compte\312!"), std::string::npos);
}

// The copy is built beside its target, synced once a file, then renamed
// over the old copy; a failed copy leaves the old one as it was.
TEST_F(QLM3UserCopyTest, ACopyReplacesItsTargetWholeWithFewSyncsOrLeavesItAsItWas)
{
    auto source = Open(true);
    // Forty documents, so that one sync per document would go far beyond the limits checked below.
    // The days run from 1 to 28 and start again, which keeps them valid in any month.
    for (int i = 0; i < 40; ++i)
        Store(*source, Dated(("F" + std::to_string(i)).c_str(), CPMakeDate(int16_t(1 + i % 28), 3, 2024)));
    source->SaveCopy(Spec("Copie.soc"), nullptr, {}, 0);
    const QLMBytes old = QLMReadFile(Path("Copie.soc"));
    // One more document makes the second copy differ from the first, so a target left unreplaced
    // would be noticed.
    Store(*source, Dated("Nouvelle", CPMakeDate(1, 4, 2024)));
    // The counters are running totals, so only their growth during the second copy is measured.
    const uint64_t files = CPDiskSyncs::Files(), folders = CPDiskSyncs::Folders();
    source->SaveCopy(Spec("Copie.soc"), nullptr, {}, 0);
    // Data fork once; resources at their creation and in one commit; the folder at each step.
    EXPECT_LE(CPDiskSyncs::Files() - files, 6u);
    EXPECT_LE(CPDiskSyncs::Folders() - folders, 4u);
    // The working file beside the target must be gone once the copy has succeeded.
    for (const auto& entry : std::filesystem::directory_iterator(fDir))
        EXPECT_EQ(entry.path().filename().string().find(".qlm-copy"), std::string::npos) << entry.path();
    {
        // Opened in a block of its own, so that the group is closed before the file is read as
        // bytes.
        auto copy = Open(false, "Copie.soc");
        EXPECT_EQ(copy->CountFactures(), 41u);
    }
    const QLMBytes replaced = QLMReadFile(Path("Copie.soc"));
    EXPECT_FALSE(replaced == old);
    // A copy that fails leaves the target alone.
    presenter.shown.clear();
    EXPECT_THROW(source->SaveCopy(Spec("Copie.soc"), nullptr, DeviseCode::FromText("XYZ"), 0), CPException);
    EXPECT_TRUE(QLMReadFile(Path("Copie.soc")) == replaced);
}

// Without a name, Spec and Path both designate the file of the open source, so source and target
// are the same here.
TEST_F(QLM3UserCopyTest, ACopyOntoTheGroupsOwnFileIsRefusedAndTheFileStays)
{
    auto source = Open(true);
    source->SetPassword(CPPString("secret").GetPtr());
    const QLMBytes before = QLMReadFile(Path());
    EXPECT_THROW(source->SaveCopy(Spec(), nullptr, {}, 0), CPException);
    EXPECT_EQ(QLMReadFile(Path()), before);
    // The open group must still be usable after the refusal: its password can still be read from
    // it.
    Str255 password;
    EXPECT_TRUE(source->GetPassword(password));
}

} // namespace
