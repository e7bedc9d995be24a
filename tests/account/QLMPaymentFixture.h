// A register whose account can send payment files: the holder, the bank
// settings of a SEPA emitter, a third party with valid bank details and a
// mandate, the group's own set of third parties, and helpers that add
// payments, make selections, run the check and write the files' texts.
#pragma once

#include "account/payments/QLMCFONBWriter.h"
#include "account/payments/QLMPaymentFiles.h"
#include "account/payments/QLMSEPAWriter.h"
#include "tests/account/QLMPaymentTestData.h"
#include "tests/account/QLMCompteListFixture.h"
#include "tests/core/CPFileTestSupport.h"

#include <cstdlib>
#include <fstream>

// MakeTiers hands this over with its blanks, which QLMSetTestTiersBank drops before cutting the 27
// characters left: FR14, bank 20041, branch 01005, account 0500013M026, key 06.
inline const char* const kQLMTestTiersIBAN = "FR14 2004 1010 0505 0001 3M02 606";

inline std::string QLMTestSchemaPath(const char* name) { return std::string(QLM_TEST_SOURCE_DIR) + "/../data/" + name; }

// Runs the command through the shell with both output streams sent to the log. The log is read
// back whether or not the command succeeded, so a failing test can print what the tool said; true
// means an exit status of zero. The log's path goes between single quotes and so must not contain
// one.
inline bool QLMRunTestCommand(const std::string& command, const std::filesystem::path& log, std::string& output)
{
    const bool ok = std::system((command + " > '" + log.string() + "' 2>&1").c_str()) == 0;
    output = CPReadTextFile(log);
    return ok;
}

class QLMPaymentFixture : public QLMCompteListTest {
public:
    // Open to the tables of cases that set an account up.
    using QLMCompteListTest::Change;
    using QLMCompteListTest::compte;
    using QLMCompteListTest::group;

    // Sets up the valid case that tests then spoil one setting at a time through SetBanque,
    // SetEmetteur or a third party of their own.
    QLMPaymentFixture()
    {
        QLMUserAddress holder{};
        holder.SetText(QLMUserAddress::company, std::string_view("Quillmont SARL"));
        holder.SetText(QLMUserAddress::lastName, std::string_view("Durand"));
        compte.SetAddress(holder);
        compte.SetBanque(QLMTestSEPABanque());
        group.groupTiers = &groupTiers;
        dupont = AddTiers("Dupont", MakeTiers());
    }

    // GetBanque fills a copy, so the edited settings must be written back; fields the edit leaves
    // alone keep their values.
    void SetBanque(const std::function<void(QLMCompteBanqueInfos&)>& edit)
    {
        QLMCompteBanqueInfos banque;
        compte.GetBanque(banque);
        edit(banque);
        compte.SetBanque(banque);
    }
    void SetEmetteur(const char* text)
    {
        SetBanque([&](QLMCompteBanqueInfos& b) { b.SetText(QLMCompteBanqueInfos::noEmetteur, std::string_view(text)); });
    }

    static UserTiers MakeTiers(const char* iban = kQLMTestTiersIBAN)
    {
        UserTiers t{};
        QLMSetTestTiersBank(t, iban, "BNPAFRPP");
        t.SetText(UserTiers::banqueName, std::string_view("BNP Paribas"));
        t.SetText(UserTiers::numeroMandat, std::string_view("MANDAT-001"));
        t.Set(UserTiers::dateMandat, CPMakeDate(1, 2, 2023));
        t.SetText(UserTiers::noCompte, std::string_view("411DUP"));
        return t;
    }
    // Without a set, the record goes to the account's own third parties; pass groupTiers to put it
    // in the group's. The set must hold UserTiers records, as the cast is not checked. The name
    // becomes a Mac Roman Pascal string, and the id returned is what Operation::tiers refers to.
    ResID AddTiers(const char* name, const UserTiers& record, CPResourceSet* set = nullptr)
    {
        auto& tiers = static_cast<CPResourceSet_T<UserTiers>&>(set ? *set : *compte.GetTiersSet());
        const ResID id = tiers.NewUniqueId();
        Str255 text = {0};
        CPSetPString(text, CPUTF8ToMacRomanBytes(name));
        tiers.AddRecord(id, text, record);
        return id;
    }
    // A third party of 0 stands for dupont here, so a payment without any must be changed after it
    // is added.
    uint32_t AddPayment(const char* libelle, double montant, ResID tiers = 0)
    {
        return Add(libelle, montant, Day(1, 3, 2024), kOpPrevu,
                   [&](Operation& op) { op.Set(Operation::tiers, tiers ? tiers : dupont); });
    }
    // A fresh register with those operations selected in its view.
    void SelectOperations(std::initializer_list<uint32_t> operations)
    {
        SelectOperations(std::vector<uint32_t>(operations));
    }
    void SelectOperations(const std::vector<uint32_t>& operations)
    {
        // The list is opened before the search because FindOperationRow looks the operations up in
        // its rows; selected then holds line numbers, not operation numbers.
        OpenList();
        view.selected.clear();
        for (uint32_t op : operations) {
            uint32_t line = 0;
            EXPECT_TRUE(list->FindOperationRow(op, line));
            view.selected.push_back(line);
        }
    }
    Operation Read(uint32_t op)
    {
        Operation out;
        compte.ReadOperation(op, out);
        return out;
    }
    // With withGroupRow, a group row bearing the first operation's number comes first, so the
    // operations must not be empty: begin() is dereferenced.
    static QLMPaymentRows Rows(std::initializer_list<uint32_t> operations, bool withGroupRow = false)
    {
        QLMPaymentRows rows;
        if (withGroupRow)
            rows.AddItem(MakeListRow(kListRowGroup, *operations.begin(), 0));
        for (uint32_t op : operations)
            rows.AddItem(MakeListRow(kListRowOperation, op, 0));
        return rows;
    }

