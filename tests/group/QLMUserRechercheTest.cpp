// The search of operations across the group, the VAT settings, the formula
// functions of the currencies, and the report creators.
#include "tests/group/QLMTestUserFile.h"

#include "records/QLMSelectionMask.h"
#include "tests/ui/CPCountingPrintInfo.h"

namespace {

// Checks what the group passes to its services and function chain, using fakes that record each
// call. A search hands its mask to BuildSelection and, if that succeeds, its criteria to
// OpenUserDetail; a report request goes to NewReport. The fixture owns the fakes and gives the
// group plain pointers to them, so they must outlive it. The remaining tests work on the group's
// own records: currencies, VAT settings and identity.
class TestDetails : public QLMUserDetails {
public:
    bool BuildSelection(QLMUserPreferences&, const QLMSelectionMask& mask, std::vector<unsigned char>& criteria) override
    {
        // The label is noted before the compiles check, so a refused mask leaves a trace too.
        labels.emplace_back(mask.TextView(QLMSelectionMask::libelle));
        if (!compiles)
            return false;
        criteria.clear(); // a mask whose lists name nothing compiles to no condition
        return true;
    }
    // The mask is left as it came, so a label seen later in BuildSelection cannot have been
    // supplied here.
    bool ReadSelection(QLMUserPreferences&, const std::vector<unsigned char>& stored, QLMSelectionMask&) override
    {
        read.push_back(stored);
        return true;
    }
    bool OpenUserDetail(QLMUserPreferences&, bool detail, int16_t kind, const std::vector<unsigned char>& criteria,
                        ConstStringPtr title) override
    {
        // The title is copied because the caller may pass a temporary string; of the criteria just
        // the size is kept.
        opened.push_back({detail, kind, criteria.size(), std::string(CPPStringView(title))});
        return true;
    }
    struct Opened {
        bool detail;
        int16_t kind;
        size_t criteriaSize;
        std::string title;
    };
    bool compiles = true;
    std::vector<std::vector<unsigned char>> read;
    std::vector<std::string> labels;
    std::vector<Opened> opened;
};

// A report that counts its printings.
class TestReport : public QLMUserReport {
public:
    explicit TestReport(int& printed) : fPrinted(printed) {}
    void Print() override { ++fPrinted; }

private:
    // Refers to the counter in TestReports, so the count survives the report, which its caller
    // owns and destroys.
    int& fPrinted;
};

class TestReports : public QLMUserReportMaker {
public:
    std::unique_ptr<QLMUserReport> NewReport(QLMUserReportKind kind, QLMUserPreferences&, const void* options,
                                             const void* printFormat) override
    {
        kinds.push_back(kind);
        lastOptions = options;
        // The format arrives untyped, so the cast is valid only if the caller passed a
        // CPPrintFormat. A null format clears the value kept from an earlier report.
        lastPrintInfo = printFormat ? static_cast<const CPPrintFormat*>(printFormat)->GetPrintInfo() : nullptr;
        return std::make_unique<TestReport>(printed);
    }
    std::vector<QLMUserReportKind> kinds;
    const void* lastOptions = nullptr;
    // The print information of the format the report was made with.
    const CPPrintInfo* lastPrintInfo = nullptr;
    int printed = 0;
};


class QLMUserRecherche : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    // Members are built in the order of their declaration, and making the group uses the fakes,
    // the standard functions and the temporary folder. fGroup must therefore stay declared after
    // them and before the reference group; it is then also destroyed before them.
    QLMUserRecherche() : fGroup(MakeTestGroup(GetParam(), Services(), fTemp.Path(), false, &standard)), group(*fGroup) {}
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.details = &details;
        services.reports = &reports;
        return services;
    }
    TestDetails details;
    TestReports reports;
    CPStandardFunctions standard;
    CPTemporaryFolder fTemp;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
};

} // namespace

TEST_P(QLMUserRecherche, ASearchWhoseListsNameNothingOpensAnEmptyDetailList)
{
    QLMSelectionMaskHolder mask;
    // The temporary title lives until the end of this full expression, which covers the whole
    // call.
    EXPECT_TRUE(group.FindOperations(mask.Get(), CPPString("Recherche").GetPtr(), false));
    ASSERT_EQ(details.opened.size(), 1u);
    EXPECT_FALSE(details.opened[0].detail);
    EXPECT_EQ(details.opened[0].kind, 10);
    // Empty criteria are a valid result and still open the list; what prevents it is a false
    // return from BuildSelection, as the second search shows.
    EXPECT_EQ(details.opened[0].criteriaSize, 0u);
    EXPECT_EQ(details.opened[0].title, "Recherche");
    details.compiles = false;
    EXPECT_FALSE(group.FindOperations(mask.Get(), CPPString("Recherche").GetPtr(), true));
    EXPECT_EQ(details.opened.size(), 1u);
}

