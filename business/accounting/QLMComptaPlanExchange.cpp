/*
 * Flattens the group's records into a list of account numbers and names and, the other way, turns
 * such a list back into records. Going out, Export chains Gather and Write, then saves the text;
 * coming in, Import lets Read parse the whole file before Apply takes the accounts one by one. No
 * state is kept between calls: the data stays in the group's record sets, where the name of a
 * third party, rate or category is its resource's name and not a field of the record.
 */
#include "business/accounting/QLMComptaPlanExchange.h"

#include "account/CPComptaEcriture.h"
#include "account/QLMCompte.h"
#include "business/reports/QLMReportFrame.h"
#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "group/QLMUserPreferences.h"
#include "records/CategorieRecords.h"
#include "records/QLMExportComptableInfos.h"
#include "records/UserTiersRecords.h"
#include "storage/CPAccountingHelpers.h"
#include "storage/CPResourceSet.h"

#include <algorithm>

namespace {

// Visits the records in index order until visit answers false. The count is taken once at the
// start, so visit must not add or remove resources of the set.
template <class R, class F>
void PlanEach(CPResourceSet* set, F visit)
{
    if (!set)
        return;
    for (int16_t i = 1, n = set->CountResources(); i <= n; ++i) {
        const ResID id = set->GetIdAtIndex(i);
        R record;
        // A record that cannot be read is passed over without reaching visit, and the walk goes
        // on.
        if (set->TryReadResource(id, &record, int32_t(sizeof(R))) && !visit(id, record))
            return;
    }
}

CPComptaCompte PlanCompte(std::string_view number, CPResourceSet& set, ResID id)
{
    Str255 name;
    set.GetResourceName(id, name);
    CPComptaCompte out;
    CPComptaCompteSet(out, number, CPPStringView(name));
    return out;
}

// The first record of the set whose number is the account's.
template <class R, class Field>
ResID PlanMatch(CPResourceSet* set, Field field, ConstStringPtr number)
{
    // 0 stands for no match; Apply takes it as the sign that a record has to be added.
    ResID found = 0;
    PlanEach<R>(set, [&](ResID id, const R& record) {
        Str255 own;
        CPSetPString(own, record.TextView(field));
        if (CPEqualPStrings(own, number, false))
            found = id;
        // Ends the walk at the first match: of two records with the same number, the later one is
        // left alone.
        return found == 0;
    });
    return found;
}

template <class R>
void PlanStore(CPResourceSet& set, ResID id, ConstStringPtr name, const R& record, bool isNew)
{
    Str255 text;
    CPCopyPString(name, text);
    // A new record gets its id from the set; the id passed in is ignored.
    if (isNew) {
        set.AddResource(set.NewUniqueId(), text, &record, int32_t(sizeof(R)));
        return;
    }
    // Record and name are stored by separate calls, so an update needs both or the old name would
    // stay.
    set.WriteResource(id, &record, int32_t(sizeof(R)));
    set.SetResourceName(id, text);
}

} // namespace

// Neither sorts nor merges: two records that share a number give two entries.
std::vector<CPComptaCompte> QLMComptaPlanExchange::Gather(QLMUserPreferences& group)
{
    std::vector<CPComptaCompte> out;
    if (CPResourceSet* tiers = group.GetTiersSet())
        PlanEach<UserTiers>(tiers, [&](ResID id, const UserTiers& t) {
            out.push_back(PlanCompte(t.TextView(UserTiers::noCompte), *tiers, id));
            return true;
        });
    if (CPResourceSet* rates = group.GetTauxTVASet())
        PlanEach<TauxTVA>(rates, [&](ResID id, const TauxTVA& t) {
            out.push_back(PlanCompte(t.TextView(TauxTVA::noCompte), *rates, id));
            return true;
        });
    QLMForEachReportAccount(group, 0, [&](QLMCompte& compte) {
        QLMExportComptableInfos own;
        InitQLMExportComptableInfos(own, false);
        compte.GetExportComptableInfos(own);
        Str255 name;
        compte.GetName(name);
        CPComptaCompte c;
        // The number comes from the account's export settings, but the name is the account's own,
        // not the one stored beside that number.
        CPComptaCompteSet(c, own.Get(QLMExportComptableInfos::compteBanque).TextView(CPComptaCompte::numero),
                          CPPStringView(name));
        out.push_back(c);
    });
    if (CPResourceSet* categories = group.GetCategoriesSet())
        PlanEach<Categorie>(categories, [&](ResID id, const Categorie& c) {
            out.push_back(PlanCompte(c.TextView(Categorie::noCompte), *categories, id));
            return true;
        });
    return out;
}

// An empty list gives the header alone. Header and accounts get the same code and columns, which
// keeps them in step.
std::string QLMComptaPlanExchange::Write(const std::vector<CPComptaCompte>& comptes, uint8_t code,
                                         const CPComptaColumns* columns)
{
    std::string out = CPComptaPlanWriteHeader(code, columns);
    for (const CPComptaCompte& c : comptes)
        out += CPComptaPlanWriteCompte(c, code, columns);
    return out;
}

