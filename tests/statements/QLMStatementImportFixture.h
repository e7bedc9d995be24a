// An account on a real file with its downloaded statements in a temporary
// folder: statement files written there, imported, and the list file and
// the settings read back.
#pragma once

#include "core/CPAlerts.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "statements/import/QLMCompteTelBase.h"
#include "tests/core/CPRunCommand.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/documents/QLM3CompteFixture.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

// The folder of the layouts' statement files, each beside its .expected file.
inline std::filesystem::path QLMLayoutFilesFolder()
{
    return std::filesystem::path(QLM_TEST_SOURCE_DIR) / "data" / "layouts";
}

// The statement files of that folder by name, sorted.
inline std::vector<std::string> QLMLayoutFiles()
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(QLMLayoutFilesFolder())) {
        if (entry.path().extension() != ".expected")
            names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// A test name of a file name.
inline std::string QLMTestNameOf(const ::testing::TestParamInfo<std::string>& info)
{
    std::string name = info.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

class QLMStatementImportTest : public QLM3CompteTest {
protected:
    QLMStatementImportTest()
    {
        fCompte = Open(true);
        fTel = std::make_unique<QLMCompteTelBase>(*fCompte);
        fTel->GetListFileSpec(fList);
    }
    ~QLMStatementImportTest() override
    {
        fTel.reset();
        fCompte.reset();
    }

    std::filesystem::path ListPath() const { return CPFileSpecToUTF8Path(fList); }
    std::string ListBytes() const { return std::string(QLMBytesText(QLMReadFile(ListPath()))); }
    static std::string QLMBytesText(const QLMBytes& b) { return std::string(b.begin(), b.end()); }
    void WriteText(const std::string& name, const std::string& bytes)
    {
        std::ofstream(Path(name), std::ios::binary) << bytes;
    }
    bool Import(const std::string& name, bool interactive = false, bool monthFirst = false)
    {
        return fTel->ImportFile(fList, Spec(name), monthFirst, interactive);
    }
    QLMCompteInternetPrefs Prefs() const
    {
        QLMCompteInternetPrefs prefs;
        fTel->ReadInternetPrefs(prefs);
        return prefs;
    }
    void SetPrefs(const std::function<void(QLMCompteInternetPrefs&)>& change)
    {
        QLMCompteInternetPrefs prefs = Prefs();
        change(prefs);
        fTel->WriteInternetPrefs(prefs);
    }
    // No line read yet, nor a date of the last one: as before any reading.
    void EmptyList()
    {
        SetPrefs([](QLMCompteInternetPrefs& p) { p.Set(QLMCompteInternetPrefs::importDate, 0); });
        std::filesystem::remove(ListPath());
        fTel->LoadList(fList);
    }
    // "kind date label amount reference" of every line in memory.
    std::vector<std::string> Lines() const
    {
        std::vector<std::string> out;
        for (const QLMInternetDataItem& item : fTel->GetLines()) {
            Str255 date, amount;
            CPDateToPString(item.date, date);
            CPNumberToPString(amount, 2, false, item.amount);
            out.push_back(std::string(item.kind == kQLMCardLine ? "ECCB " : "OPER ") + std::string(CPPStringView(date)) +
                          " " + std::string(CPPStringView(item.label)) + " " + std::string(CPPStringView(amount)) +
                          (item.reference[0] ? " " + std::string(CPPStringView(item.reference)) : ""));
        }
        return out;
    }
    // The alert of a file refused at its line for the reason of list 258's item.
    static std::string RefusedAt(int16_t item, int64_t line, const std::string& name)
    {
        CPPString reason(258, item);
        reason.Append(std::string_view(" (ligne " + std::to_string(line) + " du fichier " + name + ")"));
        Str255 alert;
        return std::string(CPPStringView(CPMakeErrorAlertText(1, reason, alert)));
    }
    // A card mode with its number; the first one made is the outstanding card.
    ResID AddCard(const char* name, const char* number, bool separate = false)
    {
        CPResourceSet* modes = fCompte->GetModesSet();
        Mode mode;
        std::memset(mode.Bytes(), 0, sizeof mode);
        mode.Set(Mode::type, 2);
        mode.Set(Mode::releveSepare, separate ? 1 : 0);
        mode.SetText(Mode::noCarte, std::string_view(number));
        const ResID id = modes->NewUniqueId();
        Str255 text;
        modes->AddResource(id, CPSetPString(text, name), &mode, sizeof mode);
        return id;
    }

    std::unique_ptr<QLM3Compte> fCompte;
    std::unique_ptr<QLMCompteTelBase> fTel;
    CPFileSpec fList;
    CPRecordingPresenter alerts;
};
