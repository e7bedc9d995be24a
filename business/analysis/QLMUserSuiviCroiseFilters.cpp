/*
 * Decides which operations stand behind a cell, a line's total or the grand total of a cross
 * table. Axis tests ask their handlers for the group resource of an operation or sub-operation,
 * and an add-on accepts it when its conditions on both axes hold. Each concrete filter inherits
 * from such an add-on and from the group's month filter, then installs itself as that filter's
 * add-on, so a single object carries both halves. The cell and line-total add-ons listen to the
 * group's sets to refresh the names in their descriptions; acceptance goes by id and never by
 * those names.
 */
#include "business/analysis/QLMUserSuiviCroiseFilters.h"

#include "account/QLMCompte.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserResourceHandler.h"
#include "storage/CPResourceSet.h"

namespace {

// Has the value of QLMUserSuiviCroise::kModuleKind but is written out separately, so neither
// follows a change to the other.
constexpr uint8_t kCrossModuleKind = 24;
constexpr int16_t kCrossFilterKind = 26;
constexpr bool kNetOfSplitParts = true;

} // namespace

QLMUserSuiviCroiseAxisTest::QLMUserSuiviCroiseAxisTest(QLMUserResourceHandler& handler, ResID id)
    : fHandler(handler), fSet(handler.GetGroupSet()), fId(id)
{
    // Needs fSet and fId, which the initializers have just set.
    ReadName();
}

void QLMUserSuiviCroiseAxisTest::ReadName()
{
    // Cleared first, so that a resource no longer in the set, a null set or id 0 leaves an empty
    // name and not the former one.
    fName.Clear();
    if (fId != 0 && fSet && fSet->HasResource(fId)) {
        Str255 name;
        fName = fSet->GetResourceName(fId, name);
    }
}

void QLMUserSuiviCroiseAxisTest::AppendName(StringPtr text) const
{
    // The none line adds no part: a cell of row 12 and column 0 is described by its row's name
    // alone.
    if (fId != 0)
        QLMAppendDescriptionPart(text, fName.View());
}

ResID QLMUserSuiviCroiseAxisTest::ResourceOf(QLMCompte& compte, const Operation& op) const
{
    return fHandler.GetGroupIdOfOperation(compte, op);
}

ResID QLMUserSuiviCroiseAxisTest::ResourceOf(QLMCompte& compte, const Operation& op,
                                             const SousOperation& sousOp) const
{
    return fHandler.GetGroupIdOfSousOperation(compte, op, sousOp);
}

// ---------------------------------------------------------------------------

QLMUserSuiviCroiseCellFilterAddOn::QLMUserSuiviCroiseCellFilterAddOn(QLMUserPreferences&,
                                                                     QLMUserResourceHandler& rows,
                                                                     QLMUserResourceHandler& columns, ResID row,
                                                                     ResID column)
    : fRow(rows, row), fColumn(columns, column)
{
    // A handler may have no group set; that axis then keeps an empty name and there is nothing to
    // listen to.
    if (fRow.GetSet())
        fRow.GetSet()->AddListener(this, true);
    if (fColumn.GetSet())
        fColumn.GetSet()->AddListener(this, true);
}

// Stops the messages before fRow and fColumn are destroyed, since ListenToMessage writes into
// them.
QLMUserSuiviCroiseCellFilterAddOn::~QLMUserSuiviCroiseCellFilterAddOn() { StopListening(); }

void QLMUserSuiviCroiseCellFilterAddOn::AppendDescription(StringPtr text)
{
    fRow.AppendName(text);
    fColumn.AppendName(text);
}

bool QLMUserSuiviCroiseCellFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    // Both axes must match. The cell of row 12 and column 0 takes an operation resolved to 12 and
    // 0, and refuses one resolved to 12 and 7. The column handler is asked only once the row
    // matches.
    return fRow.Matches(fRow.ResourceOf(compte, op)) && fColumn.Matches(fColumn.ResourceOf(compte, op));
}

bool QLMUserSuiviCroiseCellFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation& op,
                                                             uint32_t, const SousOperation& sousOp)
{
    return fRow.Matches(fRow.ResourceOf(compte, op, sousOp)) &&
           fColumn.Matches(fColumn.ResourceOf(compte, op, sousOp));
}

void QLMUserSuiviCroiseCellFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t, void*)
{
    if (code != kCPResourceMessage)
        return;
    // Two separate tests and no else: were both axes on the same set, one message would have to
    // refresh both names.
    if (broadcaster == fRow.GetSet())
        fRow.ReadName();
    if (broadcaster == fColumn.GetSet())
        fColumn.ReadName();
}

// The other axis gets id 0 only because no resource is chosen there: it is never matched or
// described, just asked whether a resource is known. That is why the line's set alone is listened
// to.
QLMUserSuiviCroiseLineTotalFilterAddOn::QLMUserSuiviCroiseLineTotalFilterAddOn(QLMUserPreferences&,
                                                                               QLMUserResourceHandler& line, ResID id,
                                                                               QLMUserResourceHandler& other,
                                                                               bool otherNoNone)
    : fLine(line, id), fOther(other, 0), fOtherNoNone(otherNoNone)
{
    if (fLine.GetSet())
        fLine.GetSet()->AddListener(this, true);
}

