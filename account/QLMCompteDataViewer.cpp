/*
 * Status query and execution follow the same chain: the list, then the group if the account has
 * one, then the account. The first true ends the walk, and the account's answer is final. Keep
 * both methods in the same order, so that the object which enables a command is also the one that
 * runs it.
 */
#include "account/QLMCompteDataViewer.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteServices.h"

QLMCompteDataViewer::QLMCompteDataViewer(QLMCompte& compte, ResID pageSetupId, ResID sortId, ResID layoutId)
    : QLMDataViewer(&compte, false, nullptr, pageSetupId, compte.GetPrefsSet(), sortId, layoutId), fCompte(compte)
{
}

// The group answers before the account.
bool QLMCompteDataViewer::GetCommandStatus(CPCommandID command, bool& enabled, bool& marked)
{
    if (QLMDataViewer::GetCommandStatus(command, enabled, marked))
        return true;
    if (QLMCompteGroup* group = fCompte.GetGroup(); group && group->GetCommandStatus(command, enabled, marked))
        return true;
    return fCompte.GetCommandStatus(command, enabled, marked);
}

bool QLMCompteDataViewer::DoCommand(CPCommandID command)
{
    if (QLMDataViewer::DoCommand(command))
        return true;
    if (QLMCompteGroup* group = fCompte.GetGroup(); group && group->DoCommand(command))
        return true;
    return fCompte.DoCommand(command);
}
