// The shared fixture "two accounts in one group": in-memory doubles of the
// account file class, of the totals engine and of the group, two accounts of
// one group over them, and recorders of what the account broadcasts and asks.
#pragma once

#include "core/CPMoney.h"
#include "account/QLMCompte.h"
#include "account/QLMCompteStrings.h"
#include "account/QLMCompteTotaux.h"
#include "account/QLMCompteEditActions.h"
#include "account/QLMOpenEvent.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "records/CPRecordHeader.h"
#include "records/OperationAutoRecords.h"
#include "records/UserTiers.h"
#include "storage/CPResourceSet_T.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/storage/MemoryResourceStorage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <deque>
#include <functional>
#include <set>
#include <map>
#include <memory>
#include <string>
#include <vector>

// Copies the characters into a string of its own, so the recorders can keep a text after the
// caller's buffer is gone.
inline std::string Text(ConstStringPtr p) { return std::string(CPPStringView(p)); }
inline CPPString PStr(const char* s) { return CPPString(s); }

// ---------------------------------------------------------------------------
// The group double: currencies with their rates, decimals, the last password.

class QLMTestGroup : public QLMCompteGroup {
public:
    DeviseCode GetMainDeviseCode() const override { return mainDevise; }
    double ConvertToMainDevise(DeviseCode code, double amount) const override
    {
        return Convert(amount, Rate(code), true);
    }
    double ConvertFromMainDevise(DeviseCode code, double amount) const override
    {
        return Convert(amount, Rate(code), false);
    }
    // No currency at all answers 1.0 without a lookup; a currency missing from rates also gets
    // 1.0, through Rate.
    double GetDeviseRate(DeviseCode code) const override { return code.IsNone() ? 1.0 : Rate(code); }
    // A scripted failure throws before the currency is noted, so after an exception toldDevises
    // holds only the currencies recorded successfully.
    void SetCompteDevise(QLMCompte&, DeviseCode code) override
    {
        if (failSetDevise)
            throw CPException(-192, 258, 4);
        toldDevises.push_back(code);
    }
    // The output is written even when there is no password, and then becomes an empty string.
    // Callers tell the two cases apart by the result.
    bool GetLastPassword(StringPtr out) const override
    {
        CPSetPString(out, lastPassword);
        return !lastPassword.empty();
    }
    void SetLastPassword(ConstStringPtr password) override { lastPassword = Text(password); }
    int16_t GetDecimals() const override { return decimals; }
    // An unknown id answers false and leaves the caller's colour as it was.
    bool GetColorInfo(int16_t id, CPRGBColor& out) const override
    {
        const auto found = colors.find(id);
        if (found == colors.end())
            return false;
        out = found->second;
        return true;
    }
    int16_t GetTitreQuantityDecimals() const override { return quantityDecimals; }
    QLMCompte* FindOpenCompteBySpec(const CPFileSpec& spec) const override
    {
        for (QLMCompte* compte : open)
            if (compte->IsSameFile(spec))
                return compte;
        return nullptr;
    }

    // The three outputs are written only when the invoice is known; on false they keep what the
    // caller had put there.
    bool FindFacture(int32_t dataId, StringPtr outLibelle, double& outSolde, bool& outSoldee) override
    {
        auto found = factures.find(dataId);
        if (found == factures.end())
            return false;
        CPSetPString(outLibelle, found->second.libelle);
        outSolde = found->second.solde;
        outSoldee = found->second.soldee;
        return true;
    }
    // Indexing the map creates the entry when the id is new, with an empty label, so storing a
    // balance for an unknown invoice makes FindFacture succeed for it from then on. The last
    // argument is ignored.
    void StoreFactureSolde(int32_t dataId, double solde, bool soldee, double) override
    {
        factures[dataId].solde = solde;
        factures[dataId].soldee = soldee;
    }

    int16_t CountDevises() const override { return int16_t(devises.size()); }
    bool GetDeviseAt(int16_t index, DeviseCode& code, StringPtr name, StringPtr fullName,
                     StringPtr symbol) const override
    {
        // Positions run from 1 to CountDevises. The test for values below 1 comes first because
        // the cast to size_t would turn a negative index into a huge one.
        if (index < 1 || size_t(index) > devises.size())
            return false;
        const Devise& d = devises[size_t(index - 1)];
        code = DeviseCode::FromText(d.code);
        CPSetPString(name, d.name);
        CPSetPString(fullName, d.fullName);
        CPSetPString(symbol, d.symbol);
        return true;
    }
    struct Devise {
        std::string code, name, fullName, symbol;
    };
    std::vector<Devise> devises;

    struct Facture {
        std::string libelle;
        double solde = 0.0;
        bool soldee = false;
    };
    std::map<int32_t, Facture> factures;
    DeviseCode mainDevise = DeviseCode::FromText("EUR ");
    // Rate looks up exactly four characters, so the keys must keep their padding: "USD " is found,
    // "USD" is not and would count as 1.0. With a rate of 1.2, 10.00 in that currency becomes
    // 12.00 in the main one.
    std::map<std::string, double> rates; // code text -> rate in main-currency units
    int16_t decimals = 2;
    std::map<int16_t, CPRGBColor> colors; // the group colours by id
    int16_t quantityDecimals = 2;
    std::string lastPassword;
    // Pointers to accounts owned elsewhere, here by the fixture; FindOpenCompteBySpec sees just
    // what is put in this list.
    std::vector<QLMCompte*> open;
    std::vector<DeviseCode> toldDevises;
    bool failSetDevise = false; // a storage failure while a currency is recorded