QLMUserSuiviCroiseLineTotalFilterAddOn::~QLMUserSuiviCroiseLineTotalFilterAddOn() { StopListening(); }

bool QLMUserSuiviCroiseLineTotalFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    return fLine.Matches(fLine.ResourceOf(compte, op)) &&
           (!fOtherNoNone || fOther.IsKnown(fOther.ResourceOf(compte, op)));
}

bool QLMUserSuiviCroiseLineTotalFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation& op,
                                                                  uint32_t, const SousOperation& sousOp)
{
    return fLine.Matches(fLine.ResourceOf(compte, op, sousOp)) &&
           (!fOtherNoNone || fOther.IsKnown(fOther.ResourceOf(compte, op, sousOp)));
}

void QLMUserSuiviCroiseLineTotalFilterAddOn::ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t,
                                                             void*)
{
    if (code == kCPResourceMessage && broadcaster == fLine.GetSet())
        fLine.ReadName();
}

// Keeps no name to refresh, so unlike the two other add-ons it is no listener and needs no
// destructor of its own.
QLMUserSuiviCroiseTotalFilterAddOn::QLMUserSuiviCroiseTotalFilterAddOn(QLMUserPreferences&,
                                                                       QLMUserResourceHandler& rows, bool rowNoNone,
                                                                       QLMUserResourceHandler& columns,
                                                                       bool colNoNone)
    : fRow(rows, 0), fRowNoNone(rowNoNone), fColumn(columns, 0), fColNoNone(colNoNone)
{
}

bool QLMUserSuiviCroiseTotalFilterAddOn::AcceptsOperation(QLMCompte& compte, uint32_t, const Operation& op)
{
    // Each flag restricts its own axis only. With rowNoNone false and colNoNone true, an operation
    // resolved to row 0 and column 7 passes, and one resolved to row 7 and column 0 does not. With
    // both false everything passes and no handler is asked.
    return (!fRowNoNone || fRow.IsKnown(fRow.ResourceOf(compte, op))) &&
           (!fColNoNone || fColumn.IsKnown(fColumn.ResourceOf(compte, op)));
}

bool QLMUserSuiviCroiseTotalFilterAddOn::AcceptsSousOperation(QLMCompte& compte, uint32_t, const Operation& op,
                                                              uint32_t, const SousOperation& sousOp)
{
    return (!fRowNoNone || fRow.IsKnown(fRow.ResourceOf(compte, op, sousOp))) &&
           (!fColNoNone || fColumn.IsKnown(fColumn.ResourceOf(compte, op, sousOp)));
}

// ---------------------------------------------------------------------------

#define QLM_CROSS_FILTER_PART(group, part)                                                                         \
    QLMUserMonthsDetailFilter(group, kCrossModuleKind, part.splitTva, kNetOfSplitParts, part.states, part.sign,    \
                              part.firstMonth, part.firstYear, part.lastMonth, part.lastYear, part.basis)

// The add-on is the first base, so it is built before the month filter and destroyed after it: the
// pointer given to SetAddOn stays valid for the month filter's whole life. The macro expands to
// the month filter's initializer, which keeps its arguments the same in the three classes.
QLMUserSuiviCroiseCellDetailFilter::QLMUserSuiviCroiseCellDetailFilter(QLMUserPreferences& group,
                                                                       QLMUserResourceHandler& rows,
                                                                       QLMUserResourceHandler& columns, ResID row,
                                                                       ResID column,
                                                                       const QLMUserSuiviCroiseFilterPart& part)
    : QLMUserSuiviCroiseCellFilterAddOn(group, rows, columns, row, column), QLM_CROSS_FILTER_PART(group, part)
{
    // The three filters share this kind, so it does not tell a cell's filter from a total's.
    SetKind(kCrossFilterKind);
    SetAddOn(this);
}

// Serves row totals and column totals alike: line is the handler of the axis that holds the
// resource, other the one it crosses. An id of 0 asks for the total of the none line.
QLMUserSuiviCroiseLineTotalDetailFilter::QLMUserSuiviCroiseLineTotalDetailFilter(
    QLMUserPreferences& group, QLMUserResourceHandler& line, ResID id, QLMUserResourceHandler& other,
    bool otherNoNone, const QLMUserSuiviCroiseFilterPart& part)
    : QLMUserSuiviCroiseLineTotalFilterAddOn(group, line, id, other, otherNoNone), QLM_CROSS_FILTER_PART(group, part)
{
    SetKind(kCrossFilterKind);
    SetAddOn(this);
}

// Each flag belongs to the handler just before it. Both handlers have the same type, so the
// compiler does not notice exchanged axes.
QLMUserSuiviCroiseTotalDetailFilter::QLMUserSuiviCroiseTotalDetailFilter(QLMUserPreferences& group,
                                                                         QLMUserResourceHandler& rows, bool rowNoNone,
                                                                         QLMUserResourceHandler& columns,
                                                                         bool colNoNone,
                                                                         const QLMUserSuiviCroiseFilterPart& part)
    : QLMUserSuiviCroiseTotalFilterAddOn(group, rows, rowNoNone, columns, colNoNone),
      QLM_CROSS_FILTER_PART(group, part)
{
    SetKind(kCrossFilterKind);
    SetAddOn(this);
}

#undef QLM_CROSS_FILTER_PART
