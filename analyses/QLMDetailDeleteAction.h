// Deleting the records behind rows of a detail list that may span several
// accounts: one question, then each account deletes its own rows; Undo and
// Redo take every account along.
#pragma once

#include "account/QLMCompteDetailActions.h"
#include "analyses/QLMDetailTarget.h"

#include <memory>
#include <vector>

class QLMDetailDeleteAction : public CPAction {
public:
    // Rows of the balance kinds are left out.
    explicit QLMDetailDeleteAction(const std::vector<DetailItem>& rows);

    bool Do() override;
    bool Undo() override;
    bool Redo() override;

private:
    std::vector<std::unique_ptr<QLMCompteDeleteDetailItemsAction>> fActions; // one per account, in first-row order
    std::vector<QLMCompteDeleteDetailItemsAction*> fDone;
};
