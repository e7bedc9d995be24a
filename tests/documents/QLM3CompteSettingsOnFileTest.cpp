// What a command changes of an account's settings is on its file when the command returns: the account's files
// copied as a kill leaves them, the copy opened shows every settings record as the account showed it, and the
// command done again on the copy makes nothing twice; the same after the account was closed and opened again.
#include "account/QLMOpenEvent.h"
#include "account/list/QLMCompteList.h"
#include "core/CPDate.h"
#include "tests/account/QLMNoListView.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/documents/QLMCrashHarness.h"

#include <functional>
#include <string>

namespace file_qlm_3_compte_settings_on_file_test {

namespace fs = std::filesystem;

// The register of an account, open as the display keeps it.
struct OpenList {
    // Opens the register in three steps: the list is bound to the account, given its view, then
    // opened. The destructor is the implicit one, so leaving the scope of an OpenList is what
    // closes the register in the cases below.
    explicit OpenList(QLM3Compte& compte) : list(compte)
    {
        list.SetListView(&view);
        list.OpenList(nullptr);
    }
    // Declared before the list so that it is built first and destroyed last: the list is handed
    // its address and must not outlive it.
    QLMNoListView view;
    QLMCompteList list;
};

// The length is passed explicitly, so zero bytes inside a record do not cut the string short, and
// two records compare equal only when all their bytes do.
template <class Record>
std::string Bytes(const Record& record)
{
    return std::string(reinterpret_cast<const char*>(record.Bytes()), sizeof(Record));
}

// Record is deduced from the getter's parameter, so a call names only the getter:
// &QLMCompte::GetBanque makes this read a QLMCompteBanqueInfos.
template <class Record>
std::string Bytes(const QLM3Compte& compte, void (QLMCompte::*get)(Record&) const)
{
    Record record;
    (compte.*get)(record);
    return Bytes(record);
}

// Every settings record of the account, and the order of its categories, as bytes.
std::string Settings(QLM3Compte& compte)
{
    // Each record contributes a fixed number of bytes, so the parts need no separator: a given
    // offset belongs to the same field in both strings compared.
    std::string all = Bytes(compte, &QLMCompte::GetBanque) + Bytes(compte, &QLMCompte::GetAddress) +
                      Bytes(compte, &QLMCompte::GetListPrefs) + Bytes(compte, &QLMCompte::GetBilanPrefs) +
                      Bytes(compte, &QLMCompte::GetAffectationsPrefs) + Bytes(compte, &QLMCompte::GetBilanCroisePrefs) +
                      Bytes(compte, &QLMCompte::GetFiltresPrefs) + Bytes(compte, &QLMCompte::GetTresorPrefs) +
                      Bytes(compte, &QLMCompte::GetTitresPrefs) + Bytes(compte, &QLMCompte::GetInternetPrefs) +
                      Bytes(compte, &QLMCompte::GetNotesPrefs) + Bytes(compte, &QLMCompte::GetEcheancierPrefs) +
                      Bytes(compte, &QLMCompte::GetRelevesPrefs);
    QLMCompteDefaultValues values;
    compte.GetDefaultValues(values);
    all += Bytes(values);
    CPResourceSet* categories = compte.GetCategoriesSet();
    // Resource indices run from 1 to the count, inclusive. Ids are written in index order, so
    // swapping two categories turns "|a|b" into "|b|a" although the set of ids is unchanged.
    for (int16_t i = 1; i <= categories->CountResources(); ++i)
        all += "|" + std::to_string(categories->GetIdAtIndex(i));
    return all;
}

class SettingsOnFile : public QLM3CompteTest {
protected:
    // The functions take the account as a parameter because shown and again run on different
    // objects: shown on the account that took the command, on the copy and on the reopened
    // account, again on the last two.
    struct Case {
        // Names the case in the trace of a failure.
        const char* command;
        // Done on the open account; answers what the account now shows of it, in words.
        std::function<std::string(QLM3Compte&)> run;
        // Reads the state back from the account it is given; its text must match what run
        // answered, character for character.
        std::function<std::string(QLM3Compte&)> shown;
        // Done again on the copy of the files; none when the command has nothing to double.
        std::function<void(QLM3Compte&)> again;
    };