    // The check with alerts: its single message, or "" when it passes.
    std::string Check(const QLMPaymentRows& rows, int16_t kind)
    {
        // Cleared so that the count below covers this check's messages alone.
        presenter.shown.clear();
        const bool passed = OpenList().CheckTeletransmission(rows, kind, true);
        // A refusal must give exactly one alert and a success none.
        EXPECT_EQ(presenter.shown.size(), passed ? 0u : 1u);
        return passed || presenter.shown.empty() ? std::string() : CPMacRomanBytesToUTF8(presenter.shown.front());
    }

    std::string Virements(const QLMPaymentRows& rows, const char* reference = "REM-1")
    {
        // OpenList comes first: the source below is built on list.
        OpenList();
        CPPString ref(reference);
        return QLMSEPAWriter(QLMPaymentSource(*list)).MakeVirements(rows, ref, Day(5, 3, 2024));
    }
    std::string Prelevements(const QLMPaymentRows& rows, int16_t sequence = 1)
    {
        OpenList();
        CPPString ref("REM-2");
        return QLMSEPAWriter(QLMPaymentSource(*list)).MakePrelevements(rows, ref, Day(5, 3, 2024), sequence);
    }
    std::vector<std::string> CFONB(int16_t kind, const QLMPaymentRows& rows, const char* reference = "123")
    {
        OpenList();
        CPPString ref(reference);
        // The two writers share this source. An LCR also takes a second date, 31 March 2024; the
        // other kinds go through MakeRemise with the one date.
        const QLMPaymentSource source(*list);
        const std::string text = kind == kQLMTeleLCR
                                     ? QLMCFONBWriter(source).MakeLCR(rows, ref, Day(5, 3, 2024), Day(31, 3, 2024))
                                     : QLMCFONBWriter(source).MakeRemise(kind, rows, ref, Day(5, 3, 2024));
        std::vector<std::string> records;
        size_t p = 0;
        // p is the start of the current record. "AB\r\nCD\r\n" moves it from 0 to 4 to 8, the
        // text's size; a last record without its CR LF would leave p short and fail the
        // expectation below.
        for (size_t end = text.find("\r\n"); end != std::string::npos; p = end + 2, end = text.find("\r\n", p))
            records.push_back(text.substr(p, end - p));
        EXPECT_EQ(p, text.size()) << "every record ends with CR LF";
        return records;
    }
    // Positions first..last (1-based, inclusive) of a record.
    static std::string At(const std::string& record, size_t first, size_t last)
    {
        // At(record, 3, 5) takes three characters from index 2.
        return record.substr(first - 1, last - first + 1);
    }

    bool Validates(const std::string& xml, const char* schema, std::string& output)
    {
        const std::filesystem::path file = folder.Path() / "file.xml";
        // The stream is a temporary, closed at the end of this statement, so the whole file is on
        // disk when xmllint opens it. Binary mode keeps the line ends as written.
        std::ofstream(file, std::ios::binary) << xml;
        return QLMRunTestCommand("xmllint --noout --schema '" + QLMTestSchemaPath(schema) + "' '" + file.string() + "'",
                   folder.Path() / "xmllint.log", output);
    }

    // Declared before groupTiers, which is built on its address: members are built in this order
    // and destroyed in the reverse one.
    MemoryResourceStorage groupStorage;
    CPResourceSet_T<UserTiers> groupTiers{&groupStorage, CPFourCC("CLFO")};
    CPTemporaryFolder folder;
    ResID dupont = 0;
};

