// The account document: life cycle, modules, identity, settings and balances.
#include "account/QLMCompte.h"

#include "account/QLMCompteStrings.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "core/CPFilePath.h"
#include "storage/CPFileStream.h"
#include "storage/CPImExStructure.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetTransfer.h"
#include "storage/CPTabCrStream.h"

#include <cstring>

namespace {

// Null until a dialog provider is installed, so each use here tests it first; this code never
// deletes it.
QLMCompteDialogs* gDialogs = nullptr;

// Both codes count as euro in IsEuro, so amounts of an account kept in either one pass through the
// euro conversions unchanged.
constexpr DeviseCode kEuro = DeviseCode::FromText("EUR ");
constexpr DeviseCode kEcu = DeviseCode::FromText("XEU ");

void AppendClipped(CPPString& text, std::string_view bytes) { text.Append(bytes); }

// Passwords compare exactly once both are in composed form: a text typed
// with combining marks matches the same text typed precomposed.
std::u32string ComposedPassword(ConstStringPtr text)
{
    const std::u32string raw = CPPStringToU32String(text);
    std::u32string out;
    for (char32_t c : raw) {
        if (!out.empty()) {
            // A mark is folded into the character before it: "e" followed by U+0301 becomes the
            // single U+00E9. The result replaces the last character, so a further mark can combine
            // with it in turn. A mark that does not combine is kept as its own character.
            if (char32_t composed = CPComposeMark(out.back(), c)) {
                out.back() = composed;
                continue;
            }
        }
        out.push_back(c);
    }
    return out;
}

bool SamePassword(ConstStringPtr a, ConstStringPtr b) { return ComposedPassword(a) == ComposedPassword(b); }

} // namespace

QLMCompteDialogs* QLMSetCompteDialogs(QLMCompteDialogs* dialogs)
{
    // The previous provider is returned so that a caller can install its own for a while and then
    // put the old one back.
    QLMCompteDialogs* previous = gDialogs;
    gDialogs = dialogs;
    return previous;
}

QLMCompteDialogs* QLMGetCompteDialogs() { return gDialogs; }

bool QLMAskYesNo(ConstStringPtr question)
{
    CPAlertPresenter* presenter = CPGetAlertPresenter();
    // Without a presenter the answer is no, so a question that cannot be shown never counts as
    // consent.
    return presenter && presenter->AskYesNo(question);
}

// ---------------------------------------------------------------------------
// Modules

QLMCompteModuleLink::QLMCompteModuleLink(QLMCompte& compte) : CPLifeDependant(&compte), fCompte(compte)
{
    // The module is now known twice: as a dependant, through which Close deletes it, and in the
    // account's own module list, which FindModule and CountModules read.
    fCompte.RegisterModule(this);
}

QLMCompteModuleLink::~QLMCompteModuleLink()
{
    fCompte.UnregisterModule(this);
    // Any slot still naming this module is emptied, so GetModuleSlot cannot return a deleted
    // module. The account's destructor relies on this when it deletes modules slot by slot.
    for (auto& slot : fCompte.fSlots)
        if (slot == this)
            slot = nullptr;
}

QLMCompteChangesBracket::QLMCompteChangesBracket(QLMCompte& compte) : fCompte(compte)
{
    fCompte.BroadcastMessage(kQLMCompteMessage, kCpteBeginChanges, nullptr);
}

QLMCompteChangesBracket::~QLMCompteChangesBracket()
{
    fCompte.BroadcastMessage(kQLMCompteMessage, kCpteEndChanges, nullptr);
}

QLMCompteHeaderHold::QLMCompteHeaderHold(QLMCompte& compte) : fCompte(&compte) { compte.HoldHeaderWrites(); }

QLMCompteHeaderHold::~QLMCompteHeaderHold()
{
    if (fCompte)
        fCompte->ReleaseHeaderWrites(false);
}