    // The group's account files and messages, as the account's commands use them.
    void BroadcastUser(int32_t code, QLMCompte*) override { userMessages.push_back(code); }
    // Files are compared by their path text, so a specification matches only if it converts to the
    // very same UTF-8 path as the one that was added.
    bool HoldsCompteFile(const CPFileSpec& spec) const override
    {
        return std::find(files.begin(), files.end(), CPFileSpecToUTF8Path(spec)) != files.end();
    }
    void AddCompteFile(const CPFileSpec& spec) override { files.push_back(CPFileSpecToUTF8Path(spec)); }
    // Remembers the latest replacement path and always agrees. The files list is not touched, so
    // HoldsCompteFile answers the same before and after.
    bool SetCompteFile(QLMCompte&, const CPFileSpec& spec) override
    {
        replacedBy = CPFileSpecToUTF8Path(spec);
        return true;
    }
    void OpenCompteFile(const CPFileSpec& spec) override { opened.push_back(CPFileSpecToUTF8Path(spec)); }
    void GetUserAddress(QLMUserAddress& out) const override { out = userAddress; }
    std::vector<int32_t> userMessages;
    std::vector<std::string> files;
    std::vector<std::string> opened;
    std::string replacedBy;
    QLMUserAddress userAddress{};
    // The group's third parties and document folders, as the payment files and notices read them.
    CPResourceSet* GetTiersSet() const override { return groupTiers; }
    // The kind is noted and the folder copied out whatever the answer; hasFolder alone decides the
    // result, and one folder serves for all kinds.
    bool GetFolderSpec(int16_t kind, CPFileSpec& out) override
    {
        folderKinds.push_back(kind);
        out = folder;
        return hasFolder;
    }
    // Borrowed, not owned: a test that sets it must keep the set alive as long as the group may
    // hand it out.
    CPResourceSet* groupTiers = nullptr;
    std::vector<int16_t> folderKinds;
    CPFileSpec folder{};
    bool hasFolder = false;

private:
    double Rate(DeviseCode code) const
    {
        auto found = rates.find(std::string(reinterpret_cast<const char*>(code.code), 4));
        return found == rates.end() ? 1.0 : found->second;
    }
    // Multiplying goes to the main currency, dividing comes back, and the result is rounded to the
    // group's decimals. A round trip can therefore lose a little: with a rate of 3 and two
    // decimals, 10.00 comes from the main currency as 3.33 and goes back as 9.99.
    double Convert(double amount, double rate, bool multiply) const
    {
        // A rate of 0 is treated like 1, which also keeps the division below from dividing by
        // zero. In both cases the amount is returned as it came, without rounding.
        if (rate == 0.0 || rate == 1.0)
            return amount;
        const double value = CPRoundToDecimals(decimals, multiply ? amount * rate : amount / rate);
        return CPAmountIsZero(value) ? 0.0 : value;
    }
};

// The totals double: records the hooks it receives.
class QLMTestTotaux : public QLMCompteTotauxHooks {
public:
    // Has to happen before GetTresorCumulation, which reads the account through this pointer
    // without testing it.
    void BindToCompte(QLMCompte& compte) override { bound = &compte; }
    // Stores a copy of each set in order of arrival, so a test can check both how many changes
    // were reported and their values.
    void ReportChanged(const MontantSet& cumulative) override { reports.push_back(cumulative); }
    void GetTitresValuation(MontantSet& out) override { out = valuation; }
    // Walks the account: one entry a day with operations, by effective clearing date.
    void GetTresorCumulation(QLMTresorKind kind, double& initial, std::vector<QLMTresorEntry>& entries) override
    {
        MontantSet report;
        bound->GetReport(report);
        // The opening balance takes the carried-forward amounts that match the kind. With 100
        // cleared, 20 committed and 5 planned, kPointe starts at 100, kPrevu at 125, and any other
        // kind at 120.
        initial = report.pointe + (kind != QLMTresorKind::kPointe ? report.engage : 0.0) +
                  (kind == QLMTresorKind::kPrevu ? report.prevu : 0.0);
        // Operations arrive in storage order, not by date. The map sorts the day numbers, which
        // the running balance below needs, and merges the operations of one day.
        std::map<int32_t, double> byDay;
        std::map<int32_t, CPDate> dates;
        Operation op;
        uint32_t position = 0;
        for (bool more = bound->GetFirstOperation(op, position); more; more = bound->GetNextOperation(op, position)) {
            const uint8_t status = op.Get(Operation::status);
            // The same choice as for the opening balance: planned operations count only for
            // kPrevu, committed ones for every kind but kPointe, and the remaining states always.
            // If the two rules differed, the curve would start from a balance that does not fit
            // its movements.
            if ((status == kOpPrevu && kind != QLMTresorKind::kPrevu) ||
                (status == kOpEngage && kind == QLMTresorKind::kPointe))
                continue;
            const CPDate date = GetOperationPointeDate(op);
            const int32_t day = CPDaysBetween(0, date);
            byDay[day] += op.Get(Operation::montant);
            dates[day] = date;
        }
        entries.clear();
        double balance = initial;
        // Each entry holds the balance at the end of its day, not the day's movement. From 100, a
        // day of -30 and then one of +10 give entries of 70 and 80. A day whose operations cancel
        // out still gets an entry.
        for (auto& [day, amount] : byDay) {
            balance += amount;
            entries.push_back({dates[day], balance});
        }
    }

    QLMCompte* bound = nullptr;
    std::vector<MontantSet> reports;
    MontantSet valuation;
};

// Calls about accounts go into one list of event texts, so a test can check their order as well as
// their presence. Showing, adding, removing or closing an account is only recorded; the open list
// changes in OpenCompte or by the test's own hand.
class QLMTestContainer : public QLMCompteContainer {
public:
    void AddOpenCompte(QLMCompte&) override { events.push_back("CONT 6"); }
    void RemoveOpenCompte(QLMCompte&) override { events.push_back("CONT 7"); }
    void ShowCompte(QLMCompte&) override { events.push_back("CONT 8"); }
    void CloseCompte(QLMCompte&) override { events.push_back("close"); }
    QLMCompte* FindOpenCompte(const CPFileSpec& spec) override
    {
        for (QLMCompte* compte : open)
            if (compte->IsSameFile(spec))
                return compte;
        return nullptr;
    }
    // Opens one of the closed accounts that may be opened.
    QLMCompte* OpenCompte(const CPFileSpec& spec) override
    {
        for (QLMCompte* compte : openable)
            if (compte->IsSameFile(spec)) {
                open.push_back(compte);
                // Erasing invalidates the iterators of the running loop, so the function must
                // return in this same pass. The loop variable is a copy of the pointer and stays
                // valid as the result.
                std::erase(openable, compte);
                events.push_back("open");
                return compte;
            }
        return nullptr;
    }
    bool GetApplicationFolder(int16_t kind, CPFileSpec& out) override
    {
        // The request is noted before the answer is decided, so a test sees which folder was asked
        // for even when none is available.
        folderKinds.push_back(kind);
        if (applicationFolder.empty())
            return false;
        return CPUTF8PathToFileSpec(applicationFolder, out);
    }
    std::string applicationFolder; // UTF-8; empty: none
    std::vector<int16_t> folderKinds;
    // An empty address is still written out; the result tells the caller that there is none.
    // GetTitresInfosScriptURL follows the same rule.
    bool GetTitresScriptURL(StringPtr out) override
    {
        CPSetPString(out, titresScriptURL);
        return !titresScriptURL.empty();
    }
    bool GetTitresInfosScriptURL(StringPtr out) override
    {
        CPSetPString(out, titresInfosScriptURL);
        return !titresInfosScriptURL.empty();
    }
    std::vector<std::string> events;
    std::vector<QLMCompte*> open;
    std::vector<QLMCompte*> openable;
    std::string titresScriptURL;
    std::string titresInfosScriptURL;
};

