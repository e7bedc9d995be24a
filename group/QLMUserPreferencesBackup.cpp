// The backups: the group file and its accounts marked for backup copied
// into a folder of the day under "Sauvegardes" in the home folder, or into
// a folder the user names.
#include "group/QLMUserLinks.h"
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFileUtils.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "documents/QLMBuiltCopy.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr int16_t kBackupList = 425;
constexpr int16_t kBackupFolderItem = 72;
constexpr int16_t kNoHomeItem = 73;
constexpr int16_t kNoBackupFolderItem = 74;
constexpr int16_t kNoDayFolderItem = 75;
constexpr int16_t kDayExistsItem = 76;
constexpr int16_t kBackupErrorItem = 77;
// The kind that FlagOffsetOfKind finds in byte 6 of an account's record; both backups pick their
// accounts by it.
constexpr uint8_t kBackupKind = 11;
constexpr uint8_t kDayNameLength = 31;

// A copy that did not happen: reported like any other failure of the run.
struct CopyFailed {};

// The group's record is switched off while the copy is made, so that the
// copy carries backup off; it is switched on again whatever happens.
class BackupSwitchedOff {
public:
    explicit BackupSwitchedOff(QLMUserPreferences& group) : fGroup(group)
    {
        QLMUserBackupPrefs prefs;
        fGroup.GetBackupPrefs(prefs);
        prefs.Set(QLMUserBackupPrefs::enabled, 0);
        fGroup.SetBackupPrefs(prefs);
    }
    // Writes 1 without looking at the former value, so this class fits only where backup was on
    // beforehand: AutoBackup has already returned if it was off. The record is read again rather
    // than kept from the constructor, so a field changed meanwhile is not put back.
    ~BackupSwitchedOff()
    {
        QLMUserBackupPrefs prefs;
        fGroup.GetBackupPrefs(prefs);
        prefs.Set(QLMUserBackupPrefs::enabled, 1);
        fGroup.SetBackupPrefs(prefs);
    }
    BackupSwitchedOff(const BackupSwitchedOff&) = delete;
    BackupSwitchedOff& operator=(const BackupSwitchedOff&) = delete;

private:
    QLMUserPreferences& fGroup;
};

CPDate Today() { return CPMakeDate(CPGetCurrentDay(), CPGetCurrentMonth(), CPGetCurrentYear()); }

// Works on seconds, then rebuilds the date from its parts. Starting from noon, a clock change of
// one hour in the interval puts the sum at 11 or 13 o'clock of the right day, so the day read back
// is still the wanted one.
CPDate AddDays(CPDate day, uint32_t days)
{
    const CPDate later = day + CPDate(days) * CPDate(kCPSecondsPerDay);
    // Back to the day's noon across changes of summer time.
    return CPMakeDate(CPGetDay(later), CPGetMonth(later), CPGetYear(later));
}

} // namespace

namespace {

// The date in that form, a blank, the file's name; cut to 31 characters.
StringPtr DatedName(const char* format, CPDate day, ConstStringPtr fileName, StringPtr out)
{
    // The format must take three integers in the order year, month, day. The padded form of
    // MakeBackupDayName uses 11 characters with its blank for a year of four digits, which leaves
    // 20 of the 31 for the file's name.
    char date[32];
    std::snprintf(date, sizeof date, format, CPGetYear(day), CPGetMonth(day), CPGetDay(day));
    CPPString name(date);
    name.Append(CPPStringView(fileName));
    CPCopyPString(name.GetPtr(), out);
    if (out[0] > kDayNameLength)
        out[0] = kDayNameLength;
    return out;
}

} // namespace

StringPtr QLMUserPreferences::MakeBackupDayName(CPDate today, ConstStringPtr fileName, StringPtr out)
{
    return DatedName("%04d-%02d-%02d ", today, fileName, out);
}

StringPtr QLMUserPreferences::MakeBackupFolderName(CPDate day, ConstStringPtr fileName, StringPtr out)
{
    return DatedName("%d-%d-%d ", day, fileName, out);
}

