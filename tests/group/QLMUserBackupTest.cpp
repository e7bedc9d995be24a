// The automatic backup into dated folders under "Sauvegardes".
#include "core/CPDate.h"
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

// Converts the file name to a Pascal string and the result back to UTF-8, so the tests can use
// plain literals.
std::string DayName(CPDate day, const char* fileName)
{
    Str255 name, out;
    CPUTF8StringToPString(fileName, name);
    return CPPStringToUTF8String(QLMUserPreferences::MakeBackupDayName(day, name, out));
}

TEST(QLMUserBackupNameTest, DateThenFileNameCutTo31Characters)
{
    // CPMakeDate takes day, month, year; the name puts the year first and pads to two digits, so 7
    // March gives 03-07.
    EXPECT_EQ(DayName(CPMakeDate(7, 3, 2024), "Soci\xC3\xA9t\xC3\xA9.soc"), "2024-03-07 Soci\xC3\xA9t\xC3\xA9.soc");
    // "1999-12-31 " takes 11 of the 31 characters, which leaves 20 for the name: "Une société au
    // nom l". An accented letter counts as one, although it is two bytes in UTF-8.
    EXPECT_EQ(DayName(CPMakeDate(31, 12, 1999), "Une soci\xC3\xA9t\xC3\xA9 au nom long de quarante c.soc"),
              "1999-12-31 Une soci\xC3\xA9t\xC3\xA9 au nom l");
}

// Points HOME at a folder inside the temporary one, so the backups land there and not in the real
// home of whoever runs the tests.
class QLMUserBackupTest : public QLMUserLinksTest {
protected:
    QLMUserBackupTest()
    {
        const char* home = std::getenv("HOME");
        fHome = home ? home : "";
        std::filesystem::create_directories(Path("maison"));
        ::setenv("HOME", Path("maison").c_str(), 1);
    }
    // Puts HOME back for the tests that follow in the same process, also after a test that unset
    // it.
    ~QLMUserBackupTest() override
    {
        if (fHome.empty())
            ::unsetenv("HOME");
        else
            ::setenv("HOME", fHome.c_str(), 1);
    }

    // Built from day, month and year alone, so it carries no time of day and can be compared with
    // a stored date.
    static CPDate Today() { return CPMakeDate(CPGetCurrentDay(), CPGetCurrentMonth(), CPGetCurrentYear()); }
    void SetBackup(bool on, CPDate next, uint32_t delay)
    {
        QLMUserBackupPrefs prefs;
        // The current settings are read first, so the fields not set below keep their values.
        group.GetBackupPrefs(prefs);
        prefs.Set(QLMUserBackupPrefs::enabled, on ? 1 : 0);
        prefs.Set(QLMUserBackupPrefs::nextDate, next);
        prefs.Set(QLMUserBackupPrefs::delay, delay);
        group.SetBackupPrefs(prefs);
    }
    QLMUserBackupPrefs Backup()
    {
        QLMUserBackupPrefs prefs;
        group.GetBackupPrefs(prefs);
        return prefs;
    }
    // An account of the group, marked for backup or not.
    int16_t AddCompte(const std::filesystem::path& path, bool save)
    {
        group.AddCompte(SpecOf(path), 0);
        // The account just added is the last one, so the count is its position.
        const int16_t position = group.GetCompteCount();
        group.SetCompteOfKind(position, 11, save);
        return position;
    }
    // The path the backup is expected to build under the redirected HOME, named after today and
    // the group file.
    std::filesystem::path DayFolder() const
    {
        const std::string name = DayName(Today(), "Soci\xC3\xA9t\xC3\xA9.soc");
        return fDir / "maison" / "Sauvegardes" / name;
    }

    std::string fHome;
};

