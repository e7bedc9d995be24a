// Detail windows of an account: by selection mask, saved selection and statement.
#include "tests/account/QLMTwoAccountsFixture.h"

#include "records/QLMSelectionMask.h"

namespace {

// Counts its living instances in an int owned by the test double, so that a test can tell whether
// the criteria were freed. The int has to outlive each instance.
struct Criteria : QLMDetailCriteria {
    explicit Criteria(int& alive) : fAlive(alive) { ++fAlive; }
    ~Criteria() override { --fAlive; }
    int& fAlive;
};

// The base class ties the window to the account, which deletes it on closing; the counter shows
// that this happened.
struct DetailWindow : QLMCompteModuleLink {
    DetailWindow(QLMCompte& compte, int& alive) : QLMCompteModuleLink(compte), fAlive(alive) { ++fAlive; }
    ~DetailWindow() override { --fAlive; }
    int& fAlive;
};

// Records what the account asks; refuses masks whose label is "vide".
struct RecordingDetailWindows : QLMCompteDetailWindows {
    std::unique_ptr<QLMDetailCriteria> BuildCriteria(QLMCompte&, const QLMSelectionMask& mask) override
    {
        // Counted before the refusal, so built tells whether the account got as far as asking,
        // even when no criteria come back.
        ++built;
        if (mask.TextView(QLMSelectionMask::libelle) == "vide")
            return nullptr;
        return std::make_unique<Criteria>(criteria);
    }
    QLMCompteModuleLink* OpenSelectionDetail(QLMCompte& compte, std::unique_ptr<QLMDetailCriteria> c,
                                             const QLMSelectionMask& mask, ConstStringPtr name) override
    {
        EXPECT_NE(c, nullptr);
        names.push_back(Text(name));
        labels.emplace_back(mask.TextView(QLMSelectionMask::libelle));
        // Thrown after the criteria were handed over: c is owned here, so unwinding frees it and
        // the count of living criteria returns to 0.
        if (failWindow)
            throw CPException(-108);
        // Keeps the criteria alive beyond this call, as a real window would; the next opening
        // frees the previous ones.
        held = std::move(c);
        return new DetailWindow(compte, windows);
    }
    QLMCompteModuleLink* OpenReleveDetail(QLMCompte& compte, ConstStringPtr releve) override
    {
        releves.push_back(Text(releve));
        return new DetailWindow(compte, windows);
    }

    int built = 0;
    int criteria = 0; // alive
    int windows = 0;  // alive
    bool failWindow = false;
    // Declared after the criteria counter and therefore destroyed before it, which matters because
    // the destructor of what it holds counts down there.
    std::unique_ptr<QLMDetailCriteria> held;
    std::vector<std::string> names, labels, releves;
};

// The account with a saved-selections set.
class QLMSelectionsCompte : public QLMTestCompte {
public:
    using QLMTestCompte::QLMTestCompte;
    CPResourceSet* GetSelectionsSet() override { return &fSelections; }

    ResID AddSelection(const char* name, const char* libelle)
    {
        QLMSelectionMaskHolder mask;
        mask.Get().SetText(QLMSelectionMask::libelle, std::string_view(libelle));
        const ResID id = fSelections.NewUniqueId();
        CPPString text(name);
        // The size given here must be the record size with which fSelections was created, since
        // the mask is stored as raw bytes.
        fSelections.AddResource(id, text.GetPtr(), &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
        return id;
    }

private:
    CPResourceSet fSelections{&Storage(), CPFourCC("SEL "), int32_t(sizeof(QLMSelectionMask))};
};

class DetailsTest : public QLMTwoAccountsInOneGroup {
protected:
    // Installed for the length of one test. The destructor restores the previous windows while
    // details still exists, so the global pointer is never left on a dead object.
    DetailsTest() { previous = QLMSetCompteDetailWindows(&details); }
    ~DetailsTest() override { QLMSetCompteDetailWindows(previous); }

    // Returns the holder it was given, which lets a test fill the label and take the mask in a
    // single expression.
    static QLMSelectionMaskHolder& Mask(QLMSelectionMaskHolder& holder, const char* libelle)
    {
        holder.Get().SetText(QLMSelectionMask::libelle, std::string_view(libelle));
        return holder;
    }

    RecordingDetailWindows details;
    QLMCompteDetailWindows* previous = nullptr;
};

TEST_F(DetailsTest, ASelectionOpensAWindowThatClosesWithTheAccount)
{
    QLMSelectionMaskHolder mask;
    // Taken as a starting point, because the account may already have modules of its own.
    const int32_t modules = courant.CountModules();
    QLMCompteModuleLink* window = courant.ShowSelectionDetail(Mask(mask, "Loyer").Get(), PStr("personnalis\216").GetPtr());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(courant.CountModules(), modules + 1);
    EXPECT_EQ(details.names, std::vector<std::string>{"personnalis\216"});
    EXPECT_EQ(details.labels, std::vector<std::string>{"Loyer"});

    ASSERT_NE(courant.ShowReleveDetail(PStr("00012").GetPtr()), nullptr);
    EXPECT_EQ(details.releves, std::vector<std::string>{"00012"});
    EXPECT_EQ(details.windows, 2);

    // Closing deletes both windows. It has to happen while details is alive, since their
    // destructors count down in it.
    courant.Close();
    EXPECT_EQ(details.windows, 0);
}

TEST_F(DetailsTest, NoCriteriaOrAFailingWindowOpensNothingAndFreesWhatWasBuilt)
{
    QLMSelectionMaskHolder empty;
    EXPECT_EQ(courant.ShowSelectionDetail(Mask(empty, "vide").Get(), PStr("x").GetPtr()), nullptr);
    EXPECT_TRUE(details.names.empty());

    details.failWindow = true;
    QLMSelectionMaskHolder mask;
    // The count must be the same after the exception: a window that failed to open leaves no link
    // in the account.
    const int32_t modules = courant.CountModules();
    EXPECT_THROW(courant.ShowSelectionDetail(Mask(mask, "Loyer").Get(), PStr("x").GetPtr()), CPException);
    EXPECT_EQ(details.criteria, 0);
    EXPECT_EQ(courant.CountModules(), modules);

    // Without detail windows installed nothing opens.
    QLMSetCompteDetailWindows(nullptr);
    EXPECT_EQ(courant.ShowReleveDetail(PStr("00012").GetPtr()), nullptr);
    EXPECT_EQ(courant.ShowSelectionDetail(mask.Get(), PStr("x").GetPtr()), nullptr);
}

TEST_F(DetailsTest, ASavedSelectionOpensUnderItsNameAndAnUnknownIdOpensNothing)
{
    QLMSelectionsCompte compte(&container, &group, "Titres");
    compte.OpenDocument();
    const ResID id = compte.AddSelection("Courses", "Supermarch\216");

    EXPECT_EQ(compte.ShowSavedSelectionDetail(ResID(id + 1)), nullptr);
    EXPECT_EQ(courant.ShowSavedSelectionDetail(id), nullptr); // no selections set
    // Both refusals come before any criteria are built: one for an id that the set does not hold,
    // the other for an account with no set at all.
    EXPECT_EQ(details.built, 0);

    // The window takes the name of the saved resource, and the mask read back from it carries the
    // stored label.
    ASSERT_NE(compte.ShowSavedSelectionDetail(id), nullptr);
    EXPECT_EQ(details.names, std::vector<std::string>{"Courses"});
    EXPECT_EQ(details.labels, std::vector<std::string>{"Supermarch\216"});
    compte.Close();
    EXPECT_EQ(details.windows, 0);
}

} // namespace
