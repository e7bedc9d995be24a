// Settings taken over from another account: records keep their ids, so that
// the references between copied records stay valid; a record the account
// already has under an id stays as it is.
#include "account/QLMCompte.h"
#include "account/QLMCompteCopyOptions.h"

#include "records/CategorieRecords.h"
#include "records/OperationAutoRecords.h"
#include "storage/CPResourceSet.h"

#include <cstring>
#include <initializer_list>
#include <vector>

namespace {

// Adds each record of from that to lacks, after clearing the 16-bit
// references at the offsets given.
void CopyRecords(CPResourceSet* from, CPResourceSet* to, std::initializer_list<int32_t> cleared = {})
{
    // Either account may lack the set; nothing is then copied and no error is raised.
    if (!from || !to)
        return;
    // Indices run from 1 to the count inclusive. The count is read once, as the loop adds to the
    // other set and leaves this one alone.
    for (int16_t i = 1, n = from->CountResources(); i <= n; ++i) {
        const ResID id = from->GetIdAtIndex(i);
        if (to->HasResource(id))
            continue;
        // An empty record skips the read but is still added under its id and name.
        std::vector<unsigned char> record(from->GetResourceSize(id));
        if (!record.empty())
            from->ReadResource(id, record.data(), int32_t(record.size()));
        // Works on the bytes read, so the source keeps its references. A negative offset clears
        // nothing, and a field must lie wholly inside the record: at offset 10 it needs at least
        // 12 bytes.
        for (int32_t offset : cleared)
            if (offset >= 0 && size_t(offset) + 2 <= record.size())
                std::memset(record.data() + offset, 0, 2);
        Str255 name;
        from->GetResourceName(id, name);
        to->AddResource(id, name, record.data(), int32_t(record.size()));
    }
}

void CopyWhole(CPResourceSet* from, CPResourceSet* to)
{
    if (from && to)
        from->CopyAllTo(*to, false);
}

// Turns an option into an offset for CopyRecords. When the list referred to is copied too, -1
// leaves the reference alone; otherwise the field's own offset gets its two bytes zeroed, since
// the id could lead to nothing here, or to an unrelated record.
int32_t Unless(bool kept, int32_t offset) { return kept ? -1 : offset; }

} // namespace

void QLMCompte::CopySettingsFromFile(const QLMCompteCopyOptions& options)
{
    if (!fContainer)
        return;
    // An account already open is read through its live object, which is not released here; one
    // opened just for the copy belongs to this function and goes on return. If the opening fails,
    // the settings stay as they were.
    if (QLMCompte* open = fContainer->FindOpenCompte(options.source)) {
        CopySettingsFrom(*open, options);
        return;
    }
    std::unique_ptr<QLMCompte> opened = fContainer->OpenCompteForCopy(options.source);
    if (opened)
        CopySettingsFrom(*opened, options);
}

void QLMCompte::CopySettingsFrom(QLMCompte& source, const QLMCompteCopyOptions& o)
{
    // Set whatever the options say, unlike the rest of the function.
    SetTitres(source.IsCompteTitres(), true);
    if (o.banque) {
        QLMCompteBanqueInfos banque;
        source.GetBanque(banque);
        SetBanque(banque);
        QLMUserAddress address;
        source.GetAddress(address);
        SetAddress(address);
        QLMComptePointagePrefs pointage;
        InitQLMComptePointagePrefs(pointage);
        source.GetPointagePrefs(pointage);
        SetPointagePrefs(pointage);
        QLMCompteInternetPrefs internet;
        source.GetInternetPrefs(internet);
        SetInternetPrefs(internet);
    }
    if (o.categories)
        CopyRecords(source.GetCategoriesSet(), GetCategoriesSet());
    if (o.affectations)
        CopyRecords(source.GetAffectationsSet(), GetAffectationsSet());
    if (o.chequiers)
        CopyRecords(source.GetChequiersSet(), GetChequiersSet());
    // With modes chosen and chequiers not, chequierID becomes 0 in the records added; with both
    // chosen it keeps its id.
    if (o.modes)
        CopyRecords(source.GetModesSet(), GetModesSet(), {Unless(o.chequiers, Mode::chequierID.offset)});
    if (o.sousOpPredefinies)
        CopyRecords(source.GetSsOpPredsSet(), GetSsOpPredsSet(),
                    {Unless(o.categories, SousOpPredefinie::categorie.offset),
                     Unless(o.affectations, SousOpPredefinie::affectation.offset)});
    if (o.opAutos) {
        CopyRecords(source.GetOpAutosSet(), GetOpAutosSet(),
                    {Unless(o.categories, OperationAuto::categorie.offset),
                     Unless(o.affectations, OperationAuto::affectation.offset),
                     Unless(o.modes, OperationAuto::mode.offset)});
        // Taken only when both the automatic operations and the predefined sub-operations are
        // chosen.
        if (o.sousOpPredefinies)
            CopyWhole(source.GetAutosSsOpsSet(), GetAutosSsOpsSet());
    }
    if (o.opPredefinies) {
        CopyRecords(source.GetOpPredsSet(), GetOpPredsSet(),
                    {Unless(o.categories, OpPredefinie::categorie.offset),
                     Unless(o.affectations, OpPredefinie::affectation.offset),
                     Unless(o.modes, OpPredefinie::mode.offset)});
        if (o.sousOpPredefinies)
            CopyWhole(source.GetPredSsOpsSet(), GetPredSsOpsSet());
    }
    if (o.libelles)
        CopyRecords(source.GetLibellesSet(), GetLibellesSet(),
                    {Unless(o.categories, LibelleTelematique::categorie.offset),
                     Unless(o.affectations, LibelleTelematique::affectation.offset),
                     Unless(o.modes, LibelleTelematique::mode.offset)});
    if (o.selections)
        CopyRecords(source.GetSelectionsSet(), GetSelectionsSet());
    if (o.filtres) {
        CopyRecords(source.GetFiltersSet(), GetFiltersSet());
        CopyWhole(source.GetFiltersSetsSet(), GetFiltersSetsSet());
    }
    // The source's balances become this account's report, replacing the one it had, with no
    // currency conversion.
    if (o.soldes) {
        MontantSet soldes;
        source.GetSoldesParEtat(soldes);
        SetReport(soldes);
    }
}

std::unique_ptr<QLMCompte> QLMCompteContainer::OpenCompteForCopy(const CPFileSpec&) { return nullptr; }
