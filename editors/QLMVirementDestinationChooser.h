// The chooser of a transfer's destination: the account's destinations, the
// accounts of its group and the accounts open in the program, each file
// once and the account's own file left out. A file that is no destination
// yet becomes one when chosen.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPFilePath.h"
#include "core/CPTypes.h"

#include <span>

class QLMCompte;

struct QLMVirementItem {
    ResID id = 0; // 0: not a destination of the account yet
    CPFileSpec file{};
};

void QLMBuildVirementItems(QLMCompte& compte, std::span<const CPFileSpec> groupFiles,
                           std::span<const CPFileSpec> openFiles, CPArray_T<QLMVirementItem>& out);

// True with the id of the chosen destination, added when it was none yet.
// deferred names the cancel button "À la saisie".
bool ChooseVirementDestination(QLMCompte& compte, bool deferred, std::span<const CPFileSpec> groupFiles,
                               std::span<const CPFileSpec> openFiles, ResID& outId, int32_t* position);