void QLMCompteHeaderHold::Commit()
{
    QLMCompte* compte = fCompte;
    // Cleared before the release, so that if writing the header raises, the destructor does not
    // release the same hold again. It also makes a second Commit do nothing.
    fCompte = nullptr;
    if (compte)
        compte->ReleaseHeaderWrites(true);
}

// ---------------------------------------------------------------------------
// Life cycle

QLMCompte::QLMCompte(QLMCompteContainer* container, QLMCompteGroup* group, const QLMCompteTotauxFactory& makeTotaux)
    : fContainer(container), fGroup(group)
{
    InitQLMUserAddress(fAddress);
    InitQLMCompteBanqueInfos(fBanque);
    InitQLMCompteDefaultValues(fDefaultValues);
    InitQLMCompteListPrefs(fListPrefs);
    InitQLMCompteBilanPrefs(fBilanPrefs);
    InitQLMCompteAffectationsPrefs(fAffectationsPrefs);
    InitQLMCompteBilanCroisePrefs(fBilanCroisePrefs);
    InitQLMCompteFiltresPrefs(fFiltresPrefs);
    InitQLMCompteTresorPrefs(fTresorPrefs);
    InitQLMCompteTitresPrefs(fTitresPrefs);
    InitQLMCompteInternetPrefs(fInternetPrefs);
    InitQLMCompteNotesPrefs(fNotesPrefs);
    InitQLMCompteRelevesPrefs(fRelevesPrefs);
    InitQLMCompteEcheancierPrefs(fEcheancierPrefs);
    // Runs after the settings records have their initial values, since the factory receives this
    // account. The derived file class is not constructed yet at this point, so the factory must
    // not call the account's pure virtual methods.
    if (makeTotaux)
        fTotaux = makeTotaux(*this);
}

QLMCompte::~QLMCompte()
{
    // In a destructor this call reaches the base Close, because the derived part is already gone.
    // It returns at once if the account was closed before; the loop below then handles modules
    // still held in slots.
    Close();
    // Modules still held (deleting one clears its slot, so none goes twice).
    for (size_t i = 0; i < size_t(QLMCompteModuleSlot::kCount); ++i) {
        if (QLMCompteModuleLink* module = fSlots[i]) {
            // Taken off the dependants first, so the account no longer lists a module that is
            // about to be deleted.
            RemoveDependant(module);
            delete module;
        }
    }
    // Released explicitly after the modules, whose destructors may still need the account, and
    // before the other members are destroyed.
    fTotaux.reset();
}

void QLMCompte::Open(bool flag, bool noHook)
{
    // The remembered pointage dates are reset to unknown, then the totals are bound, before the
    // container learns of the account and before DidOpen runs. The noHook flag skips only DidOpen.
    // fIsOpen is not touched here; it changes through SetIsOpen.
    fPointageDates = PointageDates{};
    if (fTotaux)
        fTotaux->BindToCompte(*this);
    if (fContainer)
        fContainer->AddOpenCompte(*this);
    if (!noHook)
        DidOpen(flag);
}

void QLMCompte::DidOpen(bool) {}

void QLMCompte::Close()
{
    if (fIsClosed)
        return;
    // Modules are deleted while IsClosed still answers false and the container still lists the
    // account; the container is told last. Later calls return above, so it is told only once.
    DeleteDependants();
    fIsClosed = true;
    if (fContainer)
        fContainer->RemoveOpenCompte(*this);
}

void QLMCompte::Show()
{
    if (fContainer)
        fContainer->ShowCompte(*this);
}


void QLMCompte::RegisterModule(QLMCompteModuleLink* module) { fModules.AddObjectUnique(module); }
void QLMCompte::UnregisterModule(QLMCompteModuleLink* module) { fModules.RemoveObject(module); }

bool QLMCompte::FindModule(const QLMCompteModuleLink* module, uint32_t& outIndex) const
{
    return fModules.FindObject(module, &outIndex);
}

