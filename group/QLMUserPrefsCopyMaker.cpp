/*
 * Copies one open group into another by running four steps in a fixed order: settings, preference
 * records, sets, sales documents. Copy stores the destination and the chosen currency first,
 * because the steps read them from the object. The sets must be in the destination before a change
 * of currency, which rebases the copied currency table and only then converts amounts through it.
 * Sales documents take two passes, one listing dates and positions and one reading and storing in
 * sorted order. The steps are virtual, so a derived class can replace one and keep the sequence.
 */
#include "group/QLMUserPrefsCopyMaker.h"

#include "account/QLMCompteCopyMaker.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserPostesSet.h"
#include "records/UserTiersRecords.h"
#include "storage/CPForEachResource.h"
#include "storage/CPResourceSet.h"
#include "storage/CPSetDialogs.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr int16_t kTextsList = 425, kTempName = 39;
constexpr ResID kPlanComptablePref = 1024;

using U = QLMUserPreferences;
template <class T>
struct PrefAccessors {
    void (U::*get)(T&) const;
    void (U::*set)(const T&);
};
template <class T>
void CopyPref(U& from, U& to, PrefAccessors<T> a)
{
    T record;
    (from.*a.get)(record);
    (to.*a.set)(record);
}

// The preference records a copy carries, in their order ("Bilan global"
// serves the four balance views: one record).
void CopyListedPrefs(U& s, U& d)
{
    CopyPref(s, d, PrefAccessors<QLMEuroConverterPrefs>{&U::GetEuroConverterPrefs, &U::SetEuroConverterPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserSendSoldesPrefs>{&U::GetSendSoldesPrefs, &U::SetSendSoldesPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserBackupPrefs>{&U::GetBackupPrefs, &U::SetBackupPrefs});
    CopyPref(s, d, PrefAccessors<QLMGraphViewPrefs>{&U::GetGraphViewPrefs, &U::SetGraphViewPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserRudavarPrefs>{&U::GetRudavarPrefs, &U::SetRudavarPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserSoldesPrefs>{&U::GetSoldesPrefs, &U::SetSoldesPrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteBilanPrefs>{&U::GetBilanPrefs, &U::SetBilanPrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteBilanCroisePrefs>{&U::GetBilanCroisePrefs, &U::SetBilanCroisePrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteAffectationsPrefs>{&U::GetAffectationsPrefs, &U::SetAffectationsPrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteFiltresPrefs>{&U::GetFiltresPrefs, &U::SetFiltresPrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteTresorPrefs>{&U::GetTresorPrefs, &U::SetTresorPrefs});
    CopyPref(s, d, PrefAccessors<QLMCompteTitresPrefs>{&U::GetTitresPrefs, &U::SetTitresPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserBudgetPrefs>{&U::GetBudgetPrefs, &U::SetBudgetPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserEcheancierPrefs>{&U::GetEcheancierPrefs, &U::SetEcheancierPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserTiersPrefs>{&U::GetTiersPrefs, &U::SetTiersPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserAffairesPrefs>{&U::GetAffairesPrefs, &U::SetAffairesPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserCalculTVAPrefs>{&U::GetCalculTVAPrefs, &U::SetCalculTVAPrefs});
    // The chart-of-accounts setting is a one-byte record of its own.
    if (CPResourceSet* from = s.GetPreferencesSet())
        if (CPResourceSet* to = d.GetPreferencesSet())
            from->CopyResourceTo(kPlanComptablePref, *to);
    CopyPref(s, d, PrefAccessors<QLMUserTdBPrefs>{&U::GetTdBPrefs, &U::SetTdBPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserAchatsPrefs>{&U::GetAchatsPrefs, &U::SetAchatsPrefs});
    CopyPref(s, d, PrefAccessors<QLMUserFacturesPrefs>{&U::GetFacturesPrefs, &U::SetFacturesPrefs});
    CopyPref(s, d,
             PrefAccessors<QLMUserVentesParArticlesPrefs>{&U::GetVentesParArticlesPrefs, &U::SetVentesParArticlesPrefs});
    CopyPref(s, d,
             PrefAccessors<QLMUserVentesParClientsPrefs>{&U::GetVentesParClientsPrefs, &U::SetVentesParClientsPrefs});
}

// The records of the group's lists (display settings, column layouts) a copy carries.
constexpr ResID kListPrefIds[] = {1046,  1047,  1048,  1049,  1050,  1051,  1052,  1053,  1054,  1055,  1056,
                                  1057,  1058,  1087,  10000, 10006, 10007, 10008, 10009, 10010, 10011, 10012,
                                  10013, 10014, 10015, 10016, 10017, 10018, 10019, 10020, 10021, 10022, 10040,
                                  10023, 10024, 10025, 10026, 10027, 10028, 10029, 10037, 10038};

// The records the group holds in memory and writes at closing.
#define QLM_USER_PREF_ID(id, name, Type, Stem, defaults) id,
// The macro turns each entry of the record list into its id and a comma, so this table follows
// that list by itself. CopyPreferences uses it to tell which stored records to leave out of the
// raw copy.
constexpr ResID kMemoryPrefIds[] = {QLM_USER_PREF_RECORDS(QLM_USER_PREF_ID)};
#undef QLM_USER_PREF_ID

// The sets copied whole, in their order; a backup adds those a copy leaves out.
constexpr ResType kCopiedSets[] = {
    CPFourCC("CPTE"), CPFourCC("CEVT"), CPFourCC("DEVI"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"),
    CPFourCC("PBDG"), CPFourCC("PBDX"), CPFourCC("FLTR"), CPFourCC("FLTS"), CPFourCC("SEL "), CPFourCC("UCOL"),
    CPFourCC("LCOL"), CPFourCC("TVA "), CPFourCC("DTVA"), CPFourCC("CLFO"), CPFourCC("AFFA"), CPFourCC("ARTI"),
    CPFourCC("FCAT"), CPFourCC("EXTL"), CPFourCC("EXID"), CPFourCC("FSEL"), CPFourCC("FCOL"), CPFourCC("CALC"),
    CPFourCC("WPOS"), CPFourCC("DPOS"), CPFourCC("FMTX"),
};
constexpr ResType kBackupOnlySets[] = {
    CPFourCC("TIER"), CPFourCC("MODD"), CPFourCC("NotT"), CPFourCC("NotS"), CPFourCC("NotI"), CPFourCC("IMMO"),
};
// The sets whose orders travel through 'HIER'.
constexpr ResType kOrderedSets[] = {
    CPFourCC("CPTE"), CPFourCC("DEVI"), CPFourCC("CATE"), CPFourCC("AFFE"), CPFourCC("MODE"),
    CPFourCC("PBDG"), CPFourCC("FLTR"), CPFourCC("FLTS"), CPFourCC("SEL "), CPFourCC("UCOL"),
    CPFourCC("LCOL"), CPFourCC("TVA "), CPFourCC("DTVA"), CPFourCC("CLFO"), CPFourCC("AFFA"),
    CPFourCC("ARTI"), CPFourCC("FCAT"), CPFourCC("FSEL"), CPFourCC("FCOL"),
};

// Orders by day, then by position in the source, so documents of the same day keep the order of
// their positions: 400 comes before 900. Positions are compared, not subtracted, because a
// difference of two unsigned 32-bit values may not fit the signed result.
int32_t CompareItems(const UserCopyDataItem& a, const UserCopyDataItem& b, uint32_t, void*)
{
    if (const int32_t byDay = CPCompareDays(a.date, b.date))
        return byDay;
    if (a.position != b.position)
        return a.position < b.position ? -1 : 1;
    return 0;
}

} // namespace

// The source is held by reference and must outlive the maker. The destination stays null until
// Copy, so the steps that use it can't run earlier.
QLMUserPrefsCopyMaker::QLMUserPrefsCopyMaker(QLMUserPreferences& source, CPSetProgressDialog* progress,
                                             QLMUserCopyKind kind)
    : fSource(source), fProgress(progress), fKind(kind)
{
}

QLMUserPrefsCopyMaker::~QLMUserPrefsCopyMaker() = default;

void QLMUserPrefsCopyMaker::SetProgress(int16_t percent)
{
    if (fProgress)
        fProgress->SetValue(percent);
}

bool QLMUserPrefsCopyMaker::Converts() const
{
    return !fCurrency.IsNone() && !(fCurrency == fSource.GetMainDeviseCode());
}

// The conversion is asked of the destination, from the source's main currency, so it relies on the
// destination's currency table already being rebased by ChangeMainDevise. Without a conversion, or
// before Copy, the amount comes back unchanged.
double QLMUserPrefsCopyMaker::ConvertAmount(double amount) const
{
    if (!Converts() || !fDestination)
        return amount;
    return fDestination->ConvertToMainDevise(fSource.GetMainDeviseCode(), amount);
}

void QLMUserPrefsCopyMaker::Copy(QLMUserPreferences& destination, DeviseCode currency)
{
    fDestination = &destination;
    fCurrency = currency;
    // Each progress value is set only after its step has returned, so a failure in CopySets leaves
    // the progress at 30.
    QLMRunCopySteps([this] {
        CopySettings();
        SetProgress(10);
        CopyPreferences();
        SetProgress(30);
        CopySets();
        SetProgress(70);
        CopyFactures();
        SetProgress(100);
    });
}

void QLMUserPrefsCopyMaker::CopyDisplaySettings()
{
    QLMUserPreferences& s = fSource;
    QLMUserPreferences& d = *fDestination;
    d.SetDecimals(s.GetDecimals());
    d.SetUsesThousandsSeparator(s.UsesThousandsSeparator());
    d.SetShowsColumnSeparators(s.ShowsColumnSeparators());
    d.SetShowsLineSeparators(s.ShowsLineSeparators());
    d.SetShowsListingEffect(s.ShowsListingEffect());
    d.SetTitreQuantityDecimals(s.GetTitreQuantityDecimals());
    d.SetAnalysisDecimals(s.GetAnalysisDecimals());
}

void QLMUserPrefsCopyMaker::CopySettings()
{
    QLMUserPreferences& s = fSource;
    QLMUserPreferences& d = *fDestination;
    CopyDisplaySettings();
    QLMUserAddressPrefs address;
    s.GetAddress(address);
    d.SetAddress(address);
    Str255 password = {0};
    // When the source gives no password the length byte is set to zero, and the empty text is
    // still passed to the destination instead of leaving the call out.
    if (!s.GetPassword(password))
        password[0] = 0;
    d.SetPassword(password);
}

// Both kinds copy the listed records through accessors. A plain copy then adds the fixed list
// kListPrefIds and stops; a backup goes on to the in-memory records and the rest of the stored
// ones.
void QLMUserPrefsCopyMaker::CopyPreferences()
{
    QLMUserPreferences& s = fSource;
    QLMUserPreferences& d = *fDestination;
    CopyDisplaySettings();
    CopyListedPrefs(s, d);
    CPResourceSet* from = s.GetPreferencesSet();
    CPResourceSet* to = d.GetPreferencesSet();
    if (!IsBackup()) {
        if (from && to)
            for (ResID id : kListPrefIds)
                from->CopyResourceTo(id, *to);
        return;
    }
    // A backup restores the whole group: every record the group keeps in
    // memory, and every other stored record as it is.
#define QLM_USER_PREF_COPY(id, name, Type, Stem, defaults) \
    CopyPref(s, d, PrefAccessors<Type>{&U::Get##Stem, &U::Set##Stem});
    QLM_USER_PREF_RECORDS(QLM_USER_PREF_COPY)
#undef QLM_USER_PREF_COPY
    if (!from || !to)
        return;
    // Raw copy of the remaining records. Those held in memory are left out, because their stored
    // bytes can be older than the values the accessors have just copied.
    for (int16_t i = 1, n = from->CountResources(); i <= n; ++i) {
        const ResID id = from->GetIdAtIndex(i);
        if (std::find(std::begin(kMemoryPrefIds), std::end(kMemoryPrefIds), id) == std::end(kMemoryPrefIds))
            from->CopyResourceTo(id, *to);
    }
}

// Entry by entry: the colours' ids start at 0, which a set image leaves out.
void QLMUserPrefsCopyMaker::CopyColors()
{
    QLMUserColorsSet* from = fSource.GetColorsSet();
    QLMUserColorsSet* to = fDestination->GetColorsSet();
    if (!from || !to)
        return;
    // Runs over ids 0 to kCount - 1. A colour that can't be read from the source is skipped, and
    // the destination keeps its own entry for that id.
    for (ResID id = 0; id < QLMUserColorsSet::kCount; ++id) {
        QLMColorRecord color;
        if (!from->TryReadRecord(id, color))
            continue;
        to->WriteRecord(id, color);
        Str255 name;
        to->SetResourceName(id, from->GetResourceName(id, name));
    }
}

// Copies contents first, then orders, then converts. Orders are loaded only once the entries are
// in place, and the conversion edits the destination's copies, so the source's amounts stay as
// they are.
void QLMUserPrefsCopyMaker::CopySets()
{
    QLMUserPreferences& s = fSource;
    QLMUserPreferences& d = *fDestination;
    CopyColors();
    auto copyWhole = [&](ResType type) {
        CPResourceSet* from = s.FindGroupSet(type);
        CPResourceSet* to = d.FindGroupSet(type);
        if (from && to)
            from->CopyAllTo(*to, false);
    };
    for (ResType type : kCopiedSets)
        copyWhole(type);
    if (IsBackup())
        for (ResType type : kBackupOnlySets)
            copyWhole(type);
    {
        // The source's orders reach its file in one update.
        CPResourceBatch batch(s.GetStorage());
        // Each source set saves its current order before 'HIER' is copied below; without this the
        // copy would receive the orders last saved. It means that copying also writes to the
        // source's storage.
        for (ResType type : kOrderedSets)
            if (CPResourceSet* set = s.FindGroupSet(type))
                set->SaveIndexOrder();
        batch.Commit();
    }
    copyWhole(CPFourCC("HIER"));
    for (ResType type : kOrderedSets)
        if (CPResourceSet* set = d.FindGroupSet(type))
            set->LoadIndexOrder();
    if (!Converts())
        return;
    ChangeMainDevise();
    ConvertReferenceAmounts();
}

// Every rate becomes relative to the chosen currency, which then takes id 1.
void QLMUserPrefsCopyMaker::ChangeMainDevise()
{
    // The currency is looked up in the destination, whose set CopySets has filled. A code missing
    // there throws and ends the copy before a rate is changed.
    QLMUserPreferences& d = *fDestination;
    CPResourceSet* set = d.GetDevisesSet();
    const ResID w = d.GetDeviseIdByCode(fCurrency);
    if (!set || w == 0)
        CPThrowCode(kCPErrNotFound);
    Devise chosen;
    set->ReadResource(w, &chosen, int32_t(sizeof chosen));
    // Read once before the loop, which also rewrites the chosen currency's own record.
    const double tw = chosen.Get(Devise::taux), bw = chosen.Get(Devise::base);
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        Devise devise;
        if (!set->TryReadResource(id, &devise, int32_t(sizeof devise)))
            continue;
        const double t = devise.Get(Devise::taux), b = devise.Get(Devise::base);
        double rate = 1.0, base = 1.0;
        // The new rate over base equals (t / b) / (tw / bw), with the base kept at 1 or more for
        // positive bases. With t 6, b 100, tw 2, bw 1 the result is rate 3, base 100. With t 3, b
        // 1, tw 6, bw 100 the rate is 0.5 times 100, so 50, with base 1. The chosen currency is
        // left at exactly 1 and 1.
        if (id != w) {
            rate = t / tw;
            if (b > bw)
                base = b / bw;
            else if (b < bw)
                rate *= bw / b;
        }
        devise.Set(Devise::taux, rate);
        devise.Set(Devise::base, base);
        set->WriteResource(id, &devise, int32_t(sizeof devise));
    }
    if (w == 1)
        return;
    Devise first, second;
    Str255 firstName, secondName, temp;
    set->ReadResource(1, &first, int32_t(sizeof first));
    set->ReadResource(w, &second, int32_t(sizeof second));
    set->GetResourceName(1, firstName);
    set->GetResourceName(w, secondName);
    // The names are exchanged through a temporary one, so that the two entries don't share a name
    // on the way. With A at 1 and B at 3: 3 becomes temporary, 1 becomes B, 3 becomes A.
    set->SetResourceName(w, CPGetIndString(kTextsList, kTempName, temp));
    set->WriteResource(1, &second, int32_t(sizeof second));
    set->SetResourceName(1, secondName);
    set->WriteResource(w, &first, int32_t(sizeof first));
    set->SetResourceName(w, firstName);
}

void QLMUserPrefsCopyMaker::ConvertReferenceAmounts()
{
    QLMUserPreferences& d = *fDestination;
    QLMConvertObjectifs(d.GetCategoriesSet(), d.GetAffectationsSet(), d.GetTiersSet(), d.GetAffairesSet(),
                        [this](double amount) { return ConvertAmount(amount); });
    if (auto* postes = dynamic_cast<QLMUserPostesSet*>(d.GetPostesSet())) {
        for (int16_t i = 1, n = postes->CountResources(); i <= n; ++i) {
            const ResID id = postes->GetIdAtIndex(i);
            Poste header;
            std::vector<BudgetItem> items;
            if (!postes->TryReadRecordWithItems(id, header, items))
                continue;
            // Only the items' amounts change; the header is written back as read.
            for (BudgetItem& item : items)
                item.Set(BudgetItem::montant, ConvertAmount(item.Get(BudgetItem::montant)));
            postes->WriteRecordWithItems(id, header, items);
        }
    }
    CPForEachResource<DeclarationTVA>(d.FindGroupSet(CPFourCC("DTVA")), [this](DeclarationTVA& r) {
        using D = DeclarationTVA;
        // Fields not listed here keep their value, so an amount added to the declaration has to be
        // added here to follow the currency.
        for (auto field : {D::ventes, D::livraisonCEE, D::exportHorsCEE, D::autreOpNonImposable, D::baseN, D::tvaN,
                           D::baseR, D::tvaR, D::acquisitionCEE, D::tvaAcquisitionCEE, D::achatPrestationCEE,
                           D::tvaAchatPrestationCEE, D::tvaDedImmo, D::tvaDed, D::tvaCredit, D::tvaDue,
                           D::tvaAReverser, D::tvaDemandeRemboursement, D::tvaReversee, D::tvaRemboursee})
            r.Set(field, ConvertAmount(r.Get(field)));
        return true;
    });
    CPForEachResource<Article>(d.GetArticlesSet(), [this](Article& r) {
        r.Set(Article::pu, ConvertAmount(r.Get(Article::pu)));
        return true;
    });
}

// Two passes, because the list has to be complete before it can be sorted by date. It holds only
// dates and positions, so the documents needn't all be in memory at once.
void QLMUserPrefsCopyMaker::CopyFactures()
{
    CollectFactures();
    WriteFactures();
}

void QLMUserPrefsCopyMaker::CollectFactures()
{
    FactureHeader header;
    uint32_t position = 0;
    // position is handed back to GetNextSourceHeader at each turn, to be updated in place. A
    // document that can't be read is left out of the list.
    for (bool more = GetFirstSourceHeader(header, position); more; more = GetNextSourceHeader(header, position)) {
        QLMUserFacture facture;
        if (ReadSourceFacture(position, facture))
            AddCopyItem(facture.GetDocumentDate(), position);
    }
}

bool QLMUserPrefsCopyMaker::GetFirstSourceHeader(FactureHeader& out, uint32_t& position)
{
    return fSource.GetFirstFactureHeader(out, position);
}

bool QLMUserPrefsCopyMaker::GetNextSourceHeader(FactureHeader& header, uint32_t& position)
{
    return fSource.GetNextFactureHeader(header, position);
}

void QLMUserPrefsCopyMaker::AddCopyItem(CPDate date, uint32_t position)
{
    fItems.AddItem(UserCopyDataItem{date, position});
}

void QLMUserPrefsCopyMaker::WriteFactures()
{
    fItems.Sort(nullptr, &CompareItems);
    // Items are numbered from 1, hence the closed upper bound. Each document is read a second time
    // here, and one that fails now is skipped while the rest go on.
    for (uint32_t i = 1; i <= fItems.GetCount(); ++i) {
        UserCopyDataItem item;
        fItems.GetItem(i, item);
        QLMUserFacture facture;
        if (!ReadSourceFacture(item.position, facture))
            continue;
        uint32_t stored = 0;
        StoreFacture(facture, stored);
    }
}

bool QLMUserPrefsCopyMaker::ReadSourceFacture(uint32_t position, QLMUserFacture& out)
{
    return fSource.ReadFacture(position, out);
}

// Passes the document on as read, without calling ConvertAmount.
void QLMUserPrefsCopyMaker::StoreFacture(QLMUserFacture& facture, uint32_t& outPosition)
{
    fDestination->StoreNewFacture(facture, outPosition, true);
}
