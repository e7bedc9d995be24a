// The online shop's order import that the accounts list's command runs on its
// group, without the sales-document list; the program's entry installs it.
// Kept with the accounts list (group/QLMUserRudavar.cpp).
#pragma once

class QLMUserPreferences;

using QLMUserShopOrdersImporter = void (*)(QLMUserPreferences& group);
// Returns the previous one; null removes it.
QLMUserShopOrdersImporter QLMSetUserShopOrdersImporter(QLMUserShopOrdersImporter importer);
QLMUserShopOrdersImporter QLMGetUserShopOrdersImporter();