// Dialogs answered from a script.
class QLMTestDialogs : public QLMCompteDialogs {
public:
    // Installs itself as the current dialogs on construction and keeps those it replaces. The
    // destructor puts them back, so nested instances have to be destroyed in the reverse order of
    // their creation.
    QLMTestDialogs() : fPrevious(QLMSetCompteDialogs(this)) {}
    ~QLMTestDialogs() override { QLMSetCompteDialogs(fPrevious); }

    // Every answered prompt uses up the first password of the queue; an exhausted queue cancels.
    // An empty text in the queue is an answer, not a cancel. The prompt is recorded in both cases.
    bool AskPassword(ConstStringPtr prompt, StringPtr answer) override
    {
        prompts.push_back(Text(prompt));
        if (passwords.empty())
            return false;
        CPSetPString(answer, passwords.front());
        passwords.pop_front();
        return true;
    }
    bool ChooseItem(ConstStringPtr title, std::span<const CPPString> items, int16_t& outIndex) override
    {
        prompts.push_back(Text(title));
        // On entry outIndex carries the row to preselect, so it has to be noted before the
        // scripted choice overwrites it below.
        preselected.push_back(outIndex);
        for (const CPPString& item : items)
            choices.emplace_back(item.View());
        // Written even on a cancel, when it becomes 0. The recorded choices are not cleared
        // between calls: two choosers of three items each leave six texts.
        outIndex = chosen;
        return chosen > 0;
    }
    bool ChooseChequier(QLMCompte&, ConstStringPtr title, ResID& outId) override
    {
        prompts.push_back(Text(title));
        outId = chosenChequier;
        return chosenChequier != 0;
    }
    void RunPrefsDialog(QLMCompte&, int16_t& tab) override { prefsTabs.push_back(tab); }
    void RunImportAssistant(QLMCompte& compte) override { imports.push_back(&compte); }
    bool RunChooseDestination(QLMCompte& compte, ConstStringPtr title, ResID& outId, CPFileSpec& outSpec,
                              StringPtr outName) override
    {
        prompts.push_back(Text(title));
        // With no script set the dialog counts as cancelled. The test on the function object comes
        // first because calling an empty std::function throws. The other scripted dialogs below
        // work the same way.
        return chooseDestination && chooseDestination(compte, outId, outSpec, outName);
    }
    bool RunOpenEventsList(QLMCompte& compte, QLMOpenEvents& events) override
    {
        return openEvents && openEvents(compte, events);
    }
    bool RunOperationDialog(QLMCompte& compte, QLMOperationDialogRun& run) override
    {
        return operationDialog && operationDialog(compte, run);
    }
    bool RunSousOperationDialog(QLMCompte&, const QLMSousOperationDialogMode& mode, const Operation& op,
                                SousOperation& sousOp) override
    {
        // Noted before the script runs, so the mode can be checked even in a test that lets the
        // dialog cancel. The script itself receives just the isNew part of it.
        sousOperationModes.push_back(mode);
        return sousOperationDialog && sousOperationDialog(mode.isNew, op, sousOp);
    }
    std::function<bool(QLMCompte&, ResID&, CPFileSpec&, StringPtr)> chooseDestination;
    std::function<bool(QLMCompte&, QLMOpenEvents&)> openEvents;
    std::function<bool(QLMCompte&, QLMOperationDialogRun&)> operationDialog;
    std::function<bool(bool, const Operation&, SousOperation&)> sousOperationDialog;
    // How each sub-operation dialog was opened.
    std::vector<QLMSousOperationDialogMode> sousOperationModes;

    std::deque<std::string> passwords; // one a prompt; empty: cancel
    int16_t chosen = 0;
    ResID chosenChequier = 0;
    std::vector<std::string> prompts;
    std::vector<std::string> choices;
    std::vector<int16_t> preselected; // the row each chooser opened on, 1-based (0: none named)
    std::vector<int16_t> prefsTabs;
    std::vector<QLMCompte*> imports;

private:
    QLMCompteDialogs* fPrevious;
};

// The cheque books set, with an edit dialog answered from a script.
class QLMTestChequiersSet : public CPResourceSet_T<Chequier> {
public:
    using CPResourceSet_T<Chequier>::CPResourceSet_T;
    // Counts every opening, confirmed or not. The name is replaced only on a confirm with a new
    // name set; the record itself is left as it was, so a test can confirm without changing
    // anything.
    bool RunRecordEditDialog(StringPtr name, Chequier&) override
    {
        ++edits;
        if (confirm && !newName.empty())
            CPSetPString(name, newName);
        return confirm;
    }
    int edits = 0;
    bool confirm = false;
    std::string newName;
};

// ---------------------------------------------------------------------------
// The account file double: operations and sub-operations as resources of
// their own types in an in-memory storage, positions being resource ids.

class QLMTestCompte : public QLMCompte {
public:
    static constexpr ResType kOperType = CPFourCC("OPER");
    static constexpr ResType kSsopType = CPFourCC("SSOP");

    // Without a factory the account gets the totals double.
    QLMTestCompte(QLMCompteContainer* container, QLMCompteGroup* group, std::string name,
                  const QLMCompteTotauxFactory& makeTotaux = nullptr)
        : QLMCompte(container, group,
                    makeTotaux ? makeTotaux
                               : QLMCompteTotauxFactory([](QLMCompte&) { return std::make_unique<QLMTestTotaux>(); })),
          fName(std::move(name)), fCategories(&fStorage, CPFourCC("CATE")), fChequiers(&fStorage, CPFourCC("CHQS")),
          fModes(&fStorage, CPFourCC("MODE")), fOpAutos(&fStorage, CPFourCC("AUTO")), fTauxTVA(&fStorage, CPFourCC("TVA "))
    {
        // The information record is the sole store for the type, currency, balances, dates and
        // operation count of this double, so it needs its initial values before the account is
        // opened.
        InitCompteInfos(fInfos);
    }
    // Closing is done here and not left to the base destructor: at that point the storage and the
    // sets are gone and virtual calls no longer reach this class's overrides.
    ~QLMTestCompte() override { Close(); }

    void OpenDocument()
    {
        SetIsOpen(true);
        Open(false, false);
    }

