// The numbering of the group's third parties without an account number.
#include "business/analysis/QLMUserPlan.h"
#include "records/UserTiers.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

namespace file_qlm_user_plan_test {

// A table of cases runs through one fixture: each case fills the group's third-party set, has
// NumberThirdParties number it once, and reads every number back from the stored records.
class UserPlan : public QLMTwoAccountsInRealGroup {
protected:
    ResID Tiers(const char* name, uint8_t type, const char* number)
    {
        UserTiers t;
        InitUserTiers(t);
        t.Set(UserTiers::type, type);
        t.SetText(UserTiers::noCompte, std::string_view(number));
        return AddGroupRecord(*group.GetTiersSet(), name, t);
    }
    std::string Number(ResID id)
    {
        UserTiers t;
        EXPECT_TRUE(group.GetTiersSet()->TryReadResource(id, &t, int32_t(sizeof t)));
        return std::string(t.TextView(UserTiers::noCompte));
    }
};

// A new number is the highest counter found for the kind plus one, not the last one read: C0012
// then C0007 gives C0013. An empty kind starts at its prefix followed by 001.
TEST_P(UserPlan, ThirdPartiesWithoutNumberContinueTheirKind)
{
    struct Case {
        uint8_t type;
        std::vector<const char*> before;
        std::vector<std::string> after;
    };
    const Case cases[] = {
        // The catch-all 411999 counts for the length only.
        {1, {"411001", "411002", "411999", ""}, {"411001", "411002", "411999", "411003"}},
        {2, {"", ""}, {"401001", "401002"}},
        {1, {"C0012", "C0007", ""}, {"C0012", "C0007", "C0013"}},
        // Lengths 8, 8 and 7: 8.
        {1, {"41100010", "41100020", "4110005", ""}, {"41100010", "41100020", "4110005", "41100021"}},
        // Letters after the prefix count 0; the prefix alone is no number.
        {1, {"411ABC", "411", ""}, {"411ABC", "411001", "411002"}},
        {3, {""}, {"421001"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.after.back());
        std::vector<ResID> ids;
        for (const char* number : c.before)
            ids.push_back(Tiers(("T" + std::to_string(ids.size())).c_str(), c.type, number));
        // Type 5 gets no number, so its text has to be still empty after the call.
        const ResID partner = Tiers("Partenaire", 5, "");
        QLMUserPlan::NumberThirdParties(group.GetTiersSet());
        std::vector<std::string> got;
        for (ResID id : ids)
            got.push_back(Number(id));
        EXPECT_EQ(got, c.after);
        EXPECT_EQ(Number(partner), "");
        ids.push_back(partner);
        // The cases share one group. Records left behind would feed the next case's highest
        // number, so the partner is deleted with the others.
        for (ResID id : ids)
            group.GetTiersSet()->DeleteResource(id);
    }
}

INSTANTIATE_TEST_SUITE_P(OnDisk, UserPlan, ::testing::Values(QLMTestGroupKind::kOnDisk), QLMTestGroupKindName);

} // namespace file_qlm_user_plan_test