    ResID AddCategorie(QLM3Compte& compte, const char* name)
    {
        Categorie record;
        InitCategorie(record);
        Str255 text;
        // The id is drawn before the resource is added and is the one the category is stored
        // under.
        const ResID id = compte.GetCategoriesSet()->NewUniqueId();
        compte.GetCategoriesSet()->AddResource(id, CPSetPString(text, name), &record, int32_t(sizeof record));
        return id;
    }
    // Each name is followed by a space, the last one included, hence the trailing space in
    // "Loisirs Alimentation ".
    static std::string Names(QLM3Compte& compte)
    {
        std::string out;
        CPResourceSet* set = compte.GetCategoriesSet();
        for (int16_t i = 1; i <= set->CountResources(); ++i) {
            Str255 name;
            out += std::string(CPPStringView(set->GetNameAtIndex(i, name))) + " ";
        }
        return out;
    }
    // Gives day, month and year on two digits each: 28 February 2026 reads "28/02/26".
    static std::string Date(CPDate date)
    {
        Str255 text;
        return std::string(CPPStringView(CPDateToPString(date, text)));
    }
    // Lists label and date of the operations in the order the account walks them. An operation
    // made twice appears twice in the text, which is how a doubled command is noticed; an account
    // without operations gives an empty string.
    static std::string Operations(QLM3Compte& compte)
    {
        std::string out;
        Operation op;
        uint32_t position = 0;
        for (bool more = compte.GetFirstOperation(op, position); more; more = compte.GetNextOperation(op, position))
            out += std::string(op.TextView(Operation::libelle)) + " " + Date(op.Get(Operation::date)) + "; ";
        return out;
    }

    std::vector<Case> Cases();

