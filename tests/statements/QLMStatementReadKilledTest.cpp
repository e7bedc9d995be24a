// A statement read, then the program killed: the account's file and its list file as the kill leaves them hold
// the statement's lines once and the balance read, and the same file read again adds nothing; the same after a
// restart. The reading's settings reach the account's file only once its lines are on the list file.
#include "core/CPAtomicFile.h"
#include "core/CPDiskSyncs.h"
#include "tests/documents/QLMCrashHarness.h"
#include "tests/statements/QLMStatementImportFixture.h"

#include <string>

namespace file_qlm_statement_read_killed_test {

namespace fs = std::filesystem;

// The bank's OFX of three lines, 5 to 7 March 2024, closing at 1 582,57.
std::string ThreeLines()
{
    std::string text =
        CPReadWholeFile((fs::path(QLM_TEST_SOURCE_DIR) / "data" / "releve-xml.ofx").string()).value_or(std::string());
    const size_t at = text.find("1234.56");
    if (at != std::string::npos)
        text.replace(at, 7, "1582.57");
    return text;
}

// At each sync the disk is asked for: whether the account's resources had changed while the list still lacked
// the lines.
struct SyncWatch {
    static inline fs::path list, resources;
    static inline std::vector<unsigned char> resourcesBefore;
    static inline bool early = false;
    static void Sync()
    {
        const std::string text = CPReadWholeFile(list.string()).value_or(std::string());
        const bool linesIn = text.find("PRLV EDF") != std::string::npos;
        if (!linesIn && CPReadFileBytes<std::vector<unsigned char>>(resources) != resourcesBefore)
            early = true;
    }
};

class StatementReadKilled : public QLMStatementImportTest {
protected:
    // What the account shows of the statement: its lines, the balance read and the filter date.
    static std::string Shown(QLMCompteTelBase& tel)
    {
        std::string out;
        for (const QLMInternetDataItem& item : tel.GetLines())
            out += std::string(CPPStringView(item.label)) + "; ";
        QLMCompteInternetPrefs prefs;
        tel.ReadInternetPrefs(prefs);
        Str255 balance, date;
        CPNumberToPString(balance, 2, false, prefs.Get(QLMCompteInternetPrefs::solde));
        CPDateToPString(prefs.Get(QLMCompteInternetPrefs::importDate), date);
        return out + "Solde sur internet " + std::string(CPPStringView(balance)) + ", filtrage " +
               std::string(CPPStringView(date));
    }
    // The account of that file with its downloaded statements: its list shown, then the file read again.
    void ReadAgain(const std::string& name, const std::string& shown, const char* road)
    {
        SCOPED_TRACE(road);
        auto compte = Open(false, name);
        QLMCompteTelBase tel(*compte);
        CPFileSpec list;
        tel.GetListFileSpec(list);
        tel.LoadList(list);
        EXPECT_EQ(Shown(tel), shown);
        EXPECT_TRUE(tel.ImportFile(list, Spec("releve.ofx"), false, false));
        EXPECT_EQ(Shown(tel), shown) << "read again";
    }
};

TEST_F(StatementReadKilled, TheLinesOnceAndTheBalanceAsReadAfterAKillAndAfterARestart)
{
    WriteText("releve.ofx", ThreeLines());
    SyncWatch::list = ListPath();
    SyncWatch::resources = Path("Courant.cpt.rsrc");
    SyncWatch::resourcesBefore = QLMReadFile(SyncWatch::resources);
    SyncWatch::early = false;
    const CPDiskSyncs::Observer previous = CPDiskSyncs::SetObserver(&SyncWatch::Sync);
    EXPECT_TRUE(Import("releve.ofx"));
    CPDiskSyncs::SetObserver(previous);
    EXPECT_FALSE(SyncWatch::early) << "the settings reached the account's file before the lines the list file";
    const std::string shown = Shown(*fTel);
    EXPECT_EQ(shown,
              "CARTE RESTAURANT DU PORT; VIR SALAIRE MARS; PRLV EDF; Solde sur internet 1582,57, filtrage 07/03/24");

    QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
    ReadAgain("tue/Courant.cpt", shown, "after a kill");
    fTel.reset();
    fCompte.reset();
    ReadAgain("Courant.cpt", shown, "after a restart");
}

} // namespace file_qlm_statement_read_killed_test