namespace {

// A closed account file with its side files: copied beside the target,
// each copy synced, then put in place with its data fork last.
void CopyCompteFile(const CPFileSpec& file, const CPFileSpec& folder)
{
    Str255 name;
    CPGetFileName(file, name, true);
    CPFileSpec target;
    CPMakeFileSpecInFolder(folder, name, target);
    if (CPFileSpecIsEmpty(target))
        throw CopyFailed();
    QLMBuiltCopy built(target);
    // Both lists come from the same function, so entry i of one is the counterpart of entry i of
    // the other; the data fork is the last entry.
    const std::vector<std::string> from = QLMBuiltCopy::FilesOf(CPFileSpecToUTF8Path(file));
    const std::vector<std::string> to = QLMBuiltCopy::FilesOf(CPFileSpecToUTF8Path(built.GetBuildSpec()));
    for (size_t i = 0; i < from.size(); ++i) {
        std::error_code ec;
        // A side file may be missing, the last entry may not: with three paths, entries 0 and 1
        // are passed over if absent, while entry 2 goes on to copy_file, which fails and ends the
        // run.
        if (i + 1 < from.size() && !std::filesystem::exists(from[i], ec))
            continue;
        if (!std::filesystem::copy_file(from[i], to[i], ec) || ec)
            throw CopyFailed();
        CPFileSpec copy;
        CPUTF8PathToFileSpec(to[i], copy);
        CPFileStream stream(copy);
        stream.Open(kCPReadWritePermission);
        stream.Flush();
        stream.Close();
    }
    built.Place();
}

void SetProgress(CPProgress& progress, int32_t step, int32_t steps)
{
    // Multiplies before dividing, since step / steps would be 0 in integers. With three accounts
    // steps is 4 and the values run 0, 25, 50, 75; steps is not 0 because the callers pass the
    // count plus 1.
    progress.SetValue(int16_t(step * 100 / steps));
}

} // namespace

// Takes the accounts marked for backup by their rank, 1 to count. An open one is copied through
// its QLMCompte object, a closed one from its files, and one whose file is not found only brings
// an alert before the next is taken; a failed copy throws and stops the rest.
void QLMUserPreferences::BackupRudavarInto(const CPFileSpec& folder, int16_t count,
                                           const std::function<void(int16_t)>& step)
{
    for (int16_t i = 1; i <= count; ++i) {
        int16_t position = 0;
        if (!GetCompteOfKind(i, kBackupKind, position))
            continue;
        step(i);
        QLMCompte* open = nullptr;
        CPFileSpec file;
        if (FindOpenCompte(position, open, false)) {
            // Under the file's own name, extension included, so that the
            // copy opens as the account it is.
            CPFileSpec spec;
            Str255 name;
            // The result needs no test: FindOpenCompte has just found the same file spec, which
            // GetCompteFileSpec keeps by account id.
            GetCompteFileSpec(position, spec, false);
            CPGetFileName(spec, name, true);
            if (fServices.links) {
                if (!fServices.links->SaveCompteCopy(*open, folder, name))
                    throw CopyFailed();
            } else {
                CPFileSpec target;
                CPMakeFileSpecInFolder(folder, name, target);
                if (CPFileSpecIsEmpty(target))
                    throw CopyFailed();
                open->CopyToFile(target, DeviseCode(), 0);
            }
        } else if (GetCompteFileSpec(position, file, false) && CPFileExists(file)) {
            CopyCompteFile(file, folder);
        } else {
            ResID id = 0;
            Str255 name = {0}, text;
            if (GetCompteIdAt(position, id))
                GetRudavarSet()->GetResourceName(id, name);
            CPGetIndString(351, 32, text);
            CPReplaceParam(text, '1', name);
            CPShowAlert(text);
        }
    }
}

void QLMUserPreferences::MakeBackupCopy(bool withRudavar)
{
    const int16_t count = CountRudavarOfKind(kBackupKind);
    Str255 fileName, proposed, message;
    GetFileName(fileName);
    MakeBackupFolderName(Today(), fileName, proposed);
    CPFileSpec chosen;
    if (!CPAskFileToSave(CPGetIndString(353, 74, message), proposed, nullptr, 0, chosen))
        return;

    try {
        // Stays false without a container, so a group that has none to close its accounts stops
        // here with the alert.
        bool closed = false;
        if (fServices.container)
            closed = fServices.container->CloseAllRudavar(*this);
        if (!closed) {
            CPShowAlertFromList(351, 29);
            return;
        }
    } catch (const CPException& error) {
        CPShowErrorAlertFromList(error.GetCode(), 351, 29);
        return;
    } catch (...) {
        CPShowAlertFromList(351, 29);
        return;
    }

    try {
        // The end of the bulk change is told on every path, failures included.
        struct BulkChange {
            QLMUserPreferences& group;
            explicit BulkChange(QLMUserPreferences& g) : group(g) { group.Broadcast(kUserChangesBegin, nullptr); }
            // The object is made first in the block and so destroyed last, after the progress
            // dialog. Unwinding ends before a handler runs, so the failure alerts below appear
            // once the end has been told.
            ~BulkChange() { group.Broadcast(kUserChangesEnd, nullptr); }
            BulkChange(const BulkChange&) = delete;
            BulkChange& operator=(const BulkChange&) = delete;
        } bulk(*this);

        CPFileSpec parent, folder, copy;
        Str255 folderName;
        // The panel's answer is a file spec, but it is taken as a folder's: a folder of that name
        // is made under its parent, or reused if it is there.
        CPGetParentFolder(chosen, parent);
        if (!CPGetFileName(chosen, folderName, true) || !CPGetOrCreateSubfolder(parent, folderName, folder))
            throw CopyFailed();
        CPMakeFileSpecInFolder(folder, fileName, copy);
        if (CPFileSpecIsEmpty(copy))
            throw CopyFailed();
        Str255 working;
        CPSetProgressDialog progress(CPGetIndString(270, 11, working), 0, 0);
        const int32_t steps = count + 1;
        // The group's own copy is its first step: it moves no bar of its own.
        SaveCopy(copy, nullptr, DeviseCode(), 0, QLMUserCopyKind::kBackup);
        if (withRudavar)
            for (int16_t position = 1; position <= count; ++position) {
                CPFileSpec spec;
                if (GetCompteFileSpec(position, spec, false) && CPFileExists(spec))
                    OpenCompteFile(spec, false, false);
            }
        BackupRudavarInto(folder, count, [&](int16_t i) { progress.SetValue(int16_t(i * 100 / steps)); });
    } catch (const CPException& error) {
        CPShowErrorAlertFromList(error.GetCode(), 351, 30);
    } catch (const CPErrorCode& code) {
        CPShowErrorAlertFromList(code, 351, 30);
    } catch (...) {
        CPShowAlertFromList(351, 30);
    }
}

