// The faces of sets the entry and record dialogs' pop-ups list.
#include "editors/QLMEntrySets.h"

#include "core/CPUnicode.h"
#include "group/QLMUserPreferences.h"
#include "records/UserCompteRecords.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <gtest/gtest.h>

namespace {

class QLMEntrySetsTest : public QLM3UserTest {};

std::string UTF8(ConstStringPtr text) { return CPPStringToUTF8String(text); }

// The accounts' pop-ups show the names the group shows, without ".cpt".
TEST_F(QLMEntrySetsTest, TheAccountsShowWithoutTheirFilesExtension)
{
    auto group = Open(true);
    UserCompte compte;
    InitUserCompte(compte);
    Str255 name;
    for (const auto& [id, title] : {std::pair{ResID(3), "Compte courant.cpt"}, std::pair{ResID(5), "Caisse"},
                                    std::pair{ResID(7), "Épargne.CPT"}})
        group->GetRudavarSet()->AddResource(id, CPUTF8StringToPString(title, name), &compte, int32_t(sizeof(compte)));
    const auto menu = QLMMakeComptesMenuSet(group->GetRudavarSet());
    ASSERT_EQ(menu->CountResources(), 3);
    std::vector<std::string> shown;
    for (int32_t index = 1; index <= menu->CountResources(); ++index)
        shown.push_back(UTF8(menu->GetNameAtIndex(index, name)));
    EXPECT_EQ(shown, (std::vector<std::string>{"Compte courant", "Caisse", "Épargne"}));
    EXPECT_EQ(UTF8(menu->GetResourceName(3, name)), "Compte courant");
    // The record keeps its file's name.
    EXPECT_EQ(UTF8(group->GetRudavarSet()->GetResourceName(3, name)), "Compte courant.cpt");
}

} // namespace
