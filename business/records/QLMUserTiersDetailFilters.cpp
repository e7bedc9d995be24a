/*
 * Matches accounts' operations to the group's third parties by name and builds the detail filters
 * that rest on this match. A third party's id belongs to its own account, so an add-on turns it
 * into a name and compares that with the group's records. Between BeginCompte and EndCompte an
 * add-on keeps one answer per id in its QLMTiersAnswers; outside that span each question is worked
 * out anew. The filter classes test no operation here themselves: their constructors choose the
 * module, states, kind and columns, and those with an add-on pass its arguments to the base as a
 * tuple.
 */
#include "business/records/QLMUserTiersDetailFilters.h"

#include "account/QLMCompte.h"
#include "analyses/QLMUserRecordDetailFilters.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "storage/CPResourceSet.h"

#include <string>

namespace {
constexpr uint8_t kTiersModuleKind = 16;
constexpr int16_t kKindTiersDetail = 30;
constexpr int16_t kTiersDetailColumnDate = 2, kTiersDetailColumnTiers = 24;
constexpr int16_t kTiersAccountTitles = 628;

// The name of the account's own third party; false when it has none.
bool CompteTiersName(QLMCompte& compte, ResID tiers, StringPtr out)
{
    // The set can be null and the id can be 0 or unknown to it, so all three are tested before the
    // name is read. On false, out is left untouched and must not be used.
    CPResourceSet* own = compte.GetTiersSet();
    if (tiers == 0 || !own || !own->HasResource(tiers))
        return false;
    own->GetResourceName(tiers, out);
    return true;
}
} // namespace

// ---------------------------------------------------------------------------
// Add-ons

QLMUserTiersFilterAddOn::QLMUserTiersFilterAddOn(QLMUserPreferences& group, ResID tiers)
    : QLMRecordFilterAddOn(group.GetTiersSet(), Operation::tiers, SousOperation::tiers, tiers)
{
}

// Get compares the account's address with the one kept here, so answers are reused for this
// account object alone. Clearing drops ids of the account read before, where the same number can
// stand for another third party.
void QLMTiersAnswers::Begin(QLMCompte& compte)
{
    fCompte = &compte;
    fAnswers.clear();
}

// With a null account Get no longer finds a match and asks afresh each time, so a change made to
// the third parties after the reading is seen.
void QLMTiersAnswers::End()
{
    fCompte = nullptr;
    fAnswers.clear();
}

// The id is the account's own, not the group's. Twenty operations with the same id cost one call
// to Matches during a reading, and twenty outside it.
bool QLMUserTiersFilterAddOn::AcceptsRecord(QLMCompte& compte, ResID tiers)
{
    return fAnswers.Get(compte, tiers, [&] { return Matches(compte, tiers); });
}

bool QLMUserTiersFilterAddOn::Matches(QLMCompte& compte, ResID tiers) const
{
    Str255 name;
    if (!CompteTiersName(compte, tiers, name))
        return false;
    // This test comes after the name lookup on purpose: with record 0 any third party passes, but
    // an operation whose id is 0 or unknown to the account has already been refused.
    if (GetRecordId() == 0)
        return true;
    // An empty record name matches nothing; otherwise it would equal an account's third party
    // whose name is empty too.
    return !GetRecordName().empty() && CPEqualPStrings(name, GetName().GetPtr(), false);
}

// The type goes to two places: fMembers uses it to choose records, and fType only to choose the
// label. Both must hold the same value, or the description would name another type than the one
// filtered.
QLMUserTypeOfTiersFilterAddOn::QLMUserTypeOfTiersFilterAddOn(QLMUserPreferences& group, uint8_t type)
    : QLMFieldFilterAddOn(Operation::tiers, SousOperation::tiers), fMembers(group.GetTiersSet(), type), fType(type)
{
}

