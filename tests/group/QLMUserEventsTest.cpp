// History events of sales documents in an outside address book.
#include "core/CPDate.h"
#include "core/CPPlatformUtils.h"
#include "tests/group/QLMUserLinksFixture.h"

#include <gtest/gtest.h>

namespace {

// A group file with a set of outside links of its own, so that third parties can point at an
// address book record.
class QLMLinkedUserFile : public QLMTestUserFile {
public:
    using QLMTestUserFile::QLMTestUserFile;
    CPResourceSet* GetExternLinksSet() const override { return &fLinks; }

private:
    // The set works on the base class's storage, which exists by the time members are built. It is
    // mutable because the const getter hands out a pointer through which records are added.
    mutable CPResourceSet fLinks{&Storage(), CPFourCC("ELNK"), int32_t(sizeof(QLMExternLink))};
};

// Two third parties differ only in their link: Dupont has one, Durand has none. The inherited
// presenter keeps the questions asked and gives the answer, and the inherited links object
// collects the events written, so a test calls AddFactureEvents and then looks at both.
class QLMUserEventsTest : public QLMUserLinksTest {
protected:
    QLMUserEventsTest() : linked(Services())
    {
        QLMExternLink link;
        InitQLMExternLink(link);
        // The link is added first because Dupont's record stores the id it gets here.
        linkId = AddGroupRecord(*linked.GetExternLinksSet(), "Annuaire", link);
        UserTiers tiers;
        InitUserTiers(tiers);
        tiers.Set(UserTiers::externLinkID, linkId);
        dupont = AddGroupRecord(*linked.GetTiersSet(), "Dupont", tiers);
        tiers.Set(UserTiers::externLinkID, 0);
        durand = AddGroupRecord(*linked.GetTiersSet(), "Durand", tiers);
    }
    // State 3 gives the texts of an invoice and state 1 those of a quote. Both numbers and both
    // dates are filled with different values, so a test sees which of the two was picked.
    static QLMUserFacture Facture(uint8_t etat, ResID client)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.Set(FactureHeader::etat, etat);
        f.header.Set(FactureHeader::client, client);
        f.header.SetText(FactureHeader::numero, std::string_view("FA-12"));
        f.header.SetText(FactureHeader::no_devis, std::string_view("DE-3"));
        f.header.Set(FactureHeader::date, CPMakeDate(2, 5, 2024));
        f.header.Set(FactureHeader::date_devis, CPMakeDate(1, 4, 2024));
        f.header.Set(FactureHeader::echeance, CPMakeDate(2, 6, 2024));
        f.header.Set(FactureHeader::total_ttc, 120.0);
        f.header.Set(FactureHeader::solde, 70.0);
        return f;
    }
    // Expected texts are built with the number formatting helper rather than typed in, so they
    // don't depend on its separators. DateText does the same for dates.
    static std::string Amount(double value)
    {
        Str255 text;
        return std::string(CPPStringView(CPNumberToPString(text, 2, false, value)));
    }

    static std::string DateText(CPDate date)
    {
        Str255 text;
        return CPPStringToUTF8String(CPDateToPString(date, text));
    }

    QLMLinkedUserFile linked;
    ResID linkId = 0, dupont = 0, durand = 0;
};

TEST_P(QLMUserEventsTest, PartPaymentWritesOneEntryWithTheAmountNegated)
{
    // The first two flags choose the document entry and the payment entry; the third says that the
    // document is settled. Only the payment is written here.
    ASSERT_TRUE(linked.AddFactureEvents(Facture(3, dupont), false, true, false, 50.0));
    EXPECT_EQ(UTF8(presenter.asked),
              std::vector<std::string>{"Voulez-vous mettre à jour l'historique de Dupont dans Annuaire ?"});
    ASSERT_EQ(links.events.size(), 1u);
    const QLMHistoryEvent& event = links.events[0];
    EXPECT_EQ(event.title, "QLM Vuvudoreve - Règlement");
    // The balance quoted is the header's 70 as it stands; the payment of 50 is not taken off it
    // again.
    EXPECT_EQ(event.text, "Réglement de " + Amount(50) + "€ de la facture no FA-12, solde : " + Amount(70) + "€.");
    EXPECT_DOUBLE_EQ(event.amount, -50.0);
    EXPECT_EQ(event.tiersName, "Dupont");
    EXPECT_EQ(event.linkName, "Annuaire");
    // A payment written without its document only has to carry some date; the next test fixes the
    // date for the two together.
    EXPECT_NE(event.date, 0u);
}

TEST_P(QLMUserEventsTest, DocumentAndPaymentAskOnceAndWriteTwoEntries)
{
    ASSERT_TRUE(linked.AddFactureEvents(Facture(3, dupont), true, true, true, 70.0));
    // One agreement covers both entries.
    EXPECT_EQ(presenter.asked.size(), 1u);
    ASSERT_EQ(links.events.size(), 2u);
    EXPECT_EQ(links.events[0].title, "QLM Vuvudoreve - Facture");
    EXPECT_EQ(links.events[0].text, "Facture no FA-12 d'un montant de " + Amount(120) + "€, échéance au " +
                                        DateText(CPMakeDate(2, 6, 2024)) +
                                        ", réglée.");
    EXPECT_DOUBLE_EQ(links.events[0].amount, 120.0);
    EXPECT_EQ(links.events[1].text, "Réglement du solde de la facture no FA-12 de " + Amount(70) + "€.");
    // The payment is dated like the document.
    EXPECT_EQ(links.events[1].date, CPMakeDate(2, 5, 2024));

    // A quote: its own number, no amount.
    links.events.clear();
    // The events collected so far were cleared above, so the single entry counted next is the
    // quote's.
    ASSERT_TRUE(linked.AddFactureEvents(Facture(1, dupont), true, false, false, 0));
    ASSERT_EQ(links.events.size(), 1u);
    EXPECT_EQ(links.events[0].text, "Devis no DE-3 d'un montant de " + Amount(120) + "€.");
    EXPECT_DOUBLE_EQ(links.events[0].amount, 0.0);
    EXPECT_EQ(links.events[0].date, CPMakeDate(1, 4, 2024));
}

TEST_P(QLMUserEventsTest, NothingIsWrittenWithoutLinkOrAgreement)
{
    // A third party without link is not asked.
    EXPECT_FALSE(linked.AddFactureEvents(Facture(1, durand), true, false, false, 0));
    // Client 0 means no third party, and 999 is the id of no record. Both are refused before any
    // question, like a third party without link.
    EXPECT_FALSE(linked.AddFactureEvents(Facture(3, 0), true, false, false, 0));
    EXPECT_FALSE(linked.AddFactureEvents(Facture(3, 999), true, false, false, 0));
    EXPECT_TRUE(presenter.asked.empty());

    presenter.answer = false;
    EXPECT_FALSE(linked.AddFactureEvents(Facture(3, dupont), true, true, false, 10));
    // This is the first question of the test, as the three calls above asked none.
    EXPECT_EQ(presenter.asked.size(), 1u);
    EXPECT_TRUE(links.events.empty());

    // The first failing write stops before the second.
    presenter.answer = true;
    // The refusal left the list empty, so the one event counted below comes from this call,
    // although two entries were requested.
    links.failEventAt = 1;
    EXPECT_FALSE(linked.AddFactureEvents(Facture(3, dupont), true, true, false, 10));
    EXPECT_EQ(links.events.size(), 1u);
}

} // namespace

QLM_GROUP_KINDS(QLMUserEventsTest);
