// The variables of a sales document in an e-mail's subject and body (list
// 642): its numbers and dates by stage, its totals with the group's decimals,
// and its client's names and address. With no header, names only (the
// compose dialog's menu of variables, items 5 to 14).
#pragma once

#include "core/CPVariablesProvider.h"
#include "records/FactureHeaderRecords.h"

class QLMUserPreferences;

class QLMUserFactureMailVarProvider : public CPVariablesProvider {
public:
    QLMUserFactureMailVarProvider(QLMUserPreferences& group, const FactureHeader* header);
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;

private:
    QLMUserPreferences& fGroup;
    const FactureHeader* fHeader; // not owned; may be null
};