// Puts the type's label in front of the text already there. With type 2 the item is kLabels[1],
// 25, and a text "X" becomes "Fournisseurs, X"; an empty text becomes the label alone.
void QLMUserTypeOfTiersFilterAddOn::AppendDescription(StringPtr text)
{
    // "Clients", "Fournisseurs", -, "Autres tiers", "Associés"; employees have no label.
    static constexpr int16_t kLabels[] = {21, 25, 0, 37, 29};
    // Types count from 1 and the table from 0. The range test guards the index, and type 0, type 3
    // or a type above 5 gives item 0, which leaves the text unchanged.
    const int16_t item = fType >= 1 && fType <= 5 ? kLabels[fType - 1] : 0;
    if (item == 0)
        return;
    Str255 label;
    GetAppListString(600, item, label);
    // The result is built in a separate string because the old text is read again after the label
    // and is overwritten only at the end.
    std::string out(CPPStringView(label));
    if (text[0] != 0)
        out += ", " + std::string(CPPStringView(text));
    CPSetPString(text, out);
}

bool QLMUserTypeOfTiersFilterAddOn::AcceptsRecord(QLMCompte& compte, ResID tiers)
{
    return fAnswers.Get(compte, tiers, [&] {
        Str255 name;
        if (!CompteTiersName(compte, tiers, name))
            return false;
        // Outside a reading fMemberKeys is empty, so the subset is asked directly by name. Using
        // the keys there would refuse every third party.
        if (!fReading)
            return fMembers.HasNamedResource(name);
        // The key must be made with the same two flags as in BeginCompte; keys made differently
        // would not meet in the set.
        return fMemberKeys.count(CPComparisonKey(CPPStringToU32String(name), false, false)) != 0;
    });
}

// Membership is fixed here for the whole reading: a group record added or changed meanwhile counts
// only from the next BeginCompte. The keys are rebuilt for each account, although they depend on
// the group alone.
void QLMUserTypeOfTiersFilterAddOn::BeginCompte(QLMCompte& compte)
{
    fAnswers.Begin(compte);
    // The members' names as the subset compares them, once for the whole reading rather than a name at a time.
    fMemberKeys.clear();
    // Resource indexes run from 1 to the count inclusive. Names that give the same key merge into
    // one entry, which is enough for a test of presence.
    for (int16_t i = 1, n = fMembers.CountResources(); i <= n; ++i) {
        Str255 name;
        fMemberKeys.insert(CPComparisonKey(CPPStringToU32String(fMembers.GetNameAtIndex(i, name)), false, false));
    }
    // Set once the keys are complete, since AcceptsRecord relies on them as soon as this is true.
    fReading = true;
}

// Both the answers and the keys go, and AcceptsRecord returns to asking the subset, so nothing
// stale outlives the account.
void QLMUserTypeOfTiersFilterAddOn::EndCompte()
{
    fAnswers.End();
    fMemberKeys.clear();
    fReading = false;
}

// ---------------------------------------------------------------------------
// The tables' cells

QLMUserTiersMonthDetailFilter::QLMUserTiersMonthDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                             int16_t states, uint8_t sign, uint8_t basis,
                                                             int16_t month, int16_t year, CPBroadcaster* application)
    : QLMUserMonthDetailFilter(group, kTiersModuleKind, splitTva, true, states, sign, month, year, basis,
                               application)
{
    // The month filters with an add-on derive from this class, so this call also runs while they
    // are being built.
    SetKind(kKindTiersDetail);
}

QLMUserTiersMonthsDetailFilter::QLMUserTiersMonthsDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                               int16_t states, uint8_t sign, uint8_t basis,
                                                               int16_t firstMonth, int16_t firstYear,
                                                               int16_t lastMonth, int16_t lastYear,
                                                               CPBroadcaster* application)
    : QLMUserMonthsDetailFilter(group, kTiersModuleKind, splitTva, true, states, sign, firstMonth, firstYear,
                                lastMonth, lastYear, basis, application)
{
    SetKind(kKindTiersDetail);
}

