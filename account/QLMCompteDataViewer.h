// The record lists of one account: the account owns the window, its
// preferences set keeps the lists' column layouts and sort orders, and the
// commands a list does not answer go to the group, then to the account.
#pragma once

#include "account/QLMDataViewer.h"

class QLMCompte;

class QLMCompteDataViewer : public QLMDataViewer {
public:
    // The ids of the list's page setup (none is kept), sort order and column layout.
    QLMCompteDataViewer(QLMCompte& compte, ResID pageSetupId, ResID sortId, ResID layoutId);

    bool GetCommandStatus(CPCommandID command, bool& enabled, bool& marked) override;
    bool DoCommand(CPCommandID command) override;

    QLMCompte& GetCompte() const { return fCompte; }

private:
    QLMCompte& fCompte;
};
