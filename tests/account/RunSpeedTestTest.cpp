// The speed test walks the account and shows its ticks in an error alert.
#include "account/RunSpeedTest.h"
#include "tests/account/QLMTwoAccountsFixture.h"

namespace {

class SpeedTest : public QLMTwoAccountsInOneGroup {};

TEST_F(SpeedTest, ShowsTheTicksOfTheWalk)
{
    for (int i = 0; i < 3; ++i) {
        Operation op = MakeOp("x", -1, kOpEngage, Day(1, 3, 2025));
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        SousOperation s = MakeSousOp(op, -1);
        uint32_t sp = 0;
        courant.AddSousOperation(position, s, sp);
    }
    RunSpeedTest(courant);
    RunSpeedTest(carte); // no operations: the time of the empty walk
    ASSERT_EQ(presenter.shown.size(), 2u);
    for (const std::string& alert : presenter.shown) {
        EXPECT_EQ(alert.rfind("Erreur", 0), 0u) << alert;
        EXPECT_NE(alert.find(", Test de vitesse"), std::string::npos) << alert;
    }
}

} // namespace