    // Document
    void GetName(StringPtr out) const override { CPSetPString(out, fName); }
    void GetFileSpec(CPFileSpec& out) const override { CPUTF8PathToFileSpec(Path(), out); }
    // Identity is the path text built from the folder and the name. Two doubles with the same
    // folder and name count as the same file, and changing fFolder changes which specifications
    // match.
    bool IsSameFile(const CPFileSpec& spec) const override { return CPFileSpecToUTF8Path(spec) == Path(); }
    CPResourceStorage* GetStorage() override { return &fStorage; }
    CPResourceSet* GetCategoriesSet() override { return &fCategories; }
    CPResourceSet* GetChequiersSet() override { return &fChequiers; }
    CPResourceSet* GetModesSet() override { return &fModes; }
    CPResourceSet* GetOpAutosSet() override { return &fOpAutos; }
    CPResourceSet* GetTauxTVASet() override { return &fTauxTVA; }
    CPResourceSet* GetPrefsSet() override { return &fPrefs; }
    CPResourceSet* GetDicoSet() override { return &fDico; }
    CPResourceSet* GetAffectationsSet() override { return &fAffectations; }
    CPResourceSet* GetTargetsSet() override { return &fTargets; }
    CPResourceSet* GetTiersSet() override { return &fTiers; }
    CPResourceSet* GetAffairesSet() override { return &fAffaires; }
    CPResourceSet* GetSsOpPredsSet() override { return &fSousOpPreds; }
    CPResourceSet* GetOpPredsSet() override { return &fOpPreds; }
    CPResourceSet* GetAutosSsOpsSet() override { return &fOpAutosSousOps; }
    CPResourceSet* GetPredSsOpsSet() override { return &fOpPredsSousOps; }
    CPResourceSet* GetTitresSet() override { return &fTitres; }
    CPResourceSet* GetLibellesSet() override { return &fLibelles; }
    CPResourceSet* GetSimulationsSet() override { return &fSimulations; }
    CPResourceSet* GetFiltersSetsSet() override { return &fFiltersSets; }
    CPResourceSet* GetNotesTextSet() override { return &fNotesText; }
    CPResourceSet* GetNotesStyleSet() override { return &fNotesStyle; }
    CPResourceSet* GetNotesInfoSet() override { return &fNotesInfo; }
    bool IsCompteTVA() const override { return fInfos.Get(CompteInfos::compteTVA) != 0; }
    void SetCompteTVA(bool on) override { fInfos.Set(CompteInfos::compteTVA, on ? 1 : 0); }
    bool IsAutoGenerate() const override { return fInfos.Get(CompteInfos::autoGenerate) != 0; }
    void SetAutoGenerate(bool on) override { fInfos.Set(CompteInfos::autoGenerate, on ? 1 : 0); }
    bool IsCompteNoPiece() const override { return fInfos.Get(CompteInfos::compteNoPiece) != 0; }
    void SetCompteNoPiece(bool on) override { fInfos.Set(CompteInfos::compteNoPiece, on ? 1 : 0); }
    CPResourceSet* GetGenerateAutosSet() override { return &fGenerateAutos; }
    // File references kept in memory: id -> path; none resolves while unreachable.
    bool ResolveFileRef(ResID id, ConstStringPtr, OSType, bool, CPFileSpec& out) override
    {
        // An unknown id and a path listed as unreachable both fail and leave the output alone. The
        // reference stays in the map, so taking its path out of unreachable makes it resolve
        // again.
        auto found = fileRefs.find(id);
        if (found == fileRefs.end() || unreachable.count(found->second))
            return false;
        CPUTF8PathToFileSpec(found->second, out);
        return true;
    }
    bool AddFileRef(const CPFileSpec& target, ResID& outId) override
    {
        // Ids are 1, 2, 3 and so on, taken from the size of the map. This relies on the references
        // being numbered without gaps and not removed, otherwise a new id could fall on one in
        // use.
        outId = ResID(fileRefs.size() + 1);
        fileRefs[outId] = CPFileSpecToUTF8Path(target);
        return true;
    }

    // Identity
    bool GetPassword(StringPtr out) const override
    {
        CPSetPString(out, fPassword);
        return !fPassword.empty();
    }
    // Clearing ignores the text. Since GetPassword answers by whether the text is empty, setting
    // an empty password has the same effect as clearing it.
    void SetPassword(bool set, ConstStringPtr text) override { fPassword = set ? Text(text) : std::string(); }
    bool IsCompteTitres() const override { return fInfos.Get(CompteInfos::compteTitres) != 0; }
    void SetTitres(bool titres, bool notify) override
    {
        // Stored before the base class is called, so anything the base does or announces already
        // reads the new value through IsCompteTitres. The type, currency and lock date setters
        // keep the same order.
        fInfos.Set(CompteInfos::compteTitres, titres ? 1 : 0);
        QLMCompte::SetTitres(titres, notify);
    }
    uint8_t GetType() const override
    {
        const uint8_t type = fInfos.Get(CompteInfos::typeOfCompte);
        // A type of 0, meaning none stored, is answered as 1, so callers never get 0.
        return type ? type : 1;
    }
    void SetType(uint8_t type) override
    {
        fInfos.Set(CompteInfos::typeOfCompte, type);
        QLMCompte::SetType(type);
    }
    DeviseCode GetDevise() const override
    {
        const DeviseCode code = fInfos.Get(CompteInfos::devise);
        // While no currency is stored the base class decides; once SetDevise has stored one, that
        // one wins.
        return code.IsNone() ? QLMCompte::GetDevise() : code;
    }
    void SetDevise(DeviseCode code) override
    {
        fInfos.Set(CompteInfos::devise, code);
        QLMCompte::SetDevise(code);
    }

    // Balances
    void GetReport(MontantSet& out) const override { out = fInfos.Get(CompteInfos::report); }
    void SetReport(const MontantSet& report) override
    {
        MontantSet old;
        // The former amounts must be read before they are overwritten, because ReportChanged needs
        // both the old and the new set.
        GetReport(old);
        fInfos.Set(CompteInfos::report, report);
        ReportChanged(old, report);
    }
    void GetSoldes(MontantSet& out) const override { out = fInfos.Get(CompteInfos::total); }
    // The balances are only kept here, not computed: nothing in this class recalculates them when
    // an operation changes.
    void SetSoldes(const MontantSet& soldes) override { fInfos.Set(CompteInfos::total, soldes); }

    // Dates
    CPDate GetHistoriqueDate() const override { return fInfos.Get(CompteInfos::historiqueDate); }
    CPDate GetLockDate() const override { return fInfos.Get(CompteInfos::lockDate); }
    void SetLockDate(CPDate date) override
    {
        fInfos.Set(CompteInfos::lockDate, date);
        QLMCompte::SetLockDate(date);
    }