void QLMCompte::SetModuleSlot(QLMCompteModuleSlot slot, QLMCompteModuleLink* module)
{
    if (slot < QLMCompteModuleSlot::kCount)
        fSlots[size_t(slot)] = module;
}

QLMCompteModuleLink* QLMCompte::GetModuleSlot(QLMCompteModuleSlot slot) const
{
    return slot < QLMCompteModuleSlot::kCount ? fSlots[size_t(slot)] : nullptr;
}

QLMCompteModuleLink* QLMCompte::GetBilanModule(int16_t kind) const
{
    if (kind < 0 || kind > 3)
        return nullptr;
    // Works because kBilan0 to kBilan3 are consecutive in the enumeration: kind 2 gives kBilan2. A
    // negative kind is refused as well, as it would index before the array.
    return fSlots[size_t(QLMCompteModuleSlot::kBilan0) + size_t(kind)];
}

bool QLMCompte::TestAndSetListShown(bool set)
{
    // Returns the state before the call: the first call with set true answers false and later ones
    // true. With set false it is a plain question and changes nothing.
    const bool was = fListShownOnce;
    if (set)
        fListShownOnce = true;
    return was;
}

// ---------------------------------------------------------------------------
// Identity and settings

void QLMCompte::RunPrefsDialog()
{
    if (gDialogs)
        gDialogs->RunPrefsDialog(*this, fPrefsTab);
}

uint8_t QLMCompte::GetType() const { return 1; }

// The base stores nothing and only announces the type. The message points at the parameter, so a
// listener that needs the value later must copy it.
void QLMCompte::SetType(uint8_t type) { BroadcastMessage(kQLMCompteMessage, kCpteTypeChanged, &type); }

// Without a group the code is a default one, so IsEuro answers false; the euro conversions then
// return amounts as they are because they test the group too.
DeviseCode QLMCompte::GetDevise() const { return fGroup ? fGroup->GetMainDeviseCode() : DeviseCode(); }

void QLMCompte::SetDevise(DeviseCode code)
{
    if (fGroup)
        fGroup->SetCompteDevise(*this, code);
    BroadcastMessage(kQLMCompteMessage, kCpteDeviseChanged, nullptr);
}

bool QLMCompte::IsEuro() const
{
    const DeviseCode code = GetDevise();
    return code == kEuro || code == kEcu;
}

void QLMCompte::SetAddress(const QLMUserAddress& address)
{
    // Keep copies the record and marks its id as changed for the settings writer. It comes before
    // the message, so a listener that asks the account during the broadcast gets the new address.
    // The other setters built on Keep follow the same order.
    Keep(fAddress, address, QLMComptePrefs::kAddress);
    BroadcastMessage(kQLMCompteMessage, kCpteAddressChanged, &fAddress);
}

bool QLMCompte::CheckPassword()
{
    Str255 password;
    // An account with no password, or with an empty one, opens without a prompt.
    if (!GetPassword(password) || password[0] == 0)
        return true;
    Str255 last = {0};
    // The group remembers the last password accepted, so opening several accounts that share one
    // prompts only for the first.
    if (fGroup && fGroup->GetLastPassword(last) && SamePassword(last, password))
        return true;
    Str255 name;
    GetName(name);
    Str255 prompt;
    GetAppListString(kQLMPasswordList, kQLMPasswordPrompt, prompt);
    CPReplaceParam(prompt, '1', name);
    Str255 typed = {0};
    if (!gDialogs || !gDialogs->AskPassword(prompt, typed))
        return false;
    if (!SamePassword(typed, password)) {
        GetAppListString(kQLMPasswordList, kQLMPasswordSecondTry, prompt);
        // The first attempt is erased before the second prompt. Cancelling either prompt refuses
        // the opening without an alert; the alert appears only after a second wrong entry.
        typed[0] = 0;
        if (!gDialogs->AskPassword(prompt, typed))
            return false;
        if (!SamePassword(typed, password)) {
            CPShowAlert(GetAppListString(kQLMPasswordList, kQLMPasswordWrong, prompt));
            return false;
        }
    }
    if (fGroup)
        fGroup->SetLastPassword(password);
    return true;
}

