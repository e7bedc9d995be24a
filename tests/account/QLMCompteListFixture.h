// An account of the shared fixture's kind with its register: the operation
// list over the real totals engine (which keeps the rows between two
// openings), a view double that records the selection, and helpers that
// add operations and read the rows back as text.
#pragma once

#include "account/list/QLMCompteList.h"
#include "account/list/QLMCompteListHeader.h"
#include "core/CPAlerts.h"
#include "core/CPFilePanels.h"
#include "core/CPPlatformUtils.h"
#include "core/CPUnicode.h"
#include "tests/account/QLMTwoAccountsFixture.h"
#include "tests/core/CPRunCommand.h"

#include <filesystem>
#include <string>
#include <vector>

// The fixture's account with its index records ('HIER'), saved selections,
// notes ('TEXT', 'styl') and displays' lower-pane records ('MODD').
class QLMListTestCompte : public QLMTestCompte {
public:
    using QLMTestCompte::QLMTestCompte;
    CPResourceSet* GetSetOfType(ResType type) override
    {
        for (CPResourceSet* set : {&fIndexes, &fNotes, &fStyles, &fModules})
            if (set->GetType() == type)
                return set;
        return nullptr;
    }

    CPResourceSet* GetSelectionsSet() override { return &fSelections; }
    CPResourceSet& Indexes() { return fIndexes; }

private:
    CPResourceSet fIndexes{&Storage(), CPFourCC("HIER"), -1};
    CPResourceSet fNotes{&Storage(), CPFourCC("TEXT"), -1};
    CPResourceSet fStyles{&Storage(), CPFourCC("styl"), -1};
    CPResourceSet fModules{&Storage(), CPFourCC("MODD"), -1};
    CPResourceSet fSelections{&Storage(), CPFourCC("SEL "), int32_t(sizeof(QLMSelectionMask))};
};

// Every file saved at one path (the proposed name kept); opening answers yes.
class QLMTestSavePanel : public CPFilePanelServices {
public:
    explicit QLMTestSavePanel(std::string path = {}) : target(std::move(path)), fPrevious(CPSetFilePanelServices(this)) {}
    ~QLMTestSavePanel() override { CPSetFilePanelServices(fPrevious); }
    bool AskFileToOpen(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override { return false; }
    bool AskFileToSelect(ConstStringPtr, const CPFileSpec*, std::span<const OSType>, CPFileSpec&) override
    {
        return false;
    }
    bool AskFileToSave(ConstStringPtr, ConstStringPtr name, const CPFileSpec*, OSType, CPFileSpec& out) override
    {
        proposed = CPMacRomanBytesToUTF8(CPPStringView(name));
        return CPUTF8PathToFileSpec(target, out);
    }
    bool RevealItem(const CPFileSpec&) override { return false; }
    bool OpenItem(const CPFileSpec& file) override
    {
        opened.push_back(CPFileSpecToUTF8Path(file));
        return opens;
    }
    bool opens = true; // whether the desktop shows what it is handed
    std::string target;
    std::string proposed;
    std::vector<std::string> opened;

private:
    CPFilePanelServices* fPrevious;
};

class QLMTestListView : public QLMCompteListViewLink {
public:
    void GetSelectedRows(std::vector<uint32_t>& out) const override { out = selected; }
    void SelectRows(const std::vector<uint32_t>& rows) override
    {
        selected = rows;
        ++selections;
    }
    void ScrollToRow(uint32_t row) override { scrolled = row; }
    std::vector<uint32_t> selected;
    uint32_t scrolled = 0;
    int selections = 0;
};

// Beeps counted; the decimal separator of fr_FR.
class QLMTestListPlatform : public CPPlatformServices {
public:
    explicit QLMTestListPlatform(int* beeps) : fBeeps(beeps) {}
    std::string DecimalSeparator() override { return ","; }
    std::string GroupingSeparator() override { return " "; }
    void Beep() override { ++*fBeeps; }

private:
    int* fBeeps;
};

// Compte: the fixture's account class, a QLMListTestCompte or one derived from it.
template <class Compte>
class QLMCompteListTest_T : public ::testing::Test {
protected:
    QLMCompteListTest_T() : compte(&container, &group, "Courant", &QLMMakeRealTotaux)
    {
        CPSetPlatformServices(std::make_unique<QLMTestListPlatform>(&beeps));
        group.open = {&compte};
        container.open = {&compte};
        compte.OpenDocument();
        dynamic_cast<QLMCompteTotaux&>(*compte.GetTotaux()).Rebuild();
    }
    ~QLMCompteListTest_T() override
    {
        list.reset();
        CPSetPlatformServices(nullptr);
    }

    static CPDate Day(int16_t d, int16_t m, int16_t y) { return CPMakeDate(d, m, y); }

    // A list over the account, opened without a window, rows built.
    QLMCompteList& OpenList()
    {
        list = std::make_unique<QLMCompteList>(compte);
        list->SetListView(&view);
        list->SetToday(today);
        list->GetHeader().SetScreenWidth(1024);
        list->OpenList(nullptr);
        return *list;
    }

