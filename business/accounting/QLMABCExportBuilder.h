// Another program's export taken over by the group: first the group's
// categories (with their families), third parties, VAT rates and fixed
// assets; then one new account file a bank account of the export, the
// private account "Privé" last, each with its bank identity, its own lists,
// its schedule and its operations. Names are matched exactly.
//
// Each account file is new, in the group's folder, under a cleaned name that
// never replaces a file. There is no undo: what was made stays when a
// failure stops the import, and the alert names the accounts already made.
#pragma once

#include "business/accounting/QLMABCExportReader.h"
#include "core/CPTypes.h"

#include <set>
#include <string>
#include <vector>

class CPResourceSet;
class QLMCompte;
class QLMUserPreferences;

class QLMABCExportBuilder {
public:
    // bordereaux: the user's answer, whether "B" and "L" lines make
    // operations with sub-operations.
    QLMABCExportBuilder(QLMUserPreferences& group, const ABCExport& data, bool bordereaux);

    // Both stages; failures of the storage and of the files reach the caller.
    void Build();
    // The names of the accounts made so far, in order.
    const std::vector<std::string>& GetMadeComptes() const { return fMade; }

    // The VAT rates a name of the export stands for: its first three
    // characters dropped, "A" (purchase) or "V" (sales) in front.
    static std::string RateName(const std::string& name, bool purchase);

private:
    struct Target;

    void BuildGroup();
    void BuildCompte(uint16_t position);
    void FillCompte(QLMCompte& compte, uint16_t position);
    void AddOperations(QLMCompte& compte, uint16_t position);
    bool IsVatSplit(const ABCSplit& split) const;
    void AddOrdinary(Target& target, const ABCOperation& line, double amount, bool debit);
    void AddLineToBordereau(Target& target, const ABCOperation& line, uint32_t bordereau);
    void AddMirror(Target& target, const ABCOperation& line, double amount);

    QLMUserPreferences& fGroup;
    const ABCExport& fData;
    bool fBordereaux;
    std::set<std::string, std::less<>> fVatNames; // the VAT accounts' names past their first three characters
    std::vector<std::string> fMade;
};

// Reads the file (asking first whether bordereaux become sub-operations),
// then builds the group's records and accounts; a failure stops it with an
// alert naming the accounts already made.
void QLMImportABCExportFile(QLMUserPreferences& group, const CPFileSpec& spec);
// Installs the group's hook of the accounts list's file import.
void QLMInstallABCExportImport();
