// Groups on real company files in a temporary folder: the container,
// presenter and dialogs doubles, sales documents made from a few values, and
// a snapshot of the stored documents that reopenings must agree with.
#pragma once

#include "core/CPFileUtils.h"
#include "group/QLM3UserPreferences.h"
#include "tests/documents/QLM3CompteFixture.h"
#include "tests/group/QLMTestUserFile.h"

#include <filesystem>
#include <string>

class QLM3UserTest : public ::testing::Test {
protected:
    QLM3UserTest()
    {
        std::error_code ec;
        const std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                               ? std::filesystem::path("/dev/shm")
                                               : std::filesystem::temp_directory_path();
        fDir = base / ("qlm-groupe-" + std::to_string(::getpid()) + "-" +
                       ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(fDir);
        std::filesystem::create_directories(fDir);
    }
    ~QLM3UserTest() override
    {
        std::error_code ec;
        std::filesystem::remove_all(fDir, ec);
    }

    std::filesystem::path Path(const std::string& name = "Maison.soc") const { return fDir / name; }
    CPFileSpec Spec(const std::string& name = "Maison.soc") const
    {
        CPFileSpec spec;
        CPUTF8PathToFileSpec(Path(name).string(), spec);
        return spec;
    }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        services.dialogs = recordDialogs;
        return services;
    }
    std::unique_ptr<QLM3UserPreferences> Open(bool create, const std::string& name = "Maison.soc",
                                              bool keepCut = true)
    {
        auto group = std::make_unique<QLM3UserPreferences>(Services(), Spec(name));
        group->Open(create, false, true, false, keepCut);
        group->AddListener(&recorder);
        return group;
    }

    // A document of a kind, a client and lines of these unit prices.
    static QLMUserFacture MakeFacture(const char* numero, const char* client, std::vector<double> prices,
                                      uint8_t etat = kEtatFacture)
    {
        QLMUserFacture f;
        InitFactureHeader(f.header);
        f.header.SetText(FactureHeader::numero, std::string_view(numero));
        f.header.Set(FactureHeader::etat, etat);
        f.client.SetText(FactureAddress::societe, std::string_view(client));
        for (double price : prices) {
            LigneFacture ligne;
            InitLigneFacture(ligne);
            ligne.Set(LigneFacture::quantity, 1.0);
            ligne.Set(LigneFacture::pu, price);
            f.lignes.push_back(ligne);
        }
        return f;
    }
    static int32_t IdOf(const FactureHeader& h) { return h.Get(FactureHeader::header).Get(UserDataHeader::dataID); }

    // The stored documents as "number client #id [prices] livraison extra".
    static std::string Snapshot(QLM3UserPreferences& group)
    {
        std::string out;
        FactureHeader header;
        uint32_t position = 0;
        for (bool more = group.GetFirstFactureHeader(header, position); more;
             more = group.GetNextFactureHeader(header, position)) {
            QLMUserFacture f;
            group.ReadFacture(position, f);
            out += std::string(f.header.TextView(FactureHeader::numero)) + " " +
                   std::string(f.client.TextView(FactureAddress::societe)) + " #" + std::to_string(IdOf(f.header));
            for (const LigneFacture& l : f.lignes)
                out += " " + std::to_string(l.Get(LigneFacture::pu));
            if (f.header.Get(FactureHeader::hasLivraison))
                out += " L:" + std::string(f.livraison.TextView(FactureAddress::ville));
            if (f.HasExtraData())
                out += " E:" + std::string(f.extra.TextView(FactureExtra::commentaire1));
            out += "\n";
        }
        out += "count " + std::to_string(group.CountFactures());
        return out;
    }

    std::filesystem::path fDir;
    QLMTestUserContainer container;
    QLMUserRecordDialogs* recordDialogs = nullptr; // set before Open
    QLMUserRecorder recorder;
    CPRecordingPresenter presenter;
    QLMTestDialogs dialogs;
};
