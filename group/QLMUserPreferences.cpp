// The group document: construction, opening, closing, the password, the
// settings and preference records, the module registry and the listener.
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMNoFactureVarProvider.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserModelObject.h"
#include "group/QLMUserSets.h"
#include "group/QLMUserTitresSet.h"
#include "group/QLMUserTotaux.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPResourceSet.h"

#include <cstring>

QLMUserPreferences* gUserPreferences = nullptr;

namespace {

constexpr int16_t kPasswordList = 378;

// The default of a record: its initialiser, then its defaults when it has some.
template <class T>
void InitDefaults(T& record, void (*init)(T&), void (*defaults)(T&))
{
    init(record);
    if (defaults)
        defaults(record);
}

StringPtr ResourceName(const char* utf8, StringPtr out) { return CPUTF8StringToPString(utf8, out); }

struct DialogPosEntry {
    ResID id;
    const char* name;
};
constexpr DialogPosEntry kDialogPositions[] = {
    {2012, "Position Enumérations"},
    {2013, "Position Préférences"},
    {2010, "Position Opérations"},
    {2011, "Position Sous)opérations"},
};
CPPoint gDialogPositions[4];

} // namespace

#define QLM_USER_PREF_DEFAULTS_true(Type) &Init##Type##Defaults
#define QLM_USER_PREF_DEFAULTS_false(Type) static_cast<void (*)(Type&)>(nullptr)

QLMUserPreferences::QLMUserPreferences(CPFunctionsProvider* nextFunctions, CPVariablesProvider* nextVariables,
                                       const QLMUserServices& services)
    : CPFunctionsProvider(nextFunctions, 0), CPVariablesProvider(nextVariables, 369, 34, 46), fServices(services)
{
    InitQLMProUserPrefs(fPrefs);
    InitQLMProUserPrefsDefaults(fPrefs);
#define QLM_USER_PREF_INIT(id, name, Type, Stem, defaults) \
    InitDefaults<Type>(f##Stem, &Init##Type, QLM_USER_PREF_DEFAULTS_##defaults(Type));
    QLM_USER_PREF_RECORDS(QLM_USER_PREF_INIT)
#undef QLM_USER_PREF_INIT
    if (fServices.container)
        fServices.container->AddListener(this, true);
    fColorsSet = std::make_unique<QLMUserColorsSet>(
        this, reinterpret_cast<UserColorItem*>(fPrefs.Bytes() + QLMProUserPrefs::colors.offset));
    fTitresSet = std::make_unique<QLMUserTitresSet>(this);
    fTotaux = std::make_unique<QLMUserTotaux>(*this);
}

QLMUserTotaux* QLMUserPreferences::GetTotaux() const
{
    if (!fClosed && !fTotaux->IsOpened())
        fTotaux->Open();
    return fTotaux.get();
}

QLMUserPreferences::~QLMUserPreferences()
{
    // What the modules hand over as they go now has no file to go to.
    fFileGone = true;
    if (fServices.container)
        fServices.container->CloseDocumentNotes(*this);
    Close();
    if (gUserPreferences == this)
        gUserPreferences = nullptr;
}

// ---------------------------------------------------------------------------
// Opening and closing

void QLMUserPreferences::Open(bool, bool, bool repair, bool, bool)
{
    if (repair)
        RepairDevises();
    PurgeNamelessRecords();
    MergeOpenRudavarLists();
    GetTotaux();
    AutoBackup();
}

void QLMUserPreferences::Close()
{
    if (fClosed)
        return;
    fClosed = true;
    DeleteDependants();
    Broadcast(kUserClosing, this);
}

void QLMUserPreferences::NotifyReopened()
{
    AfterOpen();
    Broadcast(kUserReopened, this);
}

void QLMUserPreferences::RepairDevises()
{
    CPResourceSet* set = GetDevisesSet();
    if (!set)
        return;
    Str255 euro, name;
    CPGetIndString(278, 1, euro);
    if (set->HasNamedResource(CPPString("XEU").GetPtr())) {
        const ResID id = set->GetIdOfName(CPPString("XEU").GetPtr());
        CPCopyPString(euro, name);
        set->SetResourceName(id, name);
    }
    Devise devise;
    if (set->HasResource(1)) {
        set->ReadResource(1, &devise, sizeof(devise));
        if (devise.Get(Devise::taux) != 1.0 || devise.Get(Devise::base) != 1.0) {
            devise.Set(Devise::taux, 1.0);
            devise.Set(Devise::base, 1.0);
            set->WriteResource(1, &devise, sizeof(devise));
        }
    } else {
        while (set->HasNamedResource(euro))
            set->DeleteResource(set->GetIdOfName(euro));
        InitDevise(devise);
        Str255 text;
        devise.SetText(Devise::monnaie, CPPStringView(CPGetIndString(279, 1, text)));
        devise.SetText(Devise::symbol, CPPStringView(CPGetIndString(280, 1, text)));
        devise.Set(Devise::taux, 1.0);
        devise.Set(Devise::base, 1.0);
        CPCopyPString(euro, name);
        set->AddResource(1, name, &devise, sizeof(devise));
    }
    // The euro is added beside a legacy euro-zone main currency only, at its
    // fixed rate: any other main currency has no rate to the euro to invent.
    const DeviseCode main = GetMainDeviseCode();
    double fixed = 0.0;
    if (!(main == DeviseTextToCode(euro)) && !set->HasNamedResource(euro)) {
        const OSType code = (OSType(main.code[0]) << 24) | (OSType(main.code[1]) << 16) | (OSType(main.code[2]) << 8) |
                            OSType(main.code[3]);
        if (CPGetEuroFixedRate(code, fixed)) {
            InitDevise(devise);
            Str255 text;
            devise.SetText(Devise::monnaie, CPPStringView(CPGetIndString(279, 1, text)));
            devise.SetText(Devise::symbol, CPPStringView(CPGetIndString(280, 1, text)));
            devise.Set(Devise::taux, fixed);
            devise.Set(Devise::base, 1.0);
            CPCopyPString(euro, name);
            set->AddResource(set->NewUniqueId(), name, &devise, sizeof(devise));
        }
    }
}

void QLMUserPreferences::PurgeNamelessRecords()
{
    for (CPResourceSet* set : {GetCategoriesSet(), GetAffectationsSet(), GetModesSet(), GetTauxTVASet(),
                               GetTiersSet(), GetAffairesSet()}) {
        if (!set)
            continue;
        std::vector<ResID> nameless;
        Str255 name;
        for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
            // A position the index holds no record for answers id 0: there is
            // nothing to purge there.
            const ResID id = set->GetIdAtIndex(i);
            if (id != 0 && set->HasResource(id) && set->GetResourceName(id, name)[0] == 0)
                nameless.push_back(id);
        }
        for (ResID id : nameless)
            set->DeleteResource(id);
    }
}