void QLMCompte::SetBanque(const QLMCompteBanqueInfos& banque)
{
    Keep(fBanque, banque, QLMComptePrefs::kBanque);
    BroadcastMessage(kQLMCompteMessage, kCpteBanqueChanged, &fBanque);
}

bool QLMCompte::ChooseBanqueContact()
{
    if (!gDialogs)
        return false;
    CPPString choices[3];
    for (int16_t n = 1; n <= 3; ++n) {
        Str255 label;
        Str255 number;
        GetAppListString(kQLMContactList, kQLMContactLabel, label);
        // The number text is looked up from n, which counts from 1, while the contacts and choices
        // count from 0: n = 2 takes the item after kQLMContactNumber1 and contacts[1].
        CPReplaceParam(label, '1', GetAppListString(kQLMCompteTextsList, int16_t(kQLMContactNumber1 + n - 1), number));
        CPPString& choice = choices[n - 1];
        choice = label;
        const QLMCompteBanqueContact contact = fBanque.Get(QLMCompteBanqueInfos::contacts[size_t(n - 1)]);
        choice.Append(contact.TextView(QLMCompteBanqueContact::Name));
    }
    Str255 title;
    GetAppListString(kQLMDialogTextsList, kQLMChooseContactTitle, title);
    int16_t index = 0;
    if (!gDialogs->ChooseItem(title, choices, index))
        return false;
    // Changed only on confirmation, so cancelling keeps the earlier choice. It is a plain member
    // outside the settings records, so no write is scheduled.
    fBanqueContact = index;
    return true;
}

void QLMCompte::GetRemiseInfos(RemiseInfos& out) const { out = fListPrefs.Get(QLMCompteListPrefs::remiseInfos); }

void QLMCompte::SetRemiseInfos(const RemiseInfos& infos)
{
    // Through the list's record, which an open list takes as its own: the
    // list writes back the number given, never the one before it.
    QLMCompteListPrefs prefs = fListPrefs;
    prefs.Set(QLMCompteListPrefs::remiseInfos, infos);
    SetListPrefs(prefs);
    // Listeners receive two messages, the list settings first and then this one. They are given a
    // local copy, valid only during the broadcast.
    RemiseInfos message = infos;
    BroadcastMessage(kQLMCompteMessage, kCpteRemiseChanged, &message);
}

void QLMCompte::SetTitres(bool titres, bool notify)
{
    // The base keeps no flag of its own, so without notify the call has no effect; storing the
    // value is up to an override.
    if (!notify)
        return;
    uint8_t flag = titres ? 1 : 0;
    BroadcastMessage(kQLMCompteMessage, kCpteTitresFlagChanged, &flag);
}

bool QLMCompte::HasNoTitreOperation()
{
    Operation op;
    uint32_t position = 0;
    // Stops at the first securities operation found; an account with none must be read to its end,
    // and an account without operations answers true.
    for (bool more = GetFirstOperation(op, position); more; more = GetNextOperation(op, position))
        if (op.Get(Operation::isATitre))
            return false;
    return true;
}

bool QLMCompte::ImportSetFromText(int16_t folderKind, ConstStringPtr name, CPResourceSet& set,
                                  CPDataStructure& schema)
{
    CPFileSpec folder;
    // A missing container, folder or file answers false before the set is touched. Once the file
    // is being opened, nothing is caught here, so an error in opening or importing passes to the
    // caller.
    if (!fContainer || !fContainer->GetApplicationFolder(folderKind, folder))
        return false;
    Str255 fileName;
    CPSetPString(fileName, std::string(CPPStringView(name)) + ".txt");
    CPFileSpec spec;
    if (!CPMakeFileSpecInFolder(folder, fileName, spec))
        return false;
    // The stream closes the file on every path, a failed import included.
    CPFileStream file(spec);
    file.Open(kCPReadPermission);
    CPTabCrStream text(file, true);
    CPImExStructure columns(&schema, true);
    CPImportSetFromStream(set, text, schema, columns, false, false);
    return true;
}