    // A fresh account of two categories, the command, then the files as a kill leaves them and as the closing
    // leaves them, each opened.
    void Walk(const Case& c)
    {
        SCOPED_TRACE(c.command);
        const fs::path killed = fDir / "tue";
        // One test walks all the cases in the same folder, so the previous case's copy and both of
        // the account's files go first. Otherwise a BIC or a moved category from one case could
        // still be there in the next.
        fs::remove_all(killed);
        fs::remove(Path());
        fs::remove(Path("Courant.cpt.rsrc"));
        {
            // The block closes the new account before it is opened again, so the command runs on
            // an account read from its files. "Alimentation" is added first and "Loisirs" second,
            // and the cases rely on these as indices 1 and 2.
            auto created = Open(true);
            AddCategorie(*created, "Alimentation");
            AddCategorie(*created, "Loisirs");
        }
        auto compte = Open(false);
        const std::string said = c.run(*compte);
        // Taken from the open account straight after the command, this is the reference for both
        // the copy and the reopened account.
        const std::string settings = Settings(*compte);
        // Checks first that the command took effect in memory; without this, a command that did
        // nothing could still leave files that agree with the account.
        EXPECT_EQ(c.shown(*compte), said);
        // The account is still open here, so nothing that its closing writes can be in the copy.
        QLMCopyAsAKillLeavesThem(fDir, killed);
        {
            // Built by hand because the copy lies in the subfolder. It is destroyed at the end of
            // this block, before the first account is closed.
            auto copy = std::make_unique<QLM3Compte>(&container, &group, QLMFileTotauxFactory(),
                                                     Spec("tue/Courant.cpt"));
            copy->OpenFile(false, true);
            EXPECT_EQ(c.shown(*copy), said) << "after a kill";
            // Compared inside EXPECT_TRUE so that a failure prints the message and not the raw
            // bytes of the records.
            EXPECT_TRUE(Settings(*copy) == settings) << "after a kill, every settings record as the account shows it";
            // An empty std::function tests false, so cases whose last member is {} skip the
            // repetition.
            if (c.again) {
                c.again(*copy);
                EXPECT_EQ(c.shown(*copy), said) << "done again after a kill";
            }
        }
        // The account must be closed before the same files are opened again; this is the ordinary
        // closing, in contrast to the copy above.
        compte.reset();
        auto reopened = Open(false);
        EXPECT_EQ(c.shown(*reopened), said) << "after a restart";
        EXPECT_TRUE(Settings(*reopened) == settings) << "after a restart, every settings record as it was shown";
        if (c.again) {
            // Repeats the command on the account's own files. The repetition above was done on the
            // copy, so this one starts again from a single run.
            c.again(*reopened);
            EXPECT_EQ(c.shown(*reopened), said) << "done again after a restart";
        }
    }
};

// Each entry gives, in order, the command's name, run, shown and again. The lambdas capture
// nothing, so they can outlive this function.
std::vector<SettingsOnFile::Case> SettingsOnFile::Cases()
{
    using L = QLMCompteListPrefs;
    return {
        {"\"Pointer…\": the next date and statement proposed",
         [](QLM3Compte& compte) {
             // Local to the lambda, the register is closed when run returns, while the account
             // stays open; the copy is therefore taken after the register has gone.
             OpenList open(compte);
             open.list.SetPointageInfos(false, true, CPMakeDate(28, 2, 2026), CPPString("R7").GetPtr());
             return std::string("28/02/26 R7");
         },
         [](QLM3Compte& compte) {
             QLMCompteListPrefs prefs;
             compte.GetListPrefs(prefs);
             return Date(prefs.Get(L::pointageDate)) + " " + std::string(prefs.TextView(L::pointageReleve));
         },
         {}},
        {"\"Afficher les soldes\" of the register",
         [](QLM3Compte& compte) {
             OpenList open(compte);
             // A toggle depends on the starting state: the expected "soldes 0" holds because a
             // fresh account shows the balances.
             open.list.ToggleSoldesView();
             return std::string("soldes 0");
         },
         [](QLM3Compte& compte) {
             QLMCompteListPrefs prefs;
             compte.GetListPrefs(prefs);
             return "soldes " + std::to_string(prefs.Get(L::showSoldes));
         },
         {}},
        {"a deposit's number, the register closed after it",
         [](QLM3Compte& compte) {
             {
                 // The inner block closes the register after the number is set and before run
                 // returns, so the closing must not put an older record back over R12.
                 OpenList open(compte);
                 RemiseInfos remise;
                 compte.GetRemiseInfos(remise);
                 remise.SetText(RemiseInfos::no, std::string_view("R12"));
                 compte.SetRemiseInfos(remise);
             }
             return std::string("remise R12");
         },
         [](QLM3Compte& compte) {
             RemiseInfos remise;
             compte.GetRemiseInfos(remise);
             return "remise " + std::string(remise.TextView(RemiseInfos::no));
         },
         {}},
        {"the bank's details saved: its BIC",
         [](QLM3Compte& compte) {
             QLMCompteBanqueInfos banque;
             // The record is read, changed in one field and saved whole, so the other fields keep
             // their values. The cases below that save a record do the same.
             compte.GetBanque(banque);
             banque.SetText(QLMCompteBanqueInfos::bic, std::string_view("BNPAFRPP"));
             compte.SetBanque(banque);
             return std::string("BNPAFRPP");
         },
         [](QLM3Compte& compte) {
             QLMCompteBanqueInfos banque;
             compte.GetBanque(banque);
             return std::string(banque.TextView(QLMCompteBanqueInfos::bic));
         },
         {}},
        {"the schedule's thresholds saved: \"Dépenses supérieures à\" 35,00",
         [](QLM3Compte& compte) {
             QLMCompteEcheancierPrefs alerts;
             compte.GetEcheancierPrefs(alerts);
             alerts.Set(QLMCompteEcheancierPrefs::seuilOpNegatif, 35.0);
             compte.SetEcheancierPrefs(alerts);
             return std::string("35.000000");
         },
         [](QLM3Compte& compte) {
             QLMCompteEcheancierPrefs alerts;
             compte.GetEcheancierPrefs(alerts);
             // std::to_string writes a double with six decimals, hence the expected "35.000000".
             return std::to_string(alerts.Get(QLMCompteEcheancierPrefs::seuilOpNegatif));
         },
         {}},
        {"the holder's address and the new operations' defaults saved",
         [](QLM3Compte& compte) {
             QLMUserAddress address;
             compte.GetAddress(address);
             address.SetText(QLMUserAddress::company, std::string_view("Atelier Kerbrat"));
             compte.SetAddress(address);
             QLMCompteDefaultValues values;
             compte.GetDefaultValues(values);
             // Index 2 is "Loisirs", the second category added by Walk. The defaults keep its id,
             // not its name.
             values.Set(QLMCompteDefaultValues::categorie, compte.GetCategoriesSet()->GetIdAtIndex(2));
             compte.SetDefaultValues(values);
             return std::string("Atelier Kerbrat Loisirs");
         },
         [](QLM3Compte& compte) {
             QLMUserAddress address;
             compte.GetAddress(address);
             QLMCompteDefaultValues values;
             compte.GetDefaultValues(values);
             Str255 name = {0};
             // The stored id is looked up among the account's categories, so the text matches only
             // if both the defaults and the category itself are on the file.
             compte.GetCategoriesSet()->GetResourceName(values.Get(QLMCompteDefaultValues::categorie), name);
             return std::string(address.TextView(QLMUserAddress::company)) + " " + std::string(CPPStringView(name));
         },
         {}},
        {"the statements' display in dollars",
         [](QLM3Compte& compte) {
             QLMCompteRelevesPrefs releves;
             compte.GetRelevesPrefs(releves);
             releves.Set(QLMCompteRelevesPrefs::devise, DeviseCode::FromText("USD"));
             compte.SetRelevesPrefs(releves);
             return std::string("USD ");
         },
         [](QLM3Compte& compte) {
             QLMCompteRelevesPrefs releves;
             compte.GetRelevesPrefs(releves);
             const DeviseCode code = releves.Get(QLMCompteRelevesPrefs::devise);
             // The code is four bytes without a terminator, so the length is given; "USD" comes
             // back padded with a space as "USD ".
             return std::string(reinterpret_cast<const char*>(code.code), 4);
         },
         {}},
        {"a category moved before another",
         [](QLM3Compte& compte) {
             // Moves the second category to the first place. Names shows the new order, and
             // Settings checks it too through the sequence of ids.
             compte.GetCategoriesSet()->MoveResource(2, 1);
             return std::string("Loisirs Alimentation ");
         },
         [](QLM3Compte& compte) { return Names(compte); }, {}},
        {"a cheque number taken",
         [](QLM3Compte& compte) {
             Chequier book;
             InitChequier(book);
             // A book of 25 cheques starting at 1000. Once a number has been taken, the next one
             // proposed is 1001, written on seven digits as "0001001".
             book.Set(Chequier::first, 1000);
             book.Set(Chequier::number, 25);
             book.Set(Chequier::next, 1);
             Str255 name;
             CPResourceSet* books = compte.GetChequiersSet();
             books->AddResource(1, CPSetPString(name, "Carnet"), &book, int32_t(sizeof book));
             Str255 number;
             // The number proposed is the one then marked as used; both calls name the book by the
             // id 1 it was added under.
             compte.GetNextChequeNumber(1, number);
             compte.UseChequeNumber(1, number, false);
             return std::string("0001001");
         },
         [](QLM3Compte& compte) {
             Str255 number;
             compte.GetNextChequeNumber(1, number);
             return std::string(CPPStringView(number));
         },
         {}},
        {"the schedule's operations generated",
         [](QLM3Compte& compte) {
             OperationAuto record; // monthly, every month
             InitOperationAuto(record);
             // Due on 5 April 2025 and collected as of 6 April, the monthly entry has one
             // occurrence to generate; the following one, in May, is still ahead.
             record.Set(OperationAuto::next, CPMakeDate(5, 4, 2025));
             record.SetText(OperationAuto::montant, std::string_view("500"));
             record.SetText(OperationAuto::libelle, std::string_view("Loyer"));
             Str255 name;
             compte.GetOpAutosSet()->AddResource(1, CPSetPString(name, "Loyer"), &record, int32_t(sizeof record));
             QLMOpenEvents events;
             compte.CollectOpenEvents(false, CPMakeDate(6, 4, 2025), events);
             compte.ApplyOpenEvents(events);
             return Operations(compte);
         },
         [](QLM3Compte& compte) { return Operations(compte); },
         [](QLM3Compte& compte) {
             // Collects for the same day again. If the operation were on the file but the entry's
             // advanced date were not, the 5 April occurrence would be due once more and "Loyer"
             // would be listed twice.
             QLMOpenEvents events;
             compte.CollectOpenEvents(false, CPMakeDate(6, 4, 2025), events);
             compte.ApplyOpenEvents(events);
         }},
    };
}

TEST_F(SettingsOnFile, WhatACommandChangedIsOnTheFileAsAKillLeavesItAndAfterARestart)
{
    for (const Case& c : Cases())
        Walk(c);
}

// A hold over several changes writes them once, when it ends: nothing of them is on the file before.
TEST_F(SettingsOnFile, AHoldWritesItsChangesOnceWhenItEnds)
{
    { auto created = Open(true); }
    auto compte = Open(false);
    // The settings are watched in the resource file, whose bytes are kept from before the hold.
    const QLMBytes before = QLMReadFile(Path("Courant.cpt.rsrc"));
    // The counter is a running total, so only its difference across the hold is meaningful.
    const uint64_t syncs = CPDiskSyncs::Files();
    {
        // The hold lasts until the end of this block, and its destruction is what triggers the
        // write.
        QLMCompteSettingsHold hold(*compte);
        QLMCompteInternetPrefs internet;
        compte->GetInternetPrefs(internet);
        internet.Set(QLMCompteInternetPrefs::solde, 1582.57);
        compte->SetInternetPrefs(internet);
        // The same local record is reused, so this second save carries the balance as well as the
        // import date.
        internet.Set(QLMCompteInternetPrefs::importDate, CPMakeDate(3, 12, 2026));
        compte->SetInternetPrefs(internet);
        QLMCompteBanqueInfos banque;
        compte->GetBanque(banque);
        banque.SetText(QLMCompteBanqueInfos::bic, std::string_view("BNPAFRPP"));
        compte->SetBanque(banque);
        // Still inside the hold: three saves have been made and the file is byte for byte what it
        // was.
        EXPECT_TRUE(QLMReadFile(Path("Courant.cpt.rsrc")) == before);
    }
    // Three saves over two records cost one file sync in all.
    EXPECT_EQ(CPDiskSyncs::Files() - syncs, 1u);
    // Copied while the account is still open, so the values read below come from the hold's write
    // and not from the closing.
    QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
    auto copy = std::make_unique<QLM3Compte>(&container, &group, QLMFileTotauxFactory(), Spec("tue/Courant.cpt"));
    copy->OpenFile(false, true);
    QLMCompteInternetPrefs internet;
    copy->GetInternetPrefs(internet);
    // Exact equality is intended: the double is stored and read back without any arithmetic, so no
    // tolerance is needed.
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::solde), 1582.57);
    EXPECT_EQ(internet.Get(QLMCompteInternetPrefs::importDate), CPMakeDate(3, 12, 2026));
    QLMCompteBanqueInfos banque;
    copy->GetBanque(banque);
    EXPECT_EQ(banque.TextView(QLMCompteBanqueInfos::bic), "BNPAFRPP");
}

} // namespace file_qlm_3_compte_settings_on_file_test
