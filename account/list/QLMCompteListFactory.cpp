/*
 * Finds commands, action texts and action makers by searching constant tables from the start. A
 * command leads to its row, and an action's class name leads to its texts and to a function that
 * builds it, all makers sharing one signature. A name that isn't found gives null or empty texts,
 * not an error, so callers must test the result. Moving sub-operations has its own function,
 * because its rows and target don't fit the makers' signature.
 */
#include "account/list/QLMCompteListFactory.h"

#include "account/QLMCompteDetailActions.h"
#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListApplyAction.h"
#include "account/list/QLMCompteListChequeAnnuleAction.h"
#include "account/list/QLMCompteListCreateRecordAction.h"
#include "account/list/QLMCompteListEntryActions.h"
#include "account/list/QLMCompteListImportActions.h"
#include "account/list/QLMCompteListNoteActions.h"
#include "account/list/QLMCompteListMoveSousOpsAction.h"
#include "account/list/QLMCompteListTeletransmissionAction.h"
#include "account/list/QLMCompteListViewAction.h"
// Settling, reconciling, deleting, transfers, deposits, grouping and splits.
#include "account/list/QLMCompteListAcompteAction.h"
#include "account/list/QLMCompteListDeleteAction.h"
#include "account/list/QLMCompteListGrouperAction.h"
#include "account/list/QLMCompteListReglerAction.h"
#include "account/list/QLMCompteListRemiserAction.h"
#include "account/list/QLMCompteListVirementAction.h"

#include <algorithm>

namespace {

using Maker = std::unique_ptr<CPAction> (*)(QLMCompteList&);

// Each instance has exactly the Maker signature, so its address can stand in the table. The class
// needs a constructor that takes the list alone; one needing more arguments can't be listed this
// way.
template <class Action>
std::unique_ptr<CPAction> Make(QLMCompteList& list)
{
    return std::make_unique<Action>(list);
}

// For actions built on the account: the list serves only to reach it, and the action isn't given
// the list.
template <class Action>
std::unique_ptr<CPAction> MakeOnCompte(QLMCompteList& list)
{
    return std::make_unique<Action>(list.GetCompte());
}

// The name must be spelled exactly as the command table spells it. It is plain text, so the
// compiler doesn't notice a mismatch; the lookup just finds no maker.
struct NamedMaker {
    std::string_view name;
    Maker make;
};

// Every action a command of the table posts. A null maker leaves its
// commands disabled: the actions still to be written are listed here, each
// waiting for its maker (Make<Class>, with the include of its header).
constexpr NamedMaker kMakers[] = {
    {"QLMCompteListDuplicateAction", &Make<QLMCompteListDuplicateAction>},
    {"QLMCompteAdjustDatesPointageAction", &MakeOnCompte<QLMCompteAdjustDatesPointageAction>},
    {"QLMCompteAdjustOpPrevuesAction", &MakeOnCompte<QLMCompteAdjustOpPrevuesAction>},
    {"QLMCompteListMasquerSelectionAction", &Make<QLMCompteListMasquerSelectionAction>},
    {"QLMCompteListMasquerOthersAction", &Make<QLMCompteListMasquerOthersAction>},
    {"QLMCompteListDeployerAction", &Make<QLMCompteListDeployerAction>},
    {"QLMCompteListDeployerAllAction", &Make<QLMCompteListDeployerAllAction>},
    {"QLMCompteListContracterAction", &Make<QLMCompteListContracterAction>},
    {"QLMCompteListContracterAllAction", &Make<QLMCompteListContracterAllAction>},
    {"QLMCompteListExpandGroupAction", &Make<QLMCompteListExpandGroupAction>},
    {"QLMCompteListExpandAllGroupsAction", &Make<QLMCompteListExpandAllGroupsAction>},
    {"QLMCompteListCollapseGroupAction", &Make<QLMCompteListCollapseGroupAction>},
    {"QLMCompteListCollapseAllGroupsAction", &Make<QLMCompteListCollapseAllGroupsAction>},
    {"QLMCompteListApplyDialogAction", &Make<QLMCompteListApplyDialogAction>},
    {"QLMCompteListAjustTotalAction", &Make<QLMCompteListAjustTotalAction>},
    {"QLMCompteListChequeAnnuleAction", &Make<QLMCompteListChequeAnnuleAction>},
    {"QLMCompteListPredefinirAction", &Make<QLMCompteListPredefinirAction>},
    {"QLMCompteListAutomatiserAction", &Make<QLMCompteListAutomatiserAction>},
    // The payment file sent from the register (its kind asked).
    {"QLMCompteListTeletransmissionAction", &Make<QLMCompteListTeletransmissionAction>},
    // Settling, reconciling, deleting, transfers and deposits.
    {"QLMCompteListDeleteAction", &Make<QLMCompteListDeleteAction>},
    {"QLMCompteListPointerAction", &Make<QLMCompteListPointerAction>},
    {"QLMCompteListReglerAction", &Make<QLMCompteListReglerAction>},
    {"QLMCompteListVirementAction", &Make<QLMCompteListVirementAction>},
    {"QLMCompteListRemiserAction", &Make<QLMCompteListRemiserAction>},
    {"QLMCompteListGrouperAction", &Make<QLMCompteListGrouperAction>},
    {"QLMCompteListAcompteAction", &Make<QLMCompteListAcompteAction>},
    {"QLMCompteListEchelonnementAction", &Make<QLMCompteListEchelonnementAction>},
    // Pasting and importing; notes, enclosures and source-currency amounts.
    {"QLMCompteListPasteAction", &Make<QLMCompteListPasteAction>},
    {"QLMCompteListFindOriginalMontantAction", &Make<QLMCompteListFindOriginalMontantAction>},
    {"QLMCompteListShowNoteAction", &Make<QLMCompteListShowNoteAction>},
    {"QLMCompteListRemoveNoteAction", &Make<QLMCompteListRemoveNoteAction>},
    {"QLMCompteListSetEnclosureAction", &Make<QLMCompteListSetEnclosureAction>},
    {"QLMCompteListShowEnclosureAction", &Make<QLMCompteListShowEnclosureAction>},
    {"QLMCompteListOpenEnclosureAction", &Make<QLMCompteListOpenEnclosureAction>},
    {"QLMCompteListRemoveEnclosureAction", &Make<QLMCompteListRemoveEnclosureAction>},
};

// Null covers both a name missing from the table and a name listed with a null maker, so callers
// need one test. The comparison is exact, case included, and the first match wins if a name is
// listed twice.
Maker FindMaker(std::string_view name)
{
    const auto* found = std::find_if(std::begin(kMakers), std::end(kMakers),
                                     [name](const NamedMaker& m) { return m.name == name; });
    return found == std::end(kMakers) ? nullptr : found->make;
}

} // namespace

