// The send-balances assistant that the accounts list's command opens on its
// group; the program's entry installs it. Without one, or with the Option key
// held, the command sends to the stored destination at once. Kept with the
// accounts list (group/QLMUserRudavar.cpp).
#pragma once

class QLMUserPreferences;

using QLMUserSendSoldesOpener = void (*)(QLMUserPreferences& group);
// Returns the previous one; null removes it.
QLMUserSendSoldesOpener QLMSetUserSendSoldesOpener(QLMUserSendSoldesOpener opener);
QLMUserSendSoldesOpener QLMGetUserSendSoldesOpener();