// Runs once the next date has come: a date later than today returns, today's or an earlier one
// goes on. The group is copied first into the folder of the day, then its marked accounts, and
// only then is the next date moved.
void QLMUserPreferences::AutoBackup()
{
    QLMUserBackupPrefs prefs;
    GetBackupPrefs(prefs);
    const CPDate today = Today();
    if (!prefs.Get(QLMUserBackupPrefs::enabled) ||
        CPCompareDates(prefs.Get(QLMUserBackupPrefs::nextDate), today, false) > 0)
        return;

    try {
        std::unique_ptr<CPProgress> progress;
        CPFileSpec home, backups;
        if (!CPGetHomeFolder(home)) {
            CPShowAlertFromList(kBackupList, kNoHomeItem);
        } else if (Str255 folderName;
                   !CPGetOrCreateSubfolder(home, CPGetIndString(kBackupList, kBackupFolderItem, folderName), backups)) {
            CPShowAlertFromList(kBackupList, kNoBackupFolderItem);
        } else {
            Str255 message;
            CPUTF8StringToPString("Sauvegarde automatique", message);
            if (CPAlertPresenter* presenter = CPGetAlertPresenter())
                progress = presenter->MakeProgress(message, 0, 0);
            const int16_t n = CountRudavarOfKind(kBackupKind);
            Str255 fileName, dayName;
            GetFileName(fileName);
            MakeBackupDayName(today, fileName, dayName);

            CPFileSpec day, copy;
            // This return and the next leave the next date as it was, so the backup is still due
            // at the next call.
            if (!CPGetOrCreateSubfolder(backups, dayName, day)) {
                CPShowAlertFromList(kBackupList, kNoDayFolderItem);
                return;
            }
            // Fills copy as well as testing for it; a copy already bearing the day's name ends the
            // run and is left alone.
            if (CPMakeFileSpecInFolder(day, dayName, copy) || CPFolderExists(copy)) {
                CPShowAlertFromList(kBackupList, kDayExistsItem);
                return;
            }

            // Stands in when no presenter gave a progress, so the steps below need no test for
            // null.
            struct NoProgress : CPProgress {
                void SetValue(int16_t) override {}
            } none;
            CPProgress& shown = progress ? *progress : none;
            {
                // The block around it ends the switched-off state as soon as the group's copy is
                // made: the accounts are copied with backup on again, and the write of prefs below
                // comes after the destructor's.
                BackupSwitchedOff off(*this);
                SetProgress(shown, 0, n + 1);
                if (fServices.links) {
                    if (!fServices.links->SaveGroupCopy(*this, day, dayName, progress.get()))
                        throw CopyFailed();
                } else {
                    SaveCopy(copy, nullptr, DeviseCode(), 0, QLMUserCopyKind::kBackup);
                }
            }
            BackupRudavarInto(day, n, [&](int16_t i) { SetProgress(shown, i, n + 1); });
        }
        // Counted from today and not from the date missed: five days late with a delay of 7, the
        // next run falls 7 days from now. prefs was read at the start of the method, so enabled is
        // still on in it. This line is also reached after the alerts about the home and backup
        // folders, but not after a throw.
        prefs.Set(QLMUserBackupPrefs::nextDate, AddDays(today, prefs.Get(QLMUserBackupPrefs::delay)));
        SetBackupPrefs(prefs);
    } catch (const CPException& error) {
        CPShowErrorAlert(error.GetCode(), error.GetMessage());
    } catch (const CPErrorCode& code) {
        CPShowErrorAlertFromList(code, kBackupList, kBackupErrorItem);
    } catch (...) {
        CPShowAlertFromList(kBackupList, kBackupErrorItem);
    }
}