bool QLMComptaPlanExchange::Export(QLMUserPreferences& group, uint8_t code, const CPComptaColumns* columns,
                                   const std::string& utf8Path)
{
    return CPWriteFileAtomically(utf8Path, Write(Gather(group), code, columns));
}

// Appends to out without clearing it. Input in the right layout but without accounts still answers
// true.
bool QLMComptaPlanExchange::Read(uint8_t code, const std::string& bytes, const CPComptaColumns* columns,
                                 std::vector<CPComptaCompte>& out)
{
    CPComptaPlanReader reader(code, bytes, columns);
    if (!reader.CanRead())
        return false;
    CPComptaCompte c;
    while (reader.ReadCompte(c))
        out.push_back(c);
    return true;
}

// The class of the number picks the record set. A number already present is changed only with
// update; an unknown one is added. Whatever cannot be applied is dropped without a message.
void QLMComptaPlanExchange::Apply(QLMUserPreferences& group, const CPComptaCompte& compte, bool update,
                                  bool createTva)
{
    std::string label(compte.TextView(CPComptaCompte::nom));
    // Done before the label is copied into name, so "Achats/Ventes" is stored as "Achats-Ventes".
    std::replace(label.begin(), label.end(), '/', '-');
    Str255 number, name;
    CPSetPString(number, compte.TextView(CPComptaCompte::numero));
    CPSetPString(name, label);
    const std::string_view numberView = compte.TextView(CPComptaCompte::numero);
    switch (CPGetAccountClass(number)) {
    case kCPAccountExpense:
    case kCPAccountIncome:
    case kCPAccountFixedAsset: {
        CPResourceSet* set = group.GetCategoriesSet();
        if (!set || label.empty())
            return;
        // Income gives 2, expenses and fixed assets give 1.
        const uint8_t kind = CPGetAccountClass(number) == kCPAccountIncome ? 2 : 1;
        const ResID id = PlanMatch<Categorie>(set, Categorie::noCompte, number);
        Categorie c;
        // An existing category is read first so that the fields not set below survive the rewrite.
        if (id == 0)
            InitCategorie(c);
        else if (!update || !set->TryReadResource(id, &c, int32_t(sizeof c)))
            return;
        // Set on updates too, which brings the type of an existing category back in line with its
        // number.
        c.Set(Categorie::type, kind);
        c.SetText(Categorie::noCompte, numberView);
        PlanStore(*set, id, name, c, id == 0);
        return;
    }
    case kCPAccountClient:
    case kCPAccountSupplier: {
        CPResourceSet* set = group.GetTiersSet();
        if (!set)
            return;
        const ResID id = PlanMatch<UserTiers>(set, UserTiers::noCompte, number);
        UserTiers t;
        if (id != 0) {
            // An update only renames: the record is written back as read, with its type and number
            // untouched.
            if (update && set->TryReadResource(id, &t, int32_t(sizeof t)))
                PlanStore(*set, id, name, t, false);
            return;
        }
        // No test for an empty label here, unlike the categories and the rates.
        InitUserTiers(t);
        t.Set(UserTiers::type, uint8_t(CPGetAccountClass(number) == kCPAccountClient ? 1 : 2));
        t.SetText(UserTiers::noCompte, numberView);
        PlanStore(*set, 0, name, t, true);
        return;
    }
    case kCPAccountVAT: {
        CPResourceSet* set = group.GetTauxTVASet();
        // Without createTva the rates are left alone, even when update is set.
        if (!set || !createTva || label.empty())
            return;
        const ResID id = PlanMatch<TauxTVA>(set, TauxTVA::noCompte, number);
        TauxTVA t;
        if (id == 0) {
            InitTauxTVA(t);
            // An account carries no percentage, so a new rate starts at 20; an existing one keeps
            // its own.
            t.Set(TauxTVA::taux, 20.0);
        } else if (!update || !set->TryReadResource(id, &t, int32_t(sizeof t))) {
            return;
        }
        t.SetText(TauxTVA::noCompte, numberView);
        PlanStore(*set, id, name, t, id == 0);
        return;
    }
    default: return;
    }
}

bool QLMComptaPlanExchange::Import(QLMUserPreferences& group, uint8_t code, const std::string& bytes,
                                   const CPComptaColumns* columns, bool update, bool createTva,
                                   const std::function<void(size_t count)>& step)
{
    std::vector<CPComptaCompte> comptes;
    if (!Read(code, bytes, columns, comptes)) {
        CPShowAlertFromList(645, 19);
        return false;
    }
    for (const CPComptaCompte& c : comptes) {
        // Each call searches the set again, so a number repeated in the file meets the record its
        // first occurrence added: with update it renames it, without update it is ignored.
        Apply(group, c, update, createTva);
        // step gets the total, not a position: three accounts give three calls with 3. An empty
        // function is skipped because calling it would throw.
        if (step)
            step(comptes.size());
    }
    return true;
}