    uint32_t Add(const char* libelle, double montant, CPDate date, uint8_t status = kOpEngage,
                 const std::function<void(Operation&)>& more = nullptr)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(libelle));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, status);
        op.Set(Operation::date, date);
        if (more)
            more(op);
        uint32_t position = 0;
        compte.AddOperation(op, position, false);
        return position;
    }
    uint32_t AddSous(uint32_t opPosition, double montant)
    {
        Operation op;
        compte.ReadOperation(opPosition, op);
        SousOperation s;
        InitSousOperationFromOperation(s, op);
        s.Set(SousOperation::montant, montant);
        uint32_t position = 0;
        compte.AddSousOperation(opPosition, s, position);
        return position;
    }
    void Change(uint32_t position, const std::function<void(Operation&)>& edit)
    {
        Operation op;
        compte.ReadOperation(position, op);
        edit(op);
        compte.ChangeOperation(position, op);
    }
    ResID AddCategorie(const char* name)
    {
        Categorie c;
        InitCategorie(c);
        const ResID id = compte.Categories().NewUniqueId();
        CPPString text(name);
        compte.Categories().AddRecord(id, text, c);
        return id;
    }

    // The rows as "type:label" (group rows: "G:title", collapsed "g:title";
    // sub-operation rows "S:amount"; remainder rows "R").
    std::vector<std::string> Rows()
    {
        std::vector<std::string> out;
        for (uint32_t i = 1; i <= list->CountRows(); ++i) {
            const ListDataItem row = list->GetRow(i);
            switch (ListRowType(row)) {
            case kListRowOperation:
                out.push_back(Text(list->GetOperation(ListRowFirst(row)).Text(Operation::libelle)));
                break;
            case kListRowSousOperation: {
                SousOperation s;
                compte.ReadSousOperation(ListRowFirst(row), s);
                char text[32];
                std::snprintf(text, sizeof text, "S:%g", s.Get(SousOperation::montant));
                out.push_back(text);
                break;
            }
            case kListRowRemainder: out.push_back("R"); break;
            case kListRowGroup: {
                Str255 title;
                list->GetGroupTitle(row, title);
                out.push_back(std::string(ListRowFlag(row) ? "G:" : "g:") +
                              CPMacRomanBytesToUTF8(CPPStringView(title)));
                break;
            }
            default: out.push_back("?"); break;
            }
        }
        return out;
    }
    // The operation rows' labels only.
    std::vector<std::string> Labels()
    {
        std::vector<std::string> out;
        for (const std::string& r : Rows())
            if (r.size() < 2 || r[1] != ':')
                if (r != "R")
                    out.push_back(r);
        return out;
    }
    // The live operations in storage order, and those of an operation's sub-operations.
    std::vector<Operation> Live()
    {
        std::vector<Operation> out;
        Operation op;
        uint32_t p = 0;
        for (bool more = compte.GetFirstOperation(op, p); more; more = compte.GetNextOperation(op, p))
            out.push_back(op);
        return out;
    }
    // The alert of a file the register's imports refuse for one of its lines, the reason in Mac Roman.
    static std::string RefusedAtLine(int line, std::string_view reason)
    {
        CPPString message(("ligne " + std::to_string(line) + " : ").c_str());
        message.Append(reason);
        Str255 alert;
        return std::string(CPPStringView(CPMakeErrorAlertText(1, message, alert)));
    }
    // An operation's sub-operations with their ids, in the account's order.
    std::vector<std::pair<uint32_t, SousOperation>> SubsWithIds(const Operation& op)
    {
        std::vector<std::pair<uint32_t, SousOperation>> out;
        SousOperation s;
        uint32_t p = 0;
        for (bool more = compte.GetFirstSousOperation(op, s, p); more; more = compte.GetNextSousOperation(op, s, p))
            out.emplace_back(p, s);
        return out;
    }
    std::vector<SousOperation> Subs(const Operation& op)
    {
        std::vector<SousOperation> out;
        for (const auto& entry : SubsWithIds(op))
            out.push_back(entry.second);
        return out;
    }
    // A folder of the running test's own, emptied first when asked.
    static std::string TestFolder(bool emptied = false)
    {
        const std::string folder = ::testing::TempDir() + "qlm-list-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
                                   ::testing::UnitTest::GetInstance()->current_test_info()->name();
        if (emptied)
            std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    void SortBy(uint8_t key1, bool asc1, uint8_t key2 = 0, bool asc2 = true, bool groups = false)
    {
        QLMCompteListPrefs prefs = list->GetListPrefs();
        prefs.Set(QLMCompteListPrefs::displayGroups, groups ? 1 : 0);
        list->SetListPrefs(prefs);
        if (!groups)
            list->UngroupRows();
        list->SetSortKeys(key1, asc1, key2, asc2);
    }

    int beeps = 0;
    QLMTestGroup group;
    QLMTestContainer container;
    Compte compte;
    QLMTestListView view;
    CPRecordingPresenter presenter;
    CPDate today = CPMakeDate(15, 3, 2025);
    std::unique_ptr<QLMCompteList> list;
};

using QLMCompteListTest = QLMCompteListTest_T<QLMListTestCompte>;
