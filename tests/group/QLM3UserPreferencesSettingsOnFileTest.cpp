// What a command changes of the company's settings is on the company file when the command returns: each of the
// group's settings records changed through its setter, the files copied as a kill leaves them, and the copy opened
// holds the record as the group holds it; the same after the group was closed and opened again. The dialogs'
// positions, the windows' own, wait for the closing.
#include "tests/documents/QLMCrashHarness.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace file_qlm_3_user_preferences_settings_on_file_test {

namespace fs = std::filesystem;

struct Record {
    ResID id;
    // Changes the group's record (its last byte, which no setter reads back) and answers it as bytes.
    std::function<std::string(QLMUserPreferences&)> change;
    std::function<std::string(QLMUserPreferences&)> read;
};

template <class Type>
Record MakeRecord(ResID id, void (QLMUserPreferences::*get)(Type&) const,
                  void (QLMUserPreferences::*set)(const Type&))
{
    auto bytes = [](const Type& record) { return std::string(reinterpret_cast<const char*>(&record), sizeof(Type)); };
    return {id,
            [=](QLMUserPreferences& group) {
                Type record;
                (group.*get)(record);
                reinterpret_cast<unsigned char*>(&record)[sizeof(Type) - 1] ^= 0x01;
                (group.*set)(record);
                (group.*get)(record);
                return bytes(record);
            },
            [=](QLMUserPreferences& group) {
                Type record;
                (group.*get)(record);
                return bytes(record);
            }};
}

std::vector<Record> Records()
{
    std::vector<Record> records;
#define QLM_TEST_RECORD(id, name, Type, Stem, defaults) \
    records.push_back(MakeRecord<Type>(id, &QLMUserPreferences::Get##Stem, &QLMUserPreferences::Set##Stem));
    QLM_USER_PREF_RECORDS(QLM_TEST_RECORD)
#undef QLM_TEST_RECORD
    return records;
}

TEST_F(QLM3UserTest, EverySettingsRecordIsOnTheFileWhenItsSetterReturns)
{
    { auto created = Open(true); }
    for (const Record& record : Records()) {
        SCOPED_TRACE(record.id);
        std::string changed;
        {
            auto group = Open(false);
            changed = record.change(*group);
            const fs::path killed = fDir / "tue";
            fs::remove_all(killed);
            QLMCopyAsAKillLeavesThem(fDir, killed);
            auto copy = std::make_unique<QLM3UserPreferences>(Services(), Spec("tue/Maison.soc"));
            copy->Open(false, false, true, false, true);
            EXPECT_TRUE(record.read(*copy) == changed) << "after a kill";
        }
        auto reopened = Open(false);
        EXPECT_TRUE(record.read(*reopened) == changed) << "after a restart";
    }
}

// The invoice number taken: a kill after it leaves the counter past it, and the next number proposed follows.
TEST_F(QLM3UserTest, ASalesNumberTakenIsPassedByTheCounterOnTheFile)
{
    { auto created = Open(true); }
    auto group = Open(false);
    int64_t counter = 0;
    Str255 taken, next;
    group->GetNextFactureNumber(counter, CPGetCurrentDate(), taken, true);
    group->GetNextFactureNumber(counter, CPGetCurrentDate(), next, false);
    QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
    auto copy = std::make_unique<QLM3UserPreferences>(Services(), Spec("tue/Maison.soc"));
    copy->Open(false, false, true, false, true);
    Str255 proposed;
    copy->GetNextFactureNumber(counter, CPGetCurrentDate(), proposed, false);
    EXPECT_EQ(CPPStringView(proposed), CPPStringView(next));
    EXPECT_NE(CPPStringView(proposed), CPPStringView(taken));
}

// A budget amount, a currency's rate and a VAT declaration, written as their commands write them: the company
// file as a kill leaves it holds each.
TEST_F(QLM3UserTest, ABudgetAmountARateAndADeclarationAreOnTheFileAsAKillLeavesIt)
{
    { auto created = Open(true); }
    auto group = Open(false);
    Poste poste;
    InitPoste(poste);
    Str255 name;
    group->GetPostesSet()->AddResource(200, CPSetPString(name, "Loyer"), &poste, int32_t(sizeof poste));
    PosteExtraItem item;
    InitPosteExtraItem(item);
    item.SetText(PosteExtraItem::formula, "=100");
    group->SetBudgetItem(200, 3, 2024, item);
    Devise devise;
    InitDevise(devise);
    devise.Set(Devise::taux, 1.0825);
    group->GetDevisesSet()->AddResource(group->GetDevisesSet()->NewUniqueId(), CPSetPString(name, "USD"), &devise,
                                        int32_t(sizeof devise));
    DeclarationTVA declaration;
    InitDeclarationTVA(declaration);
    CPResourceSet* declarations = group->FindGroupSet(CPFourCC("DTVA"));
    declarations->AddResource(declarations->NewUniqueId(), CPSetPString(name, "Mars 2024"), &declaration,
                              int32_t(sizeof declaration));
    QLMCopyAsAKillLeavesThem(fDir, fDir / "tue");
    auto copy = std::make_unique<QLM3UserPreferences>(Services(), Spec("tue/Maison.soc"));
    copy->Open(false, false, true, false, true);
    PosteExtraItem read;
    ASSERT_TRUE(copy->GetBudgetItem(200, 3, 2024, read));
    EXPECT_EQ(read.TextView(PosteExtraItem::formula), "=100");
    CPResourceSet* rates = copy->GetDevisesSet();
    ASSERT_TRUE(rates->HasNamedResource(CPSetPString(name, "USD")));
    Devise stored;
    rates->ReadResource(rates->GetIdOfName(name), &stored, int32_t(sizeof stored));
    EXPECT_EQ(stored.Get(Devise::taux), 1.0825);
    EXPECT_TRUE(copy->FindGroupSet(CPFourCC("DTVA"))->HasNamedResource(CPSetPString(name, "Mars 2024")));
}

} // namespace file_qlm_3_user_preferences_settings_on_file_test