// forward_as_tuple holds references to the parameters, not copies. They stay valid while the base
// is being constructed, so the add-on must be built from the tuple there and the tuple must not be
// kept.
QLMUserTiersTiersDetailFilter::QLMUserTiersTiersDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                             bool splitTva, bool splitSousOps, int16_t states,
                                                             uint8_t sign, uint8_t basis, ResID tiers,
                                                             CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, tiers), kKindTiersDetail, group, moduleKind, splitTva,
                             splitSousOps, states, sign, basis, application)
{
}

// The filter is allocated with new and handed to the caller, as nothing here deletes it. A tiers
// of 0 does not give an empty detail: the add-on then lets through operations of any third party
// the account knows.
QLMDetailFilter* QLMNewUserTiersDetail(QLMUserPreferences& group, ResID tiers)
{
    constexpr uint8_t kProModule = 12, kBothSigns = 2, kWithVat = 2;
    constexpr int16_t kAllStates = 7;
    auto* filter = new QLMUserTiersTiersDetailFilter(group, kProModule, false, true, kAllStates, kBothSigns, kWithVat,
                                                     tiers);
    filter->SetShowsSolde(true);
    return filter;
}

QLMUserTiersTiersMonthDetailFilter::QLMUserTiersTiersMonthDetailFilter(QLMUserPreferences& group, bool splitTva,
                                                                       int16_t states, uint8_t sign, uint8_t basis,
                                                                       ResID tiers, int16_t month, int16_t year,
                                                                       CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, tiers), 0, group, splitTva, states, sign, basis, month, year,
                             application)
{
}

QLMUserTiersTiersMonthsDetailFilter::QLMUserTiersTiersMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, ResID tiers,
    int16_t firstMonth, int16_t firstYear, int16_t lastMonth, int16_t lastYear, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, tiers), 0, group, splitTva, states, sign, basis, firstMonth,
                             firstYear, lastMonth, lastYear, application)
{
}

// The add-on receives a type here, not a record id. Type 0 takes in every type, employees
// included.
QLMUserTiersAllTiersMonthDetailFilter::QLMUserTiersAllTiersMonthDetailFilter(QLMUserPreferences& group,
                                                                             bool splitTva, int16_t states,
                                                                             uint8_t sign, uint8_t basis, uint8_t type,
                                                                             int16_t month, int16_t year,
                                                                             CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, type), 0, group, splitTva, states, sign, basis, month, year,
                             application)
{
}

// Here type comes after the four dates, while the single-month constructor takes it before the
// month. Integer arguments convert silently, so check the order at each call.
QLMUserTiersAllTiersMonthsDetailFilter::QLMUserTiersAllTiersMonthsDetailFilter(
    QLMUserPreferences& group, bool splitTva, int16_t states, uint8_t sign, uint8_t basis, int16_t firstMonth,
    int16_t firstYear, int16_t lastMonth, int16_t lastYear, uint8_t type, CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, type), 0, group, splitTva, states, sign, basis, firstMonth,
                             firstYear, lastMonth, lastYear, application)
{
}

// ---------------------------------------------------------------------------
// Accounts and outstanding amounts

QLMUserTiersAccountDetailFilter::QLMUserTiersAccountDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                                 ResID tiers, bool splitSousOps, int16_t kind,
                                                                 int16_t title, CPBroadcaster* application)
    : QLMUserTiersTiersDetailFilter(group, moduleKind, false, splitSousOps, kDetailAllStates, kDetailBothSides,
                                    kDetailTTC, tiers, application),
      fTitle(title)
{
    // Replaces the kind 30 that the base constructor was given, so it has to stay in the body,
    // after the base is built.
    SetKind(kind);
    SetSortColumn(kTiersDetailColumnDate);
}