// ---------------------------------------------------------------------------
// Password

bool QLMUserPreferences::CheckPassword()
{
    Str255 stored;
    if (!GetPassword(stored) || stored[0] == 0)
        return true;
    // Compared exactly: the stored text is precomposed Mac Roman, and so is
    // what the password field gives back.
    Str255 entered = {0};
    if (gUserPreferences)
        gUserPreferences->GetEnteredPassword(entered);
    if (CPEqualPStrings(stored, entered, true))
        return true;
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    Str255 prompt, fileName, answer = {0};
    GetFileName(fileName);
    CPGetIndString(kPasswordList, 1, prompt);
    CPReplaceParam(prompt, '1', fileName);
    if (!dialogs || !dialogs->AskPassword(prompt, answer))
        return false;
    if (!CPEqualPStrings(stored, answer, true)) {
        CPGetIndString(kPasswordList, 2, prompt);
        answer[0] = 0;
        if (!dialogs->AskPassword(prompt, answer))
            return false;
        if (!CPEqualPStrings(stored, answer, true)) {
            CPShowAlertFromList(kPasswordList, 3);
            return false;
        }
    }
    if (gUserPreferences)
        gUserPreferences->SetEnteredPassword(answer);
    else
        SetEnteredPassword(answer);
    return true;
}

bool QLMUserPreferences::GetLastPassword(StringPtr out) const
{
    CPCopyPString(fLastComptePassword.GetPtr(), out);
    return out[0] != 0;
}

// ---------------------------------------------------------------------------
// Display settings

void QLMUserPreferences::SetDecimals(int16_t decimals)
{
    fPrefs.Set(QLMProUserPrefs::decimales, decimals);
    HeaderChanged();
    Broadcast(kUserDecimalsChanged, &fPrefs);
}

void QLMUserPreferences::SetUsesThousandsSeparator(bool flag)
{
    fPrefs.Set(QLMProUserPrefs::milliers, flag ? 1 : 0);
    HeaderChanged();
    Broadcast(kUserThousandsChanged, &fPrefs);
}