TEST_P(QLMUserRecherche, AStoredSelectionIsSearchedUnderItsName)
{
    QLMSelectionMaskHolder stored;
    stored.Get().SetText(QLMSelectionMask::libelle, std::string_view("achats"));
    Str255 name;
    CPSetPString(name, "Gros achats");
    // The mask is stored as its raw bytes under id 300, and the record's name later becomes the
    // title of the list.
    group.GetOpSelectionsSet()->AddResource(300, name, &stored.Get(), int32_t(sizeof(QLMSelectionMask)));
    // No record has id 301, so the call must do nothing.
    group.FindOperationsWithSelection(301, true);
    EXPECT_TRUE(details.opened.empty());
    group.FindOperationsWithSelection(300, true);
    // The mask rebuilt from the stored criteria is the one searched.
    EXPECT_EQ(details.labels, std::vector<std::string>{"achats"});
    ASSERT_EQ(details.opened.size(), 1u);
    EXPECT_TRUE(details.opened[0].detail);
    EXPECT_EQ(details.opened[0].title, "Gros achats");
}

TEST_P(QLMUserRecherche, EachCurrencyIsAFunctionBeforeTheChainedOnes)
{
    // Taken from the library itself, so the sums below hold however many functions it offers.
    const int16_t chained = standard.GetFunctionCount();
    AddDevise(group, "EUR", 1.0, 1.0, 1);
    AddDevise(group, "USD", 0.9, 1.0);
    AddDevise(group, "CHF", 1.05, 1.0);
    EXPECT_EQ(group.GetFunctionCount(), 3 + chained);
    // A currency added after the first count must be included in the next one: the total moves
    // from 3 + chained to 4 + chained.
    AddDevise(group, "GBP", 1.15, 1.0);
    CPFunctionsProvider& provider = group;
    EXPECT_EQ(provider.GetFunctionCount(), 4 + chained);
}

TEST_P(QLMUserRecherche, ACurrencyFunctionConvertsAtTheCurrencysRate)
{
    AddDevise(group, "EUR", 1.0, 1.0, 1);
    const ResID usd = AddDevise(group, "USD", 0.9, 1.0, 0, "$");
    AddDevise(group, "CHF", 1.05, 1.0);
    CPFunctionsProvider& provider = group;
    CPFunctionInfo info;
    // Functions are numbered from 1, currencies first: EUR is 1, USD 2 and CHF 3. Number 4 is
    // therefore the first function of the chained library.
    provider.GetFunctionInfo(2, info);
    EXPECT_EQ(CPPStringView(info.name), "DevUSD");
    EXPECT_EQ(CPPStringView(info.arguments), "val");
    CPFunctionInfo first;
    standard.GetFunctionInfo(1, first);
    provider.GetFunctionInfo(4, info);
    EXPECT_EQ(CPPStringView(info.name), CPPStringView(first.name));

    // Two results come back: the return value tells whether some function took the name, and
    // accepted whether it could work with the arguments.
    const auto call = [&](const char* name, CPFormulaArgs args, double& value, bool& accepted) {
        Str255 p;
        return provider.CallFunction(CPSetPString(p, name), args, value, accepted);
    };
    CPFormulaArgs ten;
    ten.count = 1;
    ten.values[0] = 10;
    double value = 0;
    bool accepted = false;
    EXPECT_TRUE(call("DevUSD", ten, value, accepted));
    EXPECT_TRUE(accepted);
    // 10 × 0.9 / 1.0 = 9.
    EXPECT_DOUBLE_EQ(value, 9.0);
    // The rate is taux over base.
    Devise devise;
    group.GetDevisesSet()->ReadResource(usd, &devise, int32_t(sizeof devise));
    devise.Set(Devise::base, 2.0);
    // Writing the record is enough to change the next call, with no refresh in between: 10 × 0.9 /
    // 2.0 = 4.5.
    group.GetDevisesSet()->WriteResource(usd, &devise, int32_t(sizeof devise));
    EXPECT_TRUE(call("DevUSD", ten, value, accepted));
    EXPECT_DOUBLE_EQ(value, 4.5);
    // By the symbol too; without a number the call is handled and refused.
    EXPECT_TRUE(call("$", ten, value, accepted));
    EXPECT_DOUBLE_EQ(value, 4.5);
    // A marker no conversion here would give, to show that a refused call leaves the caller's
    // value alone.
    value = -1;
    EXPECT_TRUE(call("DevUSD", CPFormulaArgs{}, value, accepted));
    EXPECT_FALSE(accepted);
    EXPECT_EQ(value, -1);
    // Names are exact; the others go down the chain.
    EXPECT_TRUE(call("ABS", ten, value, accepted));
    // The lower-case name matches neither a currency nor a chained function, so the call itself
    // returns false.
    EXPECT_FALSE(call("devusd", ten, value, accepted));
}