// The list's item fTitle is a pattern: parameter 1 receives the group's name and parameter 2 the
// third party's. The text is completed in a local buffer and copied to out last.
void QLMUserTiersAccountDetailFilter::GetLongDescription(StringPtr out)
{
    Str255 title, name, text;
    QLMUserDetailGroupName(*fGroup, title);
    GetAppListString(kTiersAccountTitles, fTitle, text);
    CPReplaceParam(text, '1', title);
    CPReplaceParam(text, '2', CPSetPString(name, std::string(GetTiersName())));
    CPCopyPString(text, out);
}

// Sub-operations are always split for this account, while the client's and supplier's constructors
// let the caller choose. 31 is the kind and 2 the title's item in list 628.
QLMUserCompteCourantDetailFilter::QLMUserCompteCourantDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                                   ResID tiers, CPBroadcaster* application)
    : QLMUserTiersAccountDetailFilter(group, moduleKind, tiers, true, 31, 2, application)
{
}

QLMUserCompteClientDetailFilter::QLMUserCompteClientDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                                 ResID tiers, bool splitSousOps,
                                                                 CPBroadcaster* application)
    : QLMUserTiersAccountDetailFilter(group, moduleKind, tiers, splitSousOps, 33, 4, application)
{
    // With a tiers other than 0 every line has the same third party, already named in the title,
    // so its column would only repeat it.
    SetHiddenColumn(kTiersDetailColumnTiers);
}

QLMUserCompteFournisseurDetailFilter::QLMUserCompteFournisseurDetailFilter(QLMUserPreferences& group,
                                                                           uint8_t moduleKind, ResID tiers,
                                                                           bool splitSousOps,
                                                                           CPBroadcaster* application)
    : QLMUserTiersAccountDetailFilter(group, moduleKind, tiers, splitSousOps, 35, 7, application)
{
    SetHiddenColumn(kTiersDetailColumnTiers);
}

// Only planned operations are asked for, in contrast with the accounts above, which take every
// state. Neither VAT nor sub-operations are split.
QLMUserEncoursTiersDetailFilter::QLMUserEncoursTiersDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                                 uint8_t type, int16_t kind, int16_t title,
                                                                 CPBroadcaster* application)
    : QLMAddOnDetailFilter_T(std::forward_as_tuple(group, type), kind, group, moduleKind, false, false,
                             kDetailStatePrevu, kDetailBothSides, kDetailTTC, application),
      fTitle(title)
{
    // The lines mix all third parties of one type, so the column that the client's and supplier's
    // accounts hide is needed here to tell them apart.
    SetExtraColumn(kTiersDetailColumnTiers);
    SetSortColumn(kTiersDetailColumnDate);
}

// Only parameter 1 is filled, since a whole type is shown and there is no single name to give.
void QLMUserEncoursTiersDetailFilter::GetLongDescription(StringPtr out)
{
    Str255 title, text;
    QLMUserDetailGroupName(*fGroup, title);
    GetAppListString(kTiersAccountTitles, fTitle, text);
    CPReplaceParam(text, '1', title);
    CPCopyPString(text, out);
}

// The 1 is compared with the type field of the group's records and also picks the label "Clients";
// 32 is the kind and 5 the title's item.
QLMUserEncoursClientsDetailFilter::QLMUserEncoursClientsDetailFilter(QLMUserPreferences& group, uint8_t moduleKind,
                                                                     CPBroadcaster* application)
    : QLMUserEncoursTiersDetailFilter(group, moduleKind, 1, 32, 5, application)
{
}

// Type 2 selects the suppliers, with kind 34 and title item 8. Swapping type and kind would still
// compile, as both are plain integers.
QLMUserEncoursFournisseursDetailFilter::QLMUserEncoursFournisseursDetailFilter(QLMUserPreferences& group,
                                                                               uint8_t moduleKind,
                                                                               CPBroadcaster* application)
    : QLMUserEncoursTiersDetailFilter(group, moduleKind, 2, 34, 8, application)
{
}