bool QLMCompte::GetRelevesFolder(CPFileSpec& out, bool create)
{
    CPFileSpec own;
    GetFileSpec(own);
    // The group works from the account's own file, which is why it is fetched first. Without a
    // group there is no statements folder and the answer is false.
    return fGroup && fGroup->GetRelevesFolder(own, out, create);
}

bool QLMCompte::GetRelevePDFFile(ConstStringPtr name, CPFileSpec& out)
{
    CPFileSpec own;
    GetFileSpec(own);
    return fGroup && fGroup->GetRelevePDFFile(own, name, out);
}

void QLMCompte::GetRIBText(StringPtr out) const
{
    CPPString text;
    const std::string_view parts[4] = {fBanque.TextView(QLMCompteBanqueInfos::etablissement),
                                       fBanque.TextView(QLMCompteBanqueInfos::guichet),
                                       fBanque.TextView(QLMCompteBanqueInfos::numeroCompte),
                                       fBanque.TextView(QLMCompteBanqueInfos::cleRIB)};
    for (int i = 0; i < 4; ++i) {
        // The blank is added whether or not a part has text, so four empty parts give three blanks
        // and not an empty string.
        if (i > 0)
            AppendClipped(text, " ");
        AppendClipped(text, parts[i]);
    }
    CPCopyPString(text, out);
}

void QLMCompte::GetIBANText(StringPtr out) const
{
    CPPString text;
    AppendClipped(text, fBanque.TextView(QLMCompteBanqueInfos::prefixIBAN));
    AppendClipped(text, fBanque.TextView(QLMCompteBanqueInfos::etablissement));
    AppendClipped(text, fBanque.TextView(QLMCompteBanqueInfos::guichet));
    AppendClipped(text, fBanque.TextView(QLMCompteBanqueInfos::numeroCompte));
    AppendClipped(text, fBanque.TextView(QLMCompteBanqueInfos::cleRIB));
    std::string grouped(text.View());
    // A blank before positions 5, 10, ... 35 of the text as it grows.
    for (size_t position = 5; position <= 35 && grouped.size() >= position; position += 5)
        grouped.insert(position - 1, 1, ' ');
    CPSetPString(out, grouped.substr(0, 255));
}

double QLMCompte::AmountToEuro(double amount) const
{
    if (IsEuro() || !fGroup)
        return amount;
    // Converts in two steps, from the account's currency to the group's main one and from there to
    // the euro; AmountFromEuro takes the same path backwards. Without a group there are no rates,
    // and the amount comes back unconverted.
    return fGroup->ConvertFromMainDevise(kEuro, fGroup->ConvertToMainDevise(GetDevise(), amount));
}

double QLMCompte::AmountFromEuro(double amount) const
{
    if (IsEuro() || !fGroup)
        return amount;
    return fGroup->ConvertFromMainDevise(GetDevise(), fGroup->ConvertToMainDevise(kEuro, amount));
}

void QLMCompte::ReadPref(ResID id, void* record, int32_t size)
{
    CPResourceSet* set = GetPrefsSet();
    // When nothing is stored the record keeps what the caller put in it, so callers must give it
    // its defaults beforehand.
    if (set && set->HasResource(id))
        set->TryReadResource(id, record, size);
}

void QLMCompte::WritePref(ResID id, int16_t nameIndex, const void* record, int32_t size)
{
    Str255 name;
    GetAppListString(kQLMCompteTextsList, nameIndex, name);
    // The record's bytes go straight to the preference set without passing through
    // fChangedSettings, so a QLMCompteSettingsHold does not delay this write.
    GetPrefsSet()->SetResource(id, name, record, size);
}

QLMCompteSettingsHold::QLMCompteSettingsHold(QLMCompte& compte) : CPChangedRecordsHold(compte.fChangedSettings) {}