TEST_P(QLMUserRecherche, VATSettingsAreKeptWithTheOtherRecords)
{
    QLMUserCalculTVAPrefs prefs;
    group.GetCalculTVAPrefs(prefs);
    prefs.Bytes()[4] = 1;
    group.SetCalculTVAPrefs(prefs);
    group.SavePrefsRecords();
    // Read after SavePrefsRecords, which brings the settings into the preferences set as a record
    // of 20 bytes.
    EXPECT_EQ(group.GetPreferencesSet()->GetResourceSize(1021), 20u);
    // A second object, so the byte checked below must come from the group and not from the one
    // edited above.
    QLMUserCalculTVAPrefs read;
    group.GetCalculTVAPrefs(read);
    EXPECT_EQ(read.Bytes()[4], 1);
}

TEST_P(QLMUserRecherche, ReportsAreMadeByTheReportMaker)
{
    const int options = 0;
    auto report = group.NewReport(QLMUserReportKind::kGrandLivre, &options, nullptr);
    EXPECT_NE(report, nullptr);
    EXPECT_EQ(reports.kinds, (std::vector<QLMUserReportKind>{QLMUserReportKind::kGrandLivre}));
    // The options are passed through untouched: the address is compared, not the content.
    EXPECT_EQ(reports.lastOptions, &options);
    // A group without services has no report maker and answers null.
    QLMTestUserFile bare{QLMUserServices{}};
    EXPECT_EQ(bare.NewReport(QLMUserReportKind::kTVA, nullptr, nullptr), nullptr);
}

TEST_P(QLMUserRecherche, TheVATReportIsPrintedOnlyAfterTheConfirmedPageLayout)
{
    // This object is never passed to the group, yet the layout runs on it and the report's format
    // refers to it. It must exist before the first print call.
    CPCountingPrintInfo layout;
    const int parameters = 7;
    // Cancelled: no report is made, nothing printed.
    layout.confirmLayout = false;
    EXPECT_FALSE(group.PrintVATReport(&parameters));
    EXPECT_EQ(layout.layouts, 1);
    EXPECT_TRUE(reports.kinds.empty());
    EXPECT_EQ(reports.printed, 0);

    layout.confirmLayout = true;
    EXPECT_TRUE(group.PrintVATReport(&parameters));
    // One entry in total, which also confirms that the cancelled attempt left none.
    EXPECT_EQ(reports.kinds, (std::vector<QLMUserReportKind>{QLMUserReportKind::kTVA}));
    EXPECT_EQ(reports.lastOptions, &parameters);
    EXPECT_EQ(reports.lastPrintInfo, &layout);
    EXPECT_EQ(reports.printed, 1);

    // Without a report maker the layout runs and nothing is printed.
    QLMTestUserFile bare{QLMUserServices{}};
    EXPECT_FALSE(bare.PrintVATReport(&parameters));
    // One layout for each call: cancelled, confirmed, and the one of the bare group.
    EXPECT_EQ(layout.layouts, 3);
    EXPECT_EQ(reports.printed, 1);
}

TEST_P(QLMUserRecherche, IdentityVariablesComeFromTheIdentityRecord)
{
    QLMUserAddressPrefs identity;
    group.GetAddress(identity);
    // This is a copy, so edits reach the group only after Set puts it back into identity and
    // SetAddress stores that. Starting from GetAddress keeps the fields not touched here.
    QLMUserAddress address = identity.Get(QLMUserAddressPrefs::address);
    address.SetText(QLMUserAddress::company, "Atelier Martin");
    address.SetText(QLMUserAddress::codeAPE, "1623Z");
    identity.Set(QLMUserAddressPrefs::address, address);
    group.SetAddress(identity);
    Str255 value;
    CPVariablesProvider& provider = group;
    Str255 name;
    CPUTF8StringToPString("Soci\xC3\xA9t\xC3\xA9", name);
    ASSERT_TRUE(provider.GetVariableValue(name, false, value));
    EXPECT_EQ(Text(value), "Atelier Martin");
    ASSERT_TRUE(provider.GetVariableValue(CPPString("CodeAPE").GetPtr(), false, value));
    EXPECT_EQ(Text(value), "1623Z");
    // An unknown name is reported by the return value, which lets a caller tell it from a variable
    // that is empty.
    EXPECT_FALSE(provider.GetVariableValue(CPPString("Inconnu").GetPtr(), false, value));
    EXPECT_EQ(group.GetTVAModule(), nullptr);
}

QLM_GROUP_KINDS(QLMUserRecherche);