    // Operations
    int32_t GetOperationCount() const override { return fInfos.Get(CompteInfos::nbOfOperations); }

    void AddOperation(Operation& op, uint32_t& position, bool keepDataId) override
    {
        // The lock is checked before anything is written, so a refused operation leaves the
        // storage, the count and the last id unchanged.
        if (!CanAddOperation(op))
            ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
        CompteDataHeader h = op.Get(Operation::header);
        int32_t id = h.Get(CompteDataHeader::dataID);
        // A kept id pushes the counter up so that later new ids cannot meet it: with 5 as the last
        // id, keeping 9 makes the next new one 10, while keeping 3 leaves the counter at 5 and the
        // next is 6.
        if (keepDataId)
            fLastDataId = std::max(fLastDataId, id);
        else
            id = ++fLastDataId;
        StampHeader(h, kOperationData, true);
        h.Set(CompteDataHeader::dataID, id);
        // The caller may pass a copy of a deleted operation; clearing the mark makes the new
        // record live.
        h.Set(CompteDataHeader::deleted, 0);
        op.Set(Operation::header, h);
        // A new operation starts without sub-operations. They are attached afterwards with
        // AddSousOperation, which adds to these three fields, so values copied from another
        // operation would be counted twice.
        op.Set(Operation::sousOpsNbr, 0);
        op.Set(Operation::montantSousOp, 0.0);
        op.Set(Operation::montantTvaSousOp, 0.0);
        position = uint32_t(Store(kOperType, 0, &op, sizeof(op)));
        fInfos.Set(CompteInfos::nbOfOperations, uint16_t(GetOperationCount() + 1));
        // The base class is called last, when the record can be read at its position and the count
        // already includes it.
        QLMCompte::AddOperation(op, position, keepDataId);
    }
    void ChangeOperation(uint32_t position, const Operation& newOp) override
    {
        Operation old;
        // The former record serves three times: for the lock check, which depends on both states,
        // for the count, and for the notice to the base class. It has to be read before Store
        // replaces it.
        ReadOperation(position, old);
        if (!CanChangeOperation(old, newOp))
            ThrowLockRefusal(kQLMLockChange, newOp.Text(Operation::libelle));
        Operation stored = newOp;
        CompteDataHeader h = stored.Get(Operation::header);
        StampHeader(h, kOperationData, false);
        stored.Set(Operation::header, h);
        Store(kOperType, ResID(position), &stored, sizeof(stored));
        // Moves the count only when the change alters whether the record is live. From 5, a live
        // record changed to a deleted one gives 4, a deleted one brought back gives 6, and a plain
        // edit stays at 5.
        int32_t count = GetOperationCount() - (IsLive(old) ? 1 : 0) + (IsLive(stored) ? 1 : 0);
        fInfos.Set(CompteInfos::nbOfOperations, uint16_t(count));
        DidChangeOperation(position, old, stored);
    }
    void DeleteOperation(uint32_t position) override
    {
        Operation op;
        ReadOperation(position, op);
        if (!CanDeleteOperation(op))
            ThrowLockRefusal(kQLMLockDelete, op.Text(Operation::libelle));
        // Deleting twice does nothing the second time, which keeps the count from dropping again.
        // The lock check comes first, so a locked operation is refused even if it is already
        // deleted.
        if (!IsLive(op))
            return;
        SousOperation sousOp;
        uint32_t sousPosition = 0;
        // The positions are gathered first so that the walk is over before DeleteSousOperation
        // begins to rewrite records.
        std::vector<uint32_t> live;
        for (bool more = GetFirstSousOperation(op, sousOp, sousPosition); more;
             more = GetNextSousOperation(op, sousOp, sousPosition))
            live.push_back(sousPosition);
        for (uint32_t p : live)
            DeleteSousOperation(position, p);
        // Called while the operation is still live in storage, but after its sub-operations are
        // gone, so the base class can still read it as an existing operation.
        QLMCompte::DeleteOperation(position);
        // Read again because each DeleteSousOperation rewrote the stored operation. The copy from
        // the start still holds the old sums, and writing it back would restore the amounts of
        // sub-operations that no longer exist.
        ReadOperation(position, op);
        CompteDataHeader h = op.Get(Operation::header);
        StampHeader(h, kOperationData, false);
        h.Set(CompteDataHeader::deleted, 1);
        op.Set(Operation::header, h);
        // Deletion only marks the record. It keeps its position and ReadOperation can still load
        // it; the walks skip it.
        Store(kOperType, ResID(position), &op, sizeof(op));
        fInfos.Set(CompteInfos::nbOfOperations, uint16_t(GetOperationCount() - 1));
    }
    void ReadOperation(uint32_t position, Operation& out) override { Load(kOperType, position, &out, sizeof(out)); }
    bool GetFirstOperation(Operation& out, uint32_t& position) override { return Walk(0, out, position); }
    // The position goes in by value as the starting point and comes back by reference as the
    // result. At the end of the walk the operation and the position stay those of the last one
    // found.
    bool GetNextOperation(Operation& op, uint32_t& position) override { return Walk(position, op, position); }
    // The index is counted from 1 over live operations only. An index outside the range walks to
    // the end and answers false, with the output left on the last operation, if there is one.
    bool GetOperationAt(int32_t index, Operation& out, uint32_t& position) override
    {
        int32_t n = 0;
        for (bool more = GetFirstOperation(out, position); more; more = GetNextOperation(out, position))
            if (++n == index)
                return true;
        return false;
    }