const QLMListCommandRow* QLMFindListCommand(int64_t command)
{
    // One past the last row; the search returns this same address when nothing matches, so it must
    // be turned into null before anyone reads through it.
    const auto* end = kQLMListCommands + kQLMListCommandCount;
    const auto* found =
        std::find_if(kQLMListCommands, end, [command](const QLMListCommandRow& row) { return row.command == command; });
    // The result points into the table and is not a copy.
    return found == end ? nullptr : found;
}

QLMListActionTexts QLMGetListActionTexts(std::string_view name)
{
    const auto* end = kQLMListActionTexts + kQLMListActionTextsCount;
    const auto* found =
        std::find_if(kQLMListActionTexts, end, [name](const QLMListActionTexts& t) { return t.name == name; });
    // Returned by value, which lets a missing name give a blank entry built on the spot. Its name
    // is null, so don't read it as text.
    return found == end ? QLMListActionTexts{nullptr, 0, 0, 0, 0} : *found;
}

// Answers without building anything, and uses the same lookup as QLMMakeListAction, so the two
// agree on every name.
bool QLMCanMakeListAction(std::string_view name) { return FindMaker(name) != nullptr; }

std::unique_ptr<CPAction> QLMMakeListAction(std::string_view name, QLMCompteList& list)
{
    // The caller owns the action that is made. Nothing is posted or run here.
    const Maker make = FindMaker(name);
    return make ? make(list) : nullptr;
}

std::unique_ptr<CPAction> QLMMakeMoveSousOpsAction(QLMCompteList& list, const CPArray_T<ListDataItem>& rows,
                                                   uint32_t target)
{
    std::vector<ListDataItem> moved;
    moved.reserve(rows.GetCount());
    // CPArray_T counts from 1 and hands items out through a variable, so the rows are copied one
    // by one into a vector. They keep their order, and none is filtered out by type.
    for (uint32_t i = 1; i <= rows.GetCount(); ++i) {
        ListDataItem row;
        rows.GetItem(i, row);
        moved.push_back(row);
    }
    return std::make_unique<QLMCompteListMoveSousOpsAction>(list, moved, target);
}