void QLMUserPreferences::SetShowsColumnSeparators(bool flag)
{
    uint8_t value = flag ? 1 : 0;
    fPrefs.Set(QLMProUserPrefs::columnsSep, value);
    HeaderChanged();
    Broadcast(kUserColumnSepChanged, &value);
}

void QLMUserPreferences::SetShowsLineSeparators(bool flag)
{
    uint8_t value = flag ? 1 : 0;
    fPrefs.Set(QLMProUserPrefs::linesSep, value);
    HeaderChanged();
    Broadcast(kUserLineSepChanged, &value);
}

void QLMUserPreferences::SetTitreQuantityDecimals(int16_t decimals)
{
    fPrefs.Set(QLMProUserPrefs::titresQtyDecimals, decimals);
    HeaderChanged();
    Broadcast(kUserDecimalsChanged, &fPrefs);
}

void QLMUserPreferences::SetAnalysisDecimals(int16_t decimals)
{
    fPrefs.Set(QLMProUserPrefs::resultDecimals, decimals);
    HeaderChanged();
    Broadcast(kUserDecimalsChanged, &fPrefs);
}

void QLMUserPreferences::SetShowsListingEffect(bool flag)
{
    uint8_t value = flag ? 1 : 0;
    fPrefs.Set(QLMProUserPrefs::linesListing, value);
    HeaderChanged();
    Broadcast(kUserListingChanged, &value);
}

// ---------------------------------------------------------------------------
// Preference records

namespace {

template <class T>
bool ShopShownChanges(const T&, const T&)
{
    return false;
}

// What the main window shows of the shop: its outline lines and the invoices' import button.
bool ShopShownChanges(const QLMUserSiteMarchandPrefs& was, const QLMUserSiteMarchandPrefs& now)
{
    using S = QLMUserSiteMarchandPrefs;
    return was.Get(S::nelvo) != now.Get(S::nelvo) || was.Get(S::nelvoFactures) != now.Get(S::nelvoFactures);
}

} // namespace