    void AddSousOperation(uint32_t opPosition, SousOperation& sousOp, uint32_t& position) override
    {
        Operation op;
        ReadOperation(opPosition, op);
        CompteDataHeader h = sousOp.Get(SousOperation::header);
        StampHeader(h, kSousOperationData, true);
        h.Set(CompteDataHeader::deleted, 0);
        // Numbered from the parent's current count, so a parent with two sub-operations gives the
        // new one 3. The number starts at 1 because IsLive takes a record with id 0 as not live.
        // It must be read before AdjustSums raises the count.
        h.Set(CompteDataHeader::dataID, int32_t(op.Get(Operation::sousOpsNbr)) + 1);
        sousOp.Set(SousOperation::header, h);
        // The link to the parent holds the low 16 bits of its data id: 70000 is kept as 4464.
        // WalkSous applies the same mask when it compares, and the two must stay alike.
        sousOp.Set(SousOperation::operation, uint16_t(DataId(op) & 0xFFFF));
        position = uint32_t(Store(kSsopType, 0, &sousOp, sizeof(sousOp)));
        AdjustSums(op, sousOp, 1);
        // AdjustSums changes only the copy in memory, so the parent is written back here, before
        // the base class is told and may read it.
        Store(kOperType, ResID(opPosition), &op, sizeof(op));
        QLMCompte::AddSousOperation(opPosition, sousOp, position);
    }
    void ChangeSousOperation(uint32_t opPosition, const SousOperation& newSousOp, uint32_t position) override
    {
        // Unlike in the add and delete methods, the base class goes first, while the former
        // sub-operation and the parent's former sums are still in storage for comparison.
        QLMCompte::ChangeSousOperation(opPosition, newSousOp, position);
        SousOperation old;
        ReadSousOperation(position, old);
        SousOperation stored = newSousOp;
        CompteDataHeader h = stored.Get(SousOperation::header);
        StampHeader(h, kSousOperationData, false);
        stored.Set(SousOperation::header, h);
        Store(kSsopType, ResID(position), &stored, sizeof(stored));
        Operation op;
        ReadOperation(opPosition, op);
        // The old amounts are taken out and the new ones put in, each only if its record is live.
        // Changing -30 to -45 on a parent summing -30 goes through 0 to -45, with the number of
        // sub-operations back where it was.
        if (IsLive(old))
            AdjustSums(op, old, -1);
        if (IsLive(stored))
            AdjustSums(op, stored, 1);
        Store(kOperType, ResID(opPosition), &op, sizeof(op));
    }
    void DeleteSousOperation(uint32_t opPosition, uint32_t position) override
    {
        SousOperation sousOp;
        ReadSousOperation(position, sousOp);
        // An already deleted sub-operation is skipped, so its amounts are not taken off the parent
        // a second time.
        if (!IsLive(sousOp))
            return;
        CompteDataHeader h = sousOp.Get(SousOperation::header);
        StampHeader(h, kSousOperationData, false);
        h.Set(CompteDataHeader::deleted, 1);
        sousOp.Set(SousOperation::header, h);
        Store(kSsopType, ResID(position), &sousOp, sizeof(sousOp));
        Operation op;
        ReadOperation(opPosition, op);
        AdjustSums(op, sousOp, -1);
        Store(kOperType, ResID(opPosition), &op, sizeof(op));
        QLMCompte::DeleteSousOperation(opPosition, position);
    }
    void ReadSousOperation(uint32_t position, SousOperation& out) override
    {
        Load(kSsopType, position, &out, sizeof(out));
    }
    // Takes the data id of the parent operation, not its position. The start value 0 means from
    // the first record.
    bool GetFirstSousOperationOf(int32_t opDataId, SousOperation& out, uint32_t& position) override
    {
        return WalkSous(opDataId, 0, out, position);
    }
    bool GetNextSousOperationOf(int32_t opDataId, SousOperation& sousOp, uint32_t& position) override
    {
        return WalkSous(opDataId, position, sousOp, position);
    }

    // The file class's copy: records it and writes an empty file there.
    void CopyToFile(const CPFileSpec& spec, DeviseCode devise, CPDate historique) override
    {
        // Fails before anything is recorded or created, so a test can check that a failed copy
        // leaves copies empty and no file behind.
        if (failCopy)
            throw CPException(-34, 258, 1);
        copies.push_back({CPFileSpecToUTF8Path(spec), devise, historique});
        // An empty file is enough for code that only needs the copy to exist on disk. Opening for
        // writing also empties a file already at that path. The call stays recorded even if the
        // file cannot be opened.
        std::FILE* file = std::fopen(CPFileSpecToUTF8Path(spec).c_str(), "wb");
        if (file)
            std::fclose(file);
    }
    // Writes the date straight into the information record without going through the base class,
    // so a test can prepare a history date with no other effect.
    void StoreHistoriqueDate(CPDate date) { fInfos.Set(CompteInfos::historiqueDate, date); }
    struct Copy {
        std::string path;
        DeviseCode devise;
        CPDate historique;
    };
    std::vector<Copy> copies;
    bool failCopy = false;
    std::string fFolder = "/comptes/";