TEST_P(QLMUserBackupTest, CopiesTheGroupAndItsMarkedAccountsOncePerDay)
{
    WriteFile(Path("Banque.cpt"), "banque");
    WriteFile(Path("Banque.cpt.rsrc"), "ressources");
    WriteFile(Path("Epargne.cpt"), "epargne");
    AddCompte(Path("Banque.cpt"), true);
    AddCompte(Path("Epargne.cpt"), false);
    // Marked for backup but without a file: it must be reported without stopping the accounts
    // after it.
    AddCompte(Path("Perdu.cpt"), true);
    // An open account's file exists too: a company file's references resolve only to files.
    QLMTestCompte courant(&container, &group, "Courant");
    courant.fFolder = fDir.string() + "/";
    WriteFile(Path("Courant.cpt"), "courant");
    courant.OpenDocument();
    AddCompte(Path("Courant.cpt"), true);
    // Several days late: the next date counts from today.
    SetBackup(true, Today() - 3 * kCPSecondsPerDay, 2);

    group.AutoBackup();

    // The group is copied through the links, with the backup setting off in the copy; the group
    // itself still has it on, as checked below.
    EXPECT_EQ(links.groupCopies, 1);
    EXPECT_TRUE(links.copyCarriedBackupOff);
    // Inside the day folder, the group's copy bears the same name as the folder.
    EXPECT_EQ(ReadFile(DayFolder() / DayFolder().filename()), "copie");
    EXPECT_EQ(ReadFile(DayFolder() / "Banque.cpt"), "banque");
    EXPECT_EQ(ReadFile(DayFolder() / "Banque.cpt.rsrc"), "ressources");
    EXPECT_FALSE(std::filesystem::exists(DayFolder() / "Epargne.cpt"));
    // The open account goes through the links, whereas the closed Banque.cpt is copied as a file
    // together with its .rsrc companion.
    EXPECT_EQ(links.compteCopies, std::vector<std::string>{"Courant.cpt"});
    EXPECT_EQ(UTF8(presenter.shown), std::vector<std::string>{"Impossible de trouver le compte Perdu.cpt !"});
    EXPECT_EQ(Backup().Get(QLMUserBackupPrefs::enabled), 1);
    // With a delay of 2, counting from the old date would give yesterday (-3 + 2 = -1); counting
    // from today gives two days ahead.
    EXPECT_EQ(CPDaysBetween(Today(), Backup().Get(QLMUserBackupPrefs::nextDate)), 2);

    // Opened again the same day: the date has not come.
    group.AutoBackup();
    EXPECT_EQ(links.groupCopies, 1);
    EXPECT_EQ(presenter.shown.size(), 1u);
}

TEST_P(QLMUserBackupTest, SecondRunOfTheDayWithNoDelayFindsTheDayFolder)
{
    // A delay of 0 leaves the next date at today, so the second call is due again and reaches the
    // check for an existing folder.
    SetBackup(true, Today(), 0);
    group.AutoBackup();
    EXPECT_EQ(links.groupCopies, 1);
    EXPECT_TRUE(presenter.shown.empty());
    // No accounts were added, so the group's copy is the single entry.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(DayFolder()), {}), 1);

    group.AutoBackup();
    EXPECT_EQ(links.groupCopies, 1);
    EXPECT_EQ(UTF8(presenter.shown),
              std::vector<std::string>{"Sauvegarde automatique : Une sauvegarde pour ce jour existe déjà !"});
}

TEST_P(QLMUserBackupTest, FailuresKeepBackupOnAndTheDateWhereItWas)
{
    // One day late, so a backup that is switched on is due.
    const CPDate yesterday = Today() - kCPSecondsPerDay;
    // Off, or not yet due: nothing happens.
    SetBackup(false, yesterday, 1);
    group.AutoBackup();
    SetBackup(true, Today() + kCPSecondsPerDay, 1);
    group.AutoBackup();
    EXPECT_EQ(links.groupCopies, 0);

    SetBackup(true, yesterday, 1);
    links.groupCopySucceeds = false;
    group.AutoBackup();
    EXPECT_EQ(links.groupCopies, 1);
    EXPECT_EQ(Backup().Get(QLMUserBackupPrefs::enabled), 1);
    // The unmoved date keeps the backup due, and the next call in this test relies on that to run
    // again.
    EXPECT_EQ(Backup().Get(QLMUserBackupPrefs::nextDate), yesterday);
    EXPECT_EQ(UTF8(presenter.shown),
              std::vector<std::string>{"Une erreur est intervenue lors de la sauvegarde automatique."});

    // Without a home folder the failure is reported and the date moves on.
    presenter.shown.clear();
    ::unsetenv("HOME");
    group.AutoBackup();
    // The missing home has a message of its own, distinct from the one for a failed copy.
    EXPECT_EQ(UTF8(presenter.shown),
              std::vector<std::string>{"Sauvegarde automatique : Impossible d'obtenir le dossier Utilisateur !"});
    // Unlike a failed copy, this failure moves the date: with a delay of 1 the next backup is
    // tomorrow.
    EXPECT_EQ(CPDaysBetween(Today(), Backup().Get(QLMUserBackupPrefs::nextDate)), 1);
}

} // namespace

// Runs the TEST_P cases above for each kind of group storage.
QLM_GROUP_KINDS(QLMUserBackupTest);