#define QLM_USER_PREF_SETTER(id, name, Type, Stem, defaults) \
    void QLMUserPreferences::Set##Stem(const Type& record) \
    { \
        const bool shopShown = ShopShownChanges(f##Stem, record); \
        f##Stem = record; \
        if (shopShown) \
            Broadcast(kUserShopChanged, &f##Stem); \
        if constexpr (id == 1059) \
            Broadcast(kUserAchatsChanged, &f##Stem); \
        else if constexpr (id == 1027) \
            Broadcast(kUserFacturesChanged, &f##Stem); \
        else if constexpr (id == 1031) \
            Broadcast(kUserImmosChanged, &f##Stem); \
        else if constexpr (id == 1092) \
            SynchroPrefsStored(); \
        fChangedPrefs.Changed(id); \
    }
QLM_USER_PREF_RECORDS(QLM_USER_PREF_SETTER)
#undef QLM_USER_PREF_SETTER

void QLMUserPreferences::LoadPrefsRecords()
{
    if (CPResourceSet* set = GetPreferencesSet()) {
#define QLM_USER_PREF_LOAD(id, name, Type, Stem, defaults) set->TryReadResource(id, &f##Stem, sizeof(Type));
        QLM_USER_PREF_RECORDS(QLM_USER_PREF_LOAD)
#undef QLM_USER_PREF_LOAD
    }
#define QLM_USER_PREF_NOTE(id, name, Type, Stem, defaults) fChangedPrefs.NoteAsOpened(id, &f##Stem, sizeof(Type));
    QLM_USER_PREF_RECORDS(QLM_USER_PREF_NOTE)
#undef QLM_USER_PREF_NOTE
    if (CPResourceSet* set = GetDialogPosSet())
        for (size_t i = 0; i < 4; ++i)
            set->TryReadResource(kDialogPositions[i].id, &gDialogPositions[i], sizeof(CPPoint));
}

void QLMUserPreferences::SavePrefsRecord(CPResourceSet& set, ResID id, bool always)
{
    Str255 text;
    auto save = [&](const char* name, const void* record, size_t size) {
        if (always || set.HasResource(id) || !fChangedPrefs.IsAsOpened(id, record, size))
            set.SetResource(id, ResourceName(name, text), record, int32_t(size));
    };
    switch (id) {
#define QLM_USER_PREF_SAVE(rid, name, Type, Stem, defaults) \
    case rid: save(name, &f##Stem, sizeof(Type)); break;
        QLM_USER_PREF_RECORDS(QLM_USER_PREF_SAVE)
#undef QLM_USER_PREF_SAVE
    default: break;
    }
}

void QLMUserPreferences::SavePrefsRecords()
{
    if (CPResourceSet* set = GetPreferencesSet()) {
#define QLM_USER_PREF_SAVE(id, name, Type, Stem, defaults) SavePrefsRecord(*set, id, true);
        QLM_USER_PREF_RECORDS(QLM_USER_PREF_SAVE)
#undef QLM_USER_PREF_SAVE
    }
    Str255 text;
    if (CPResourceSet* set = GetDialogPosSet())
        for (size_t i = 0; i < 4; ++i)
            set->SetResource(kDialogPositions[i].id, ResourceName(kDialogPositions[i].name, text),
                             &gDialogPositions[i], sizeof(CPPoint));
}

bool QLMUserPreferences::WritePrefsRecords(const std::set<ResID>& ids)
{
    CPResourceSet* set = fFileGone ? nullptr : GetPreferencesSet();
    if (!set || !ArePrefsWritable())
        return false;
    // The records of one command reach the file in one update.
    CPResourceBatch batch(GetStorage());
    for (ResID id : ids)
        SavePrefsRecord(*set, id);
    batch.Commit();
    return true;
}

bool QLMUserPreferences::ReadExportComptableInfos(QLMExportComptableInfos& out)
{
    CPResourceSet* set = GetPreferencesSet();
    return set && set->TryReadResource(902, &out, sizeof(out));
}

void QLMUserPreferences::WriteExportComptableInfos(const QLMExportComptableInfos& infos)
{
    Str255 name;
    if (CPResourceSet* set = GetPreferencesSet())
        set->SetResource(902, CPGetIndString(430, 32, name), &infos, sizeof(infos));
}

bool QLMUserPreferences::ReadImportComptableInfos(QLMImportComptableInfos& out)
{
    CPResourceSet* set = GetPreferencesSet();
    return set && set->TryReadResource(903, &out, sizeof(out));
}

void QLMUserPreferences::WriteImportComptableInfos(const QLMImportComptableInfos& infos)
{
    Str255 name;
    if (CPResourceSet* set = GetPreferencesSet())
        set->SetResource(903, CPGetIndString(430, 33, name), &infos, sizeof(infos));
}

CPPoint* QLMUserPreferences::GetEnumDialogPos() { return &gDialogPositions[0]; }
CPPoint* QLMUserPreferences::GetPrefsDialogPos() { return &gDialogPositions[1]; }
CPPoint* QLMUserPreferences::GetOperationDialogPos() { return &gDialogPositions[2]; }
CPPoint* QLMUserPreferences::GetSousOperationDialogPos() { return &gDialogPositions[3]; }

// ---------------------------------------------------------------------------
// Modules and messages

void QLMUserPreferences::AddModule(CPLifeDependant* module)
{
    if (!fModules.FindObject(module))
        fModules.AddObject(module);
}

void QLMUserPreferences::RemoveModule(CPLifeDependant* module) { fModules.RemoveObject(module); }

bool QLMUserPreferences::IndexOfModule(const CPLifeDependant* module, uint32_t& outIndex) const
{
    return fModules.FindObject(module, &outIndex);
}

QLMUserModelObject& QLMUserPreferences::GetModelObject()
{
    if (!fModelObject)
        fModelObject = std::make_unique<QLMUserModelObject>(*this);
    return *fModelObject;
}

void QLMUserPreferences::SetModuleSlot(int slot, CPLifeDependant* module)
{
    if (slot >= 0 && slot < kModuleSlotCount)
        fModuleSlots[slot] = module;
}

CPLifeDependant* QLMUserPreferences::GetModuleSlot(int slot) const
{
    return slot >= 0 && slot < kModuleSlotCount ? fModuleSlots[slot] : nullptr;
}

void QLMUserPreferences::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data)
{
    if (code == kQLMContainerMessage) {
        if (subCode == kContCompteOpened && data)
            OnCompteOpened(*static_cast<QLMCompte*>(data));
        else if (subCode == kContCompteClosing && data)
            OnCompteClosing(*static_cast<QLMCompte*>(data));
        return;
    }
    if (code != kQLMCompteMessage)
        return;
    auto* compte = dynamic_cast<QLMCompte*>(broadcaster);
    // An account outside the group changes nothing here.
    int16_t position = 0;
    if (!compte || !FindCompteIndex(*compte, position))
        return;
    switch (subCode) {
    case kCpteCategorieAdded:
    case kCpteAffectationAdded:
    case kCpteModeAdded:
    case kCpteTauxTVAAdded:
    case kCpteTiersAdded:
    case kCpteAffaireAdded:
        MergeCompteLists(*compte);
        break;
    case kCpteBanqueChanged:
    case kCpteAddressChanged:
    case kCpteTypeChanged:
    case kCpteTitresFlagChanged: UpdateCompteRecord(*compte, position); break;
    default: break;
    }
}

int16_t QLMUserPreferences::GetFunctionCount()
{
    CPResourceSet* set = GetDevisesSet();
    CPFunctionsProvider::fCount = set ? set->CountResources() : 0;
    return CPFunctionsProvider::GetFunctionCount();
}

// ---------------------------------------------------------------------------
// Purchase numbers

namespace {

struct AchatsFormat {
    CPField<int32_t> counter;
    CPText<32> format;
};
constexpr AchatsFormat kAchatsFormats[] = {
    {QLMUserAchatsPrefs::next1, QLMUserAchatsPrefs::format1},
    {QLMUserAchatsPrefs::next2, QLMUserAchatsPrefs::format2},
    {QLMUserAchatsPrefs::next3, QLMUserAchatsPrefs::format3},
};

} // namespace

bool QLMUserPreferences::FormatPurchaseNumber(ConstStringPtr prefix, CPDate value, StringPtr out)
{
    if (prefix[0] == 0)
        return false;
    QLMUserAchatsPrefs achats;
    GetAchatsPrefs(achats);
    for (const AchatsFormat& f : kAchatsFormats) {
        ConstStringPtr format = achats.Text(f.format);
        if (format[0] == 0 || !CPPStringBeginsWith(format, prefix, false))
            continue;
        Str255 filled;
        QLMNoFactureVarProvider::Fill(format, achats.Get(f.counter), value, filled);
        CPSetPString(out, CPPStringView(filled).substr(0, 12));
        return true;
    }
    return false;
}

bool QLMUserPreferences::ConsumePurchaseNumber(ConstStringPtr number, CPDate value)
{
    if (number[0] == 0)
        return false;
    QLMUserAchatsPrefs achats;
    GetAchatsPrefs(achats);
    Str255 first;
    CPSetPString(first, CPPStringView(number).substr(0, 1));
    for (const AchatsFormat& f : kAchatsFormats) {
        ConstStringPtr format = achats.Text(f.format);
        if (format[0] == 0 || !CPPStringBeginsWith(format, first, false))
            continue;
        Str255 filled;
        QLMNoFactureVarProvider::Fill(format, achats.Get(f.counter), value, filled);
        if (!CPEqualPStrings(filled, number, false))
            return false;
        achats.Set(f.counter, achats.Get(f.counter) + 1);
        SetAchatsPrefs(achats);
        return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Identity variables: string list 369 items 34 to 46, in this order.

bool QLMUserPreferences::GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value)
{
    const QLMUserAddress address = fAddress.Get(QLMUserAddressPrefs::address);
    const std::string_view fields[] = {
        address.TextView(QLMUserAddress::company),  address.TextView(QLMUserAddress::firstName),
        address.TextView(QLMUserAddress::lastName), address.TextView(QLMUserAddress::address1),
        address.TextView(QLMUserAddress::address2), address.TextView(QLMUserAddress::cp),
        address.TextView(QLMUserAddress::town),     address.TextView(QLMUserAddress::country),
        address.TextView(QLMUserAddress::phone),    address.TextView(QLMUserAddress::fax),
        address.TextView(QLMUserAddress::siren),    address.TextView(QLMUserAddress::etablissement),
        address.TextView(QLMUserAddress::codeAPE),
    };
    for (int16_t i = 0; i < 13; ++i)
        if (CPMatchesListItemName(name, 369, int16_t(34 + i))) {
            CPSetPString(value, fields[i]);
            return true;
        }
    return ForwardValue(name, askAllowed, value);
}

std::unique_ptr<QLMUserSets> QLMUserPreferences::CreateSets(CPResourceStorage* storage)
{
    return std::make_unique<QLMUserSets>(*this, storage);
}

bool QLMUserPreferences::GetColor(int16_t colorId, CPRGBColor& outColor, StringPtr outName) const
{
    if (!fColorsSet || !fColorsSet->HasResource(colorId))
        return false;
    fColorsSet->ReadColor(colorId, outColor);
    if (outName)
        fColorsSet->GetResourceName(colorId, outName);
    return true;
}