    // For the tests.
    MemoryResourceStorage& Storage() { return fStorage; }
    CPResourceSet_T<Mode>& Modes() { return fModes; }
    CPResourceSet_T<Categorie>& CategoriesSet() { return fCategories; }
    CPResourceSet_T<TauxTVA>& TauxTVASet() { return fTauxTVA; }
    QLMTestChequiersSet& Chequiers() { return fChequiers; }
    CPResourceSet_T<OperationAuto>& OpAutos() { return fOpAutos; }
    CPResourceSet_T<Categorie>& Categories() { return fCategories; }
    CPResourceSet_T<CompteTarget>& Destinations() { return fTargets; }
    CPResourceSet_T<Titre>& Titres() { return fTitres; }
    CPResourceSet_T<GenerateAuto>& GenerateAutos() { return fGenerateAutos; }
    CPResourceSet_T<SousOpPredefinie>& SousOpPredefinies() { return fSousOpPreds; }
    CPResourceSet_T<OpPredefinie>& OpPredefinies() { return fOpPreds; }
    CPResourceSet_T<LibelleTelematique>& Libelles() { return fLibelles; }
    std::map<ResID, std::string> fileRefs;
    std::set<std::string> unreachable;
    // Valid only for an account built without a factory, since the cast is not checked. Accounts
    // with the real engine are reached through RealTotaux in the derived fixture.
    QLMTestTotaux& Totaux() { return *static_cast<QLMTestTotaux*>(GetTotaux()); }
    std::string fPassword;

private:
    static int32_t DataId(const Operation& op) { return op.Get(Operation::header).Get(CompteDataHeader::dataID); }
    // Serves operations and sub-operations alike, as both carry a header under the same member
    // name. A record is live when it has no deleted mark and its data id is not 0.
    template <class R>
    static bool IsLive(const R& r)
    {
        const CompteDataHeader h = r.Get(R::header);
        return !h.Get(CompteDataHeader::deleted) && h.Get(CompteDataHeader::dataID) != 0;
    }
    // Works on a header the caller took out of its record with Get, so the caller must put it back
    // with Set or the stamp is lost. The creation date is written once, on adding; the
    // modification date at every call.
    static void StampHeader(CompteDataHeader& h, uint8_t type, bool created)
    {
        h.Set(CompteDataHeader::marker, kDataMarker);
        h.Set(CompteDataHeader::type, type);
        const CPDate now = CPGetCurrentDate();
        if (created)
            h.Set(CompteDataHeader::creation, now);
        h.Set(CompteDataHeader::modification, now);
    }
    // Adds a sub-operation to its parent with sign 1 and removes it with -1. With a count of 2 and
    // a sum of -50, removing one of -20 leaves 1 and -30. The parent's modification date moves
    // too. Only the copy in memory changes; the caller has to store it.
    static void AdjustSums(Operation& op, const SousOperation& sousOp, int sign)
    {
        op.Set(Operation::sousOpsNbr, int16_t(op.Get(Operation::sousOpsNbr) + sign));
        op.Set(Operation::montantSousOp, op.Get(Operation::montantSousOp) + sign * sousOp.Get(SousOperation::montant));
        op.Set(Operation::montantTvaSousOp,
               op.Get(Operation::montantTvaSousOp) + sign * sousOp.Get(SousOperation::montantTva));
        CompteDataHeader h = op.Get(Operation::header);
        h.Set(CompteDataHeader::modification, CPGetCurrentDate());
        op.Set(Operation::header, h);
    }
    std::string Path() const { return fFolder + fName + ".cpt"; }
    // id 0 adds a new resource and answers its id.
    ResID Store(ResType type, ResID id, const void* data, uint32_t size)
    {
        if (id == 0) {
            id = fStorage.NewUniqueId(type);
            Str255 empty = {0};
            fStorage.AddResource(type, id, nullptr, empty, data, size, nullptr);
        } else {
            // A known id has its data replaced in place, so the position a test or the account
            // holds stays good after a change.
            fStorage.WriteResourceData(type, id, nullptr, data, size);
        }
        return id;
    }
    void Load(ResType type, uint32_t id, void* out, uint32_t size)
    {
        // A missing position throws, so the caller never goes on with a record that was not
        // filled. Deleted records are still in storage and load normally.
        if (!fStorage.HasResource(type, ResID(id)))
            CPThrowCode(kCPErrNotFound);
        fStorage.ReadResource(type, ResID(id), nullptr, out, size);
    }
    // The live record after the one at position (0: from the first).
    template <class R, class Accept>
    bool WalkType(ResType type, uint32_t after, R& out, uint32_t& position, Accept accept)
    {
        const int16_t count = fStorage.CountResources(type);
        int32_t start = 1;
        // The walk resumes by the index of the last record, as ids need not follow each other. If
        // that id is no longer in storage, the walk starts again from the first record.
        if (after != 0)
            if (const int32_t at = fStorage.IndexOfId(type, ResID(after)))
                start = at + 1;
        // With ids 1 to 4 and 2 deleted, a walk after 1 returns 3. The counter is wider than the
        // 16-bit count, so it cannot overflow at the end. Outputs are written only on a match.
        for (int32_t i = start; i <= count; ++i) {
            const ResID id = fStorage.GetIdAtIndex(type, i);
            R record;
            fStorage.ReadResource(type, id, nullptr, &record, sizeof(record));
            if (IsLive(record) && accept(record)) {
                out = record;
                position = uint32_t(id);
                return true;
            }
        }
        return false;
    }
    bool Walk(uint32_t after, Operation& out, uint32_t& position)
    {
        return WalkType(kOperType, after, out, position, [](const Operation&) { return true; });
    }
    bool WalkSous(int32_t opDataId, uint32_t after, SousOperation& out, uint32_t& position)
    {
        // All sub-operations share one resource type, so those of one parent are found by testing
        // each record's link. The cost grows with the whole account, not with the parent.
        return WalkType(kSsopType, after, out, position, [opDataId](const SousOperation& s) {
            return s.Get(SousOperation::operation) == uint16_t(opDataId & 0xFFFF);
        });
    }

    std::string fName;
    // Declared before the sets because they take its address when they are built. Members are
    // destroyed in reverse order, so the storage also outlives them.
    MemoryResourceStorage fStorage;
    CompteInfos fInfos;
    int32_t fLastDataId = 0;
    CPResourceSet_T<Categorie> fCategories;
    QLMTestChequiersSet fChequiers;
    CPResourceSet_T<Mode> fModes;
    CPResourceSet_T<OperationAuto> fOpAutos;
    CPResourceSet_T<TauxTVA> fTauxTVA;
    CPResourceSet fPrefs{&fStorage, CPFourCC("PREF"), -1};
    CPResourceSet fDico{&fStorage, CPFourCC("TIER"), 0};
    CPResourceSet_T<Affectation> fAffectations{&fStorage, CPFourCC("AFFE")};
    CPResourceSet_T<CompteTarget> fTargets{&fStorage, CPFourCC("DEST")};
    CPResourceSet_T<UserTiers> fTiers{&fStorage, CPFourCC("CLFO")};
    CPResourceSet_T<UserAffaire> fAffaires{&fStorage, CPFourCC("AFFA")};
    CPResourceSet_T<SousOpPredefinie> fSousOpPreds{&fStorage, CPFourCC("SPDF")};
    CPResourceSet_T<OpPredefinie> fOpPreds{&fStorage, CPFourCC("PDEF")};
    CPResourceSet fOpAutosSousOps{&fStorage, CPFourCC("ASOP"), -1};
    CPResourceSet fOpPredsSousOps{&fStorage, CPFourCC("PSOP"), -1};
    CPResourceSet_T<Titre> fTitres{&fStorage, CPFourCC("TITR")};
    CPResourceSet_T<LibelleTelematique> fLibelles{&fStorage, CPFourCC("LIBM")};
    CPResourceSet_T<GenerateAuto> fGenerateAutos{&fStorage, CPFourCC("GENE")};
    CPResourceSet fSimulations{&fStorage, CPFourCC("SIMU"), 546};
    CPResourceSet fFiltersSets{&fStorage, CPFourCC("FLTS"), 0};
    CPResourceSet fNotesText{&fStorage, CPFourCC("TEXT"), -1};
    CPResourceSet fNotesStyle{&fStorage, CPFourCC("styl"), -1};
    CPResourceSet fNotesInfo{&fStorage, CPFourCC("NINF"), 12};
};

// Every 'CPTE' message with a copy of what the tests look at.
class QLMCpteRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        // Other messages are dropped, as their data would have another type than the cast below
        // expects.
        if (code != kQLMCompteMessage)
            return;
        codes.push_back(subCode);
        if (subCode == kCpteReportChanged) {
            auto* message = static_cast<QLMCpteReportMsg*>(data);
            // The new report is only a pointer inside the message, so both values are copied while
            // the call lasts. A later change replaces them, whereas codes keeps the whole
            // sequence.
            reportOld = message->oldReport;
            reportNew = *message->newReport;
        }
    }
    std::vector<int32_t> codes;
    MontantSet reportOld;
    MontantSet reportNew;
};

