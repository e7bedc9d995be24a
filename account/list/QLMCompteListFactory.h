// The register's command table and the action factory: the row of a command,
// the undo and redo texts of an action, and the action a command posts, made
// by its class name. A class the factory has no maker for makes nothing, and
// the commands that would post it stay disabled.
#pragma once

#include "account/list/QLMCompteListCommandTable.h"
#include "core/CPArray_T.h"
#include "records/OperationOrderingRecords.h"

#include <memory>
#include <string_view>

class CPAction;
class QLMCompteList;

// Null for a command the table lacks.
const QLMListCommandRow* QLMFindListCommand(int64_t command);
// The texts of that action; all 0 when the table lacks it.
QLMListActionTexts QLMGetListActionTexts(std::string_view name);

bool QLMCanMakeListAction(std::string_view name);
// Null when there is no maker for that name.
std::unique_ptr<CPAction> QLMMakeListAction(std::string_view name, QLMCompteList& list);
// The move of dragged sub-operation rows under the target operation; null
// while there is no move action.
std::unique_ptr<CPAction> QLMMakeMoveSousOpsAction(QLMCompteList& list, const CPArray_T<ListDataItem>& rows,
                                                   uint32_t target);