void QLMCompte::GetExportComptableInfos(QLMExportComptableInfos& out)
{
    ReadPref(QLMComptePrefs::kExportComptable, &out, int32_t(sizeof(out)));
    // The bank account is always labelled with the account's name.
    Str255 name;
    GetName(name);
    CPComptaCompte banque = out.Get(QLMExportComptableInfos::compteBanque);
    // Done on each read, after the stored record has been loaded, so a renamed account shows its
    // current name even if an older label was saved. Get returns a copy, hence the Set that
    // follows.
    banque.SetText(CPComptaCompte::nom, name);
    out.Set(QLMExportComptableInfos::compteBanque, banque);
}

void QLMCompte::SetExportComptableInfos(const QLMExportComptableInfos& infos)
{
    WritePref(QLMComptePrefs::kExportComptable, kQLMPrefNameExport, &infos, int32_t(sizeof(infos)));
}

void QLMCompte::GetImportComptableInfos(QLMImportComptableInfos& out)
{
    ReadPref(QLMComptePrefs::kImportComptable, &out, int32_t(sizeof(out)));
}

void QLMCompte::SetImportComptableInfos(const QLMImportComptableInfos& infos)
{
    WritePref(QLMComptePrefs::kImportComptable, kQLMPrefNameImport, &infos, int32_t(sizeof(infos)));
}

void QLMCompte::GetPointagePrefs(QLMComptePointagePrefs& out)
{
    ReadPref(QLMComptePrefs::kPointage, &out, int32_t(sizeof(out)));
}

void QLMCompte::SetPointagePrefs(const QLMComptePointagePrefs& prefs)
{
    WritePref(QLMComptePrefs::kPointage, kQLMPrefNameInternet, &prefs, int32_t(sizeof(prefs)));
}

void QLMCompte::GetPalmPrefs(QLMComptePalmPrefs& out) { ReadPref(QLMComptePrefs::kPalm, &out, int32_t(sizeof(out))); }

void QLMCompte::SetPalmPrefs(const QLMComptePalmPrefs& prefs)
{
    WritePref(QLMComptePrefs::kPalm, kQLMPrefNamePalm, &prefs, int32_t(sizeof(prefs)));
}

void QLMCompte::SetListPrefs(const QLMCompteListPrefs& prefs)
{
    Keep(fListPrefs, prefs, QLMComptePrefs::kListe);
    BroadcastMessage(kQLMCompteMessage, kCpteListPrefsChanged, &fListPrefs);
}

// ---------------------------------------------------------------------------
// Default values and balances

void QLMCompte::SetDefaultValues(const QLMCompteDefaultValues& values)
{
    Keep(fDefaultValues, values, QLMComptePrefs::kDefaultValues);
    BroadcastMessage(kQLMCompteMessage, kCpteDefaultValuesChanged, &fDefaultValues);
}

void QLMCompte::SetReport(const MontantSet& report)
{
    MontantSet old;
    GetReport(old);
    ReportChanged(old, report);
}

void QLMCompte::ReportChanged(const MontantSet& oldReport, const MontantSet& newReport)
{
    if (fTotaux) {
        MontantSet cumulative;
        // The opening balances are held separately by state, while the totals engine takes running
        // sums. With pointe 100, engage 20 and prevu 5 it receives 100, 120 and 125. The message
        // below carries the separate values instead.
        cumulative.pointe = newReport.pointe;
        cumulative.engage = newReport.engage + newReport.pointe;
        cumulative.prevu = newReport.prevu + newReport.engage + newReport.pointe;
        fTotaux->ReportChanged(cumulative);
    }
    const MontantSet newValues = newReport;
    QLMCpteReportMsg message{oldReport, &newValues};
    BroadcastMessage(kQLMCompteMessage, kCpteReportChanged, &message);
}