// A record of a typed set under a new id and that name.
template <class T, class Set>
ResID QLMAddTestRecord(Set& set, const char* name, const T& record)
{
    const ResID id = set.NewUniqueId();
    CPPString text(name);
    set.AddRecord(id, text, record);
    return id;
}

// A free function, so tests that build their own account without the fixture can use it too. It
// returns the id of the new book.
inline ResID QLMAddTestChequier(QLMTestCompte& compte, const char* prefix, int32_t first, int16_t number,
                                int16_t next)
{
    Chequier book;
    InitChequier(book);
    book.SetText(Chequier::prefix, std::string_view(prefix));
    book.Set(Chequier::first, first);
    book.Set(Chequier::number, number);
    book.Set(Chequier::next, next);
    // The accented letter is given as one byte by its octal code, so the name does not depend on
    // the encoding of the source file. An octal escape ends after three digits, so the q that
    // follows stays a letter.
    return QLMAddTestRecord(compte.Chequiers(), "Ch\216quier", book);
}

// ---------------------------------------------------------------------------
// Two accounts of one group, open, with a listener on the first.

class QLMTwoAccountsInOneGroup : public ::testing::Test {
protected:
    QLMTwoAccountsInOneGroup(const QLMCompteTotauxFactory& makeTotaux = nullptr)
        : courant(&container, &group, "Courant", makeTotaux), carte(&container, &group, "Carte", makeTotaux)
    {
        // Both lists are filled before the accounts are opened, so a lookup made during opening
        // already finds them.
        group.open = {&courant, &carte};
        container.open = {&courant, &carte};
        courant.OpenDocument();
        carte.OpenDocument();
        // Added after opening, so the recorder holds no messages from the opening and a test can
        // count from zero.
        courant.AddListener(&recorder);
    }

    static CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

    // Builds the operation in memory only; the test has to pass it to AddOperation. Initialising
    // first gives every field not set here a defined value, and a clearing date of 0 means none.
    static Operation MakeOp(const char* libelle, double montant, uint8_t status, CPDate date, CPDate datePointe = 0)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(libelle));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, status);
        op.Set(Operation::date, date);
        op.Set(Operation::datePointe, datePointe);
        return op;
    }

    // A payment mode; deferred with stop and month days when given.
    ResID AddMode(QLMTestCompte& compte, uint8_t type, bool deferred, int16_t stopDay = 25, int16_t monthDay = 5)
    {
        Mode mode;
        InitMode(mode);
        mode.Set(Mode::type, type);
        ModeTypeInfo debit;
        InitModeTypeInfo(debit);
        // Without deferral the debit settings keep their initial values and the two day arguments
        // are ignored.
        if (deferred) {
            debit.Set(ModeTypeInfo::Enabled, 1);
            debit.Set(ModeTypeInfo::ModeType, 2);
            debit.Set(ModeTypeInfo::MonthDay, monthDay);
            debit.Set(ModeTypeInfo::StopDay, stopDay);
        }
        // The settings were filled in a separate structure, so they reach the mode only through
        // this line.
        mode.Set(Mode::debitModeType, debit);
        return AddRecord(compte.Modes(), "Carte", mode);
    }

    ResID AddTauxTVA(QLMTestCompte& compte, const char* name, double rate)
    {
        TauxTVA taux;
        InitTauxTVA(taux);
        taux.Set(TauxTVA::taux, rate);
        SetTauxTVAKind(taux, 1);
        return AddRecord(compte.TauxTVASet(), name, taux);
    }

    ResID AddChequier(QLMTestCompte& compte, const char* prefix, int32_t first, int16_t number, int16_t next)
    {
        return QLMAddTestChequier(compte, prefix, first, number, next);
    }

    template <class T, class Set>
    static ResID AddRecord(Set& set, const char* name, const T& record)
    {
        return QLMAddTestRecord(set, name, record);
    }

    // Starts from the operation's own values and then replaces the amounts and the VAT reference.
    // The result is not attached yet: AddSousOperation gives it its number and its link.
    SousOperation MakeSousOp(const Operation& op, double montant, double montantTva = 0.0, int16_t tva = 0)
    {
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        s.Set(SousOperation::montantTva, montantTva);
        s.Set(SousOperation::tva, tva);
        return s;
    }

    MontantSet Total(QLMTestCompte& compte)
    {
        MontantSet t;
        compte.GetSoldes(t);
        return t;
    }

    // Every total the account keeps: its balances by state, its movements,
    // its cleared movements and its outstanding card amount.
    std::vector<double> AllTotals(QLMTestCompte& compte)
    {
        const MontantSet t = Total(compte);
        const ExtMontant m = compte.GetMontants();
        const ExtMontant c = compte.GetMontantsPointes();
        // The order is fixed so that two calls can be compared as whole vectors, for instance
        // before an operation is added and after it is deleted again.
        return {t.prevu, t.engage, t.pointe, m.recette, m.depense, c.recette, c.depense, compte.GetEncours()};
    }

    // The group and the container come before the accounts, which receive their addresses, and so
    // are destroyed after them. The constructor body runs once every member exists, so the
    // scripted dialogs are already installed when the accounts are opened.
    QLMTestGroup group;
    QLMTestContainer container;
    QLMTestCompte courant;
    QLMTestCompte carte;
    QLMCpteRecorder recorder;
    CPRecordingPresenter presenter;
    QLMTestDialogs dialogs;
};

// The same two accounts with the real totals engine, computed (empty) from
// the start so that every operation change reaches them.
inline std::unique_ptr<QLMCompteTotauxHooks> QLMMakeRealTotaux(QLMCompte& compte)
{
    return std::make_unique<QLMCompteTotaux>(compte);
}

class QLMTwoAccountsWithRealTotaux : public QLMTwoAccountsInOneGroup {
protected:
    // Passes a factory to the base fixture because the accounts, built there, receive their engine
    // at construction and not later.
    QLMTwoAccountsWithRealTotaux() : QLMTwoAccountsInOneGroup(&QLMMakeRealTotaux)
    {
        // Runs after the base constructor has opened both accounts, while they hold no operations.
        RealTotaux(courant).Rebuild();
        RealTotaux(carte).Rebuild();
    }
    static QLMCompteTotaux& RealTotaux(QLMTestCompte& compte)
    {
        // Casting to a reference throws std::bad_cast if the account has another engine, so a
        // wrong set-up fails at once instead of reading the wrong object.
        return dynamic_cast<QLMCompteTotaux&>(*compte.GetTotaux());
    }
};
