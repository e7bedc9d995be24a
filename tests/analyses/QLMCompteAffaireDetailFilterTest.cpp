// The detail filters of a deal, a third party and a VAT rate on a recording
// detail list: which operation and sub-operation lines each keeps, the
// description that follows the record's name, and the month forms.
#include "analyses/QLMCompteAffaireDetailFilter.h"
#include "core/CPPString.h"
#include "records/CategorieRecords.h"
#include "records/OperationRecords.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/analyses/QLMDetailRecorder.h"

#include <optional>

namespace QLMCompteAffaireDetailFilterTest {

namespace {

class AffaireDetailFilterTest : public QLMTwoAccountsInOneGroup {
protected:
    uint32_t Add(Operation op)
    {
        uint32_t position = 0;
        courant.AddOperation(op, position, false);
        return position;
    }
    // A sub-operation with the operation's fields but those given.
    void AddSous(uint32_t position, double montant, CPField<int16_t> field, ResID id,
                 CPField<int16_t> other = SousOperation::affaire, std::optional<ResID> otherId = std::nullopt)
    {
        Operation op;
        courant.ReadOperation(position, op);
        SousOperation s = MakeSousOp(op, montant);
        s.Set(field, id);
        if (otherId)
            s.Set(other, *otherId);
        uint32_t sPosition = 0;
        courant.AddSousOperation(position, s, sPosition);
    }
    ResID AddAffaire(const char* name)
    {
        UserAffaire affaire;
        InitUserAffaire(affaire);
        return AddRecord(static_cast<CPResourceSet_T<UserAffaire>&>(*courant.GetAffairesSet()), name, affaire);
    }
    // An operation of its date's month.
    static Operation Op(const char* libelle, double montant, CPDate date)
    {
        Operation op = MakeOp(libelle, montant, kOpPrevu, date);
        op.Set(Operation::mois, int16_t(2));
        return op;
    }
    static std::string Description(QLMDetailFilter& filter, bool longOne = false)
    {
        Str255 text;
        longOne ? filter.GetLongDescription(text) : filter.GetDescription(text);
        return std::string(CPPStringView(text));
    }

    CPBroadcaster application;
};

TEST_F(AffaireDetailFilterTest, DealLinesAreTheOperationsAndSubOperationsOfTheirOwn)
{
    const ResID d = AddAffaire("D");
    const ResID e = AddAffaire("E");
    // Op 1: deal D, whole. Op 2: no deal, split into D and E. Op 3: deal D,
    // wholly covered by a sub-operation without deal.
    Operation op1 = Op("1", -100, Day(1, 2, 2025));
    op1.Set(Operation::affaire, d);
    Add(op1);
    const uint32_t op2 = Add(Op("2", -100, Day(2, 2, 2025)));
    AddSous(op2, -30, SousOperation::affaire, d);
    AddSous(op2, -70, SousOperation::affaire, e);
    Operation op3 = Op("3", -50, Day(3, 2, 2025));
    op3.Set(Operation::affaire, d);
    AddSous(Add(op3), -50, SousOperation::affaire, 0);

    QLMDetailRecorder detail;
    detail.Open(std::make_unique<QLMCompteAffaireDetailFilter>(courant, d, &application));
    EXPECT_EQ(detail.Amounts(kDetailOperation), std::vector<double>{-100});
    EXPECT_EQ(detail.Amounts(kDetailSousOperation), std::vector<double>{-30});
    EXPECT_EQ(detail.Filter().GetKind(), 40);
    EXPECT_EQ(detail.Filter().GetSortColumn(), 2);

    // Id 0 keeps what carries no deal: op 3's sub-operation and nothing of op 1.
    QLMDetailRecorder none;
    none.Open(std::make_unique<QLMCompteAffairesMonthDetailFilter>(courant, false, kDetailAllStates, 2, 2, 2, 2025,
                                                                   &application));
    EXPECT_EQ(none.Amounts(kDetailOperation), std::vector<double>{});
    EXPECT_EQ(none.Amounts(kDetailSousOperation), std::vector<double>{-50});
    EXPECT_EQ(none.Filter().GetKind(), 10);
    EXPECT_TRUE(none.Filter().SplitsSousOps());
}

TEST_F(AffaireDetailFilterTest, VatRateAndThirdPartyGoByTheSubOperationsOwnField)
{
    const ResID rate = AddTauxTVA(courant, "Normal", 20.0);
    Operation op = MakeOp("split", -100, kOpPrevu, Day(1, 2, 2025));
    op.Set(Operation::tva, rate);
    op.Set(Operation::tiers, 7);
    const uint32_t position = Add(op);
    // Each sub-operation starts with the operation's fields; only its own count.
    AddSous(position, -40, SousOperation::tva, rate, SousOperation::tiers, 0);
    AddSous(position, -60, SousOperation::tva, 0);

    QLMDetailRecorder tva;
    tva.Open(std::make_unique<QLMCompteTauxTVADetailFilter>(courant, rate, &application));
    // The operation is wholly split: only the sub-operation of that rate.
    EXPECT_EQ(tva.Amounts(kDetailOperation), std::vector<double>{});
    EXPECT_EQ(tva.Amounts(kDetailSousOperation), std::vector<double>{-40});
    EXPECT_EQ(tva.Filter().GetKind(), 41);
    QLMDetailRecorder tiers;
    tiers.Open(std::make_unique<QLMCompteTiersDetailFilter>(courant, 7, &application));
    EXPECT_EQ(tiers.Amounts(kDetailSousOperation), std::vector<double>{-60});
    EXPECT_EQ(tiers.Filter().GetKind(), 42);
}

TEST_F(AffaireDetailFilterTest, DescriptionFollowsTheName)
{
    const ResID d = AddAffaire("D");
    QLMCompteAffaireDetailFilter filter(courant, d, &application);
    EXPECT_EQ(Description(filter), "TTC, D");
    EXPECT_EQ(Description(filter, true), "Courant (Affaire) {D\216tail : TTC, D}");
    Str255 renamed;
    CPSetPString(renamed, "Chantier");
    courant.GetAffairesSet()->SetResourceName(d, renamed);
    EXPECT_EQ(Description(filter), "TTC, Chantier");
    courant.GetAffairesSet()->DeleteResource(d);
    EXPECT_EQ(Description(filter), "TTC, ");
    // A record never stored: the separator and no name.
    QLMCompteAffaireDetailFilter unknown(courant, 99, &application);
    EXPECT_EQ(Description(unknown), "TTC, ");
    QLMCompteTiersMonthDetailFilter month(courant, false, kDetailAllStates, 2, 2, 2, 2025, &application);
    Str255 kind;
    month.GetKindName(kind);
    EXPECT_EQ(CPPStringView(kind), "Mois");
}

} // namespace

} // namespace QLMCompteAffaireDetailFilterTest
