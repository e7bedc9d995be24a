// What an account takes over from another account of the group: the parts
// chosen, and the file of the account to copy from.
#pragma once

#include "core/CPFilePath.h"

struct QLMCompteCopyOptions {
    CPFileSpec source;
    bool categories = true;
    bool affectations = true;
    bool modes = true;
    bool chequiers = true;
    bool opAutos = true;
    bool opPredefinies = true;
    bool sousOpPredefinies = true;
    bool libelles = true;
    bool selections = true;
    bool filtres = true;
    bool banque = true;
    bool soldes = false;
};

// Every copy choice set, the balances not taken; the source is the caller's.
inline QLMCompteCopyOptions QLMCompteCopyOptionsDefaults() { return {}; }