void QLMCompte::EditReport()
{
    // The tab is chosen first because RunPrefsDialog passes it to the dialog; it stays chosen
    // afterwards.
    SetPrefsTab(2);
    RunPrefsDialog();
}

void QLMCompte::GetTitresValuation(MontantSet& out)
{
    // Cleared first, so an account without a totals engine reports a valuation of zero and the
    // sums that include it still hold.
    out.Clear();
    if (fTotaux)
        fTotaux->GetTitresValuation(out);
}

void QLMCompte::TitresValuationChanged(void* callerData)
{
    // The caller's pointer is passed on untouched beside a freshly computed valuation.
    QLMCpteValuationMsg message{{}, callerData};
    GetTitresValuation(message.valuation);
    BroadcastMessage(kQLMCompteMessage, kCpteTitresValuation, &message);
}

void QLMCompte::GetSoldesParEtat(MontantSet& out)
{
    MontantSet report;
    MontantSet soldes;
    MontantSet valuation;
    GetReport(report);
    GetSoldes(soldes);
    GetTitresValuation(valuation);
    // Adds the opening balances, the movements and the securities valuation state by state;
    // GetSoldesCumules then turns the result into running sums.
    out = report + soldes + valuation;
}

void QLMCompte::GetSoldesCumules(MontantSet& out)
{
    MontantSet b;
    GetSoldesParEtat(b);
    out.pointe = b.pointe;
    out.engage = b.engage + b.pointe;
    // Uses out.engage, which already includes pointe, so the order of these lines matters. With
    // pointe 100, engage -30 and prevu -20 the results are 100, 70 and 50.
    out.prevu = b.prevu + out.engage;
}

void QLMCompte::RefuseOwnFile(const CPFileSpec& spec) const
{
    constexpr int16_t kErrorList = 351, kCopyError = 31;
    if (IsSameFile(spec))
        throw CPException(kCPErrAlreadyExists, kErrorList, kCopyError);
}

bool QLMCompte::GetFileSoldes(const CPFileSpec& spec, MontantSet& out)
{
    try {
        QLMCompte* open = nullptr;
        // The balances come from this account if the file is its own, then from an open account of
        // the group, and only then from the closed file. An open account is asked directly instead
        // of having its file read.
        if (IsSameFile(spec))
            open = this;
        else if (fGroup)
            open = fGroup->FindOpenCompteBySpec(spec);
        if (open && open->IsSameFile(spec)) {
            MontantSet report;
            MontantSet soldes;
            open->GetReport(report);
            open->GetSoldes(soldes);
            // Opening balances plus movements only; unlike GetSoldesParEtat, the securities
            // valuation is left out.
            out = report + soldes;
            return true;
        }
        MontantSet report;
        MontantSet soldes;
        if (!ReadClosedFileSoldes(spec, report, soldes))
            return false;
        out = report + soldes;
        return true;
    } catch (...) {
        // Any failure becomes a plain false, which lets a caller go through many files without
        // handling exceptions. The result is assigned only after the reads have succeeded.
        return false;
    }
}

bool QLMCompte::ReadClosedFileSoldes(const CPFileSpec&, MontantSet&, MontantSet&) { return false; }

// ---------------------------------------------------------------------------
// Names of the records the operations point at

bool QLMCompte::ReadSet(CPResourceSet* set, ResID id, void* record, int32_t size) const
{
    // Id 0 means unassigned and is refused before the set is consulted. The tests run left to
    // right, so a null set is never used.
    return id != 0 && set && set->HasResource(id) && set->TryReadResource(id, record, size);
}

bool QLMCompte::GetRecordName(QLMRecordSetKind kind, ResID id, StringPtr out) const
{
    // The set getters are not const, though this lookup only reads. On a false answer the output
    // text is left as it was.
    auto* self = const_cast<QLMCompte*>(this);
    CPResourceSet* set = self->GetKindSet(kind);
    if (id == 0 || !set || !set->HasResource(id))
        return false;
    set->GetResourceName(id, out);
    return true;
}
