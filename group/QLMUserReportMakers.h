// The makers of the group's printed reports when its services have none:
// one a kind, each installed by the program's entry with the layer that
// draws that report, so the accounting and the VAT reports come in apart.
#pragma once

#include "group/QLMUserServices.h"

// Not owned; null removes it. Returns the previous one.
QLMUserReportMaker* QLMSetUserReportMaker(QLMUserReportKind kind, QLMUserReportMaker* maker);
QLMUserReportMaker* QLMGetUserReportMaker(QLMUserReportKind kind);

// Another bookkeeping program's text export, which the accounting exchange
// recognises and takes over into the group: installed by the program's entry
// for the accounts list's file import.
class QLMUserExportImport {
public:
    virtual ~QLMUserExportImport() = default;
    virtual bool IsExportFile(const CPFileSpec& spec) = 0;
    virtual void ImportExportFile(QLMUserPreferences& group, const CPFileSpec& spec) = 0;
};
// Not owned; null removes it. Returns the previous one.
QLMUserExportImport* QLMSetUserExportImport(QLMUserExportImport* import);
QLMUserExportImport* QLMGetUserExportImport();

// A new account file named after name in folder, as the group's imports name
// them: the name cleaned into one file name component, "Banque.cpt", then
// "Banque 2.cpt" and on, never an existing file. False when none can be formed.
bool QLMFreeCompteFile(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out);
