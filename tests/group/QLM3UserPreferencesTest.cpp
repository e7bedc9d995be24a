// The group on its company file: the header block, the conversion of a
// personal group file, the refusal of damaged files, the sets and side
// files, and the sales documents' history with its checks at opening.
#include "core/CPException.h"
#include "documents/QLMSharedDocumentSets.h"
#include "tests/group/QLM3UserPreferencesFixture.h"

#include <fcntl.h>
#include <functional>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kHeader = 2048;
constexpr size_t kBlock = 352;

template <class F>
std::string RaisedMessage(F f)
{
    try {
        f();
    } catch (const CPException& e) {
        return std::string(CPPStringView(e.GetMessage()));
    } catch (CPErrorCode code) {
        return "code " + std::to_string(code);
    }
    return "nothing raised";
}

const char* const kDamaged = "Probl\217me de lecture du groupe de comptes Pro !";

TEST_F(QLM3UserTest, NewFileIsACompanyFileWithItsHeaderBlockOnlyAndEveryChangeOnDisk)
{
    auto group = Open(true);
    // Where the volume keeps file types, 'SOC3' and 'QlmP'.
    if (const OSType type = CPGetFileType(Spec())) {
        EXPECT_EQ(type, CPFourCC("SOC3"));
        EXPECT_EQ(CPGetFileCreator(Spec()), CPFourCC("QlmP"));
    }
    QLMBytes bytes = QLMReadFile(Path());
    ASSERT_EQ(bytes.size(), kHeader);
    EXPECT_EQ(QLMBigLong(bytes, 0), 0xA5B1C91Du);
    EXPECT_EQ(bytes[4], 1);     // header block
    EXPECT_EQ(bytes[18], 0);    // fileVersion
    EXPECT_EQ(bytes[19], 9);    // creator version
    EXPECT_EQ(bytes[20], 9);    // modification version
    EXPECT_EQ(QLMBigLong(bytes, 26), 0u); // nbOfFactures
    EXPECT_EQ(bytes[38], 1);    // reload
    EXPECT_TRUE(std::all_of(bytes.begin() + 1217, bytes.end(), [](unsigned char c) { return c == 0; }));

    // Every set of the group exists, in its order of creation.
    std::string types;
    for (const auto& set : group->GetSets()) {
        const OSType t = set->GetType();
        types += std::string{char(t >> 24), char(t >> 16), char(t >> 8), char(t)} + ",";
    }
    EXPECT_EQ(types, "HIER,PREF,CPTE,CEVT,DEVI,MODE,CATE,AFFE,PBDG,PBDX,FLTR,FLTS,TIER,SEL ,FSEL,UCOL,LCOL,FCOL,MODD,"
                     "CALC,WPOS,DPOS,FMTX,NotT,NotS,NotI,TVA ,DTVA,AFFA,IMMO,FCAT,EXTL,EXID,CLFO,ARTI,");
    // The group's typed sets stand behind its getters.
    EXPECT_NE(dynamic_cast<QLMUserCategoriesSet*>(group->GetCategoriesSet()), nullptr);
    EXPECT_NE(dynamic_cast<QLMUserDevisesSet*>(group->GetDevisesSet()), nullptr);
    EXPECT_NE(dynamic_cast<QLMUserPreferencesSet*>(group->GetPreferencesSet()), nullptr);
    // The getters a group answers null unless its file class holds the set: the file answers each with its own
    // (without the families' the category dialog had no family to offer and kept none).
    const std::pair<CPResourceSet*, OSType> defaulted[] = {
        {group->GetResIndexesSet(), CPFourCC("HIER")},  {group->GetDicoSet(), CPFourCC("TIER")},
        {group->GetFamiliesSet(), CPFourCC("FCAT")},    {group->GetColumnsSet(), CPFourCC("UCOL")},
        {group->GetListColumnsSet(), CPFourCC("LCOL")}, {group->GetExternLinksSet(), CPFourCC("EXTL")},
    };
    for (const auto& [set, type] : defaulted) {
        EXPECT_NE(set, nullptr) << type;
        EXPECT_EQ(set, group->FindGroupSet(type)) << type;
    }

    // A setting reaches the header block before the call returns.
    group->SetDecimals(3);
    group->SetShowsListingEffect(true);
    bytes = QLMReadFile(Path());
    EXPECT_EQ(QLMBigShort(bytes, 306), 3);
    EXPECT_EQ(bytes[1216], 1);
    // A dialog position goes through the typed set: big-endian on disk.
    CPPointRecord point;
    point.Set(CPPointRecord::v, int16_t(100));
    point.Set(CPPointRecord::h, int16_t(200));
    Str255 name;
    group->GetDialogPosSet()->AddResource(3000, CPUTF8StringToPString("Essai", name), &point, int32_t(sizeof point));
    group.reset();

    group = Open(false);
    EXPECT_EQ(group->GetDecimals(), 3);
    EXPECT_TRUE(group->ShowsListingEffect());
    CPPointRecord back;
    group->GetDialogPosSet()->ReadResource(3000, &back, int32_t(sizeof back));
    EXPECT_EQ(back.Get(CPPointRecord::v), 100);
    EXPECT_EQ(back.Get(CPPointRecord::h), 200);
}

TEST_F(QLM3UserTest, PersonalGroupFileBecomesACompanyFileKeepingItsSettingsAndColours)
{
    // A personal group file: its 912-byte settings record, big-endian.
    QLMBytes record(912, 0);
    QLMPutBigShort(record, 0, 3);   // decimales
    record[2] = 1;                  // milliers
    QLMPutBigShort(record, 4, 40);  // toolBarPos.v
    for (size_t i = 0; i < 28; ++i)
        record[8 + 5 * 28 + i] = uint8_t(0x40 + i); // colour entry 5
    record[905] = 1;                // linesSep
    QLMPutBigShort(record, 906, 4); // titresQtyDecimals
    QLMPutBigShort(record, 908, 1); // resultDecimals
    QLMWriteFile(Path("Perso.grp"), record);
    CPSetFileType(Spec("Perso.grp"), CPFourCC("USR3")); // the name tells it where there are no types

    for (int opening = 1; opening <= 2; ++opening) {
        auto group = Open(false, "Perso.grp");
        EXPECT_EQ(group->GetDecimals(), 3) << opening;
        EXPECT_TRUE(group->UsesThousandsSeparator());
        EXPECT_TRUE(group->ShowsLineSeparators());
        EXPECT_EQ(group->GetTitreQuantityDecimals(), 4);
        EXPECT_EQ(group->GetAnalysisDecimals(), 1);
        EXPECT_EQ(group->GetProUserPrefs().Get(QLMProUserPrefs::toolBarPos).v, 40);
        UserColorItem colour;
        std::memcpy(colour.Bytes(), record.data() + 8 + 5 * 28, sizeof colour);
        const CPDataFormat bigEndian = CPMacResourceDataFormat();
        UserColorItemFromFormat(colour, &bigEndian);
        EXPECT_EQ(std::memcmp(group->GetProUserPrefs().Bytes() + 314 + 5 * 28, colour.Bytes(), 28), 0);
        EXPECT_EQ(group->CountFactures(), 0u);
        if (const OSType type = CPGetFileType(Spec("Perso.grp"))) {
            EXPECT_EQ(type, CPFourCC("SOC3"));
        }
        const QLMBytes bytes = QLMReadFile(Path("Perso.grp"));
        ASSERT_EQ(bytes.size(), kHeader);
        EXPECT_EQ(QLMBigLong(bytes, 0), 0xA5B1C91Du);
        EXPECT_EQ(bytes[38], 1);
    }

    // Converted, but stopped before the type changed: the header is kept.
    CPSetFileType(Spec("Perso.grp"), CPFourCC("USR3"));
    auto group = Open(false, "Perso.grp");
    EXPECT_EQ(group->GetDecimals(), 3);
    QLMUserFacture f = MakeFacture("F1", "Dupont", {10});
    uint32_t position = 0;
    group->AddFacture(f, position, false);
    group.reset();
    group = Open(false, "Perso.grp");
    EXPECT_EQ(group->CountFactures(), 1u);
}

// The header's byte order is told by its marker, whatever the decimals.
TEST_F(QLM3UserTest, HeaderByteOrderIsToldByTheMarker)
{
    {
        auto group = Open(true);
        group->SetDecimals(0);
        QLMUserFacture f = MakeFacture("F1", "Dupont", {10});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }
    EXPECT_EQ(QLMBigShort(QLMReadFile(Path()), 306), 0);
    {
        auto group = Open(false);
        EXPECT_EQ(group->GetDecimals(), 0);
        EXPECT_EQ(group->CountFactures(), 1u);
        EXPECT_EQ(Snapshot(*group), "F1 Dupont #1 10.000000\ncount 1");
    }

    // A header written in the host's order (little-endian here), with 2 decimals.
    QLMBytes bytes(kHeader, 0);
    QLMProUserPrefs prefs;
    InitQLMProUserPrefs(prefs);
    UserDataHeader header = prefs.Get(QLMProUserPrefs::header);
    header.Set(UserDataHeader::marker, 0xA5B1C91Du);
    header.Set(UserDataHeader::type, 1);
    prefs.Set(QLMProUserPrefs::header, header);
    prefs.Set(QLMProUserPrefs::decimales, int16_t(2));
    prefs.Set(QLMProUserPrefs::autoIncrement, 7);
    std::memcpy(bytes.data(), prefs.Bytes(), sizeof prefs);
    QLMWriteFile(Path("Hote.soc"), bytes);
    auto group = Open(false, "Hote.soc");
    EXPECT_EQ(group->GetDecimals(), 2);
    EXPECT_EQ(group->GetProUserPrefs().Get(QLMProUserPrefs::autoIncrement), 7);
}

TEST_F(QLM3UserTest, DamagedFilesAreRefusedWithTheirMessage)
{
    {
        auto group = Open(true);
        QLMUserFacture f = MakeFacture("F1", "Dupont", {10, 20});
        uint32_t position = 0;
        group->AddFacture(f, position, false);
    }
    const QLMBytes good = QLMReadFile(Path());
    ASSERT_EQ(good.size(), kHeader + 4 * kBlock);
    struct Case {
        const char* what;
        std::function<void(QLMBytes&)> damage;
        std::string message;
    };
    const Case cases[] = {
        {"short header", [](QLMBytes& b) { b.resize(1000); }, kDamaged},
        {"no marker", [](QLMBytes& b) { b[0] = 0; }, kDamaged},
        {"version 1", [](QLMBytes& b) { b[18] = 1; }, "Impossible d'ouvrir cette version de fichier !"},
        {"history beyond the end", [](QLMBytes& b) { QLMPutBigLong(b, 34, 5000); }, kDamaged},
        {"negative history offset", [](QLMBytes& b) { QLMPutBigLong(b, 34, 0xFFFFFF00u); }, kDamaged},
        {"block marker", [](QLMBytes& b) { b[kHeader + kBlock + 1] ^= 0xFF; }, kDamaged},
        {"block type 1", [](QLMBytes& b) { b[kHeader + 4] = 1; }, kDamaged},
        {"block type 8", [](QLMBytes& b) { b[kHeader + 2 * kBlock + 4] = 8; }, kDamaged},
    };
    for (const Case& c : cases) {
        QLMBytes bytes = good;
        c.damage(bytes);
        QLMWriteFile(Path(), bytes);
        EXPECT_EQ(RaisedMessage([&] { Open(false); }), c.message) << c.what;
        EXPECT_EQ(QLMReadFile(Path()), bytes) << c.what << ": a refused file is left as it was";
    }
}

// The entry of a type in a resource file's type list, found from the map.
size_t TypeEntryOf(const QLMBytes& rsrc, ResType type)
{
    const size_t map = QLMBigLong(rsrc, 4);
    const size_t typeList = map + QLMBigShort(rsrc, map + 24);
    const uint16_t raw = QLMBigShort(rsrc, typeList);
    for (size_t t = 0; raw != 0xFFFF && t <= raw; ++t)
        if (QLMBigLong(rsrc, typeList + 2 + t * 8) == type)
            return typeList + 2 + t * 8;
    ADD_FAILURE() << "no such type";
    return 0;
}

TEST_F(QLM3UserTest, AReferenceCountPastItsTypeIsRefusedAndEveryOpeningLeavesAFileThatOpens)
{
    {
        auto group = Open(true);
        CPResourceSet* categories = group->GetCategoriesSet();
        for (const char* name : {"Achats", "Ventes", "Frais"}) {
            Categorie c;
            InitCategorie(c);
            categories->AddResource(categories->NewUniqueId(), CPPString(name).GetPtr(), &c, int32_t(sizeof c));
        }
    }
    const std::filesystem::path rsrc = Path("Maison.soc.rsrc");
    const QLMBytes good = QLMReadFile(rsrc);
    const size_t entry = TypeEntryOf(good, CPFourCC("CATE"));
    ASSERT_NE(entry, 0u);
    // One reference more than the type holds: the count reads the next
    // type's references, or the names, as categories.
    QLMBytes damaged = good;
    QLMPutBigShort(damaged, entry + 4, uint16_t(QLMBigShort(good, entry + 4) + 1));
    QLMWriteFile(rsrc, damaged);
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "Une erreur est intervenue\312!");
    EXPECT_EQ(QLMReadFile(rsrc), damaged);

    // A file that opens is left, after a session that changes it, as one
    // that opens again: open, change, close, open.
    QLMWriteFile(rsrc, good);
    for (int session = 0; session < 3; ++session) {
        auto group = Open(false);
        CPResourceSet* categories = group->GetCategoriesSet();
        ASSERT_EQ(categories->CountResources(), 3 + session);
        Categorie c;
        InitCategorie(c);
        categories->AddResource(categories->NewUniqueId(), CPPString("Nouvelle").GetPtr(), &c, int32_t(sizeof c));
    }
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "nothing raised");
}

TEST_F(QLM3UserTest, SalesDocumentsAreStoredInBlocksAndReadBack)
{
    auto group = Open(true);
    FactureHeader header;
    uint32_t position = 0;
    EXPECT_FALSE(group->GetFirstFactureHeader(header, position));
    EXPECT_FALSE(group->GetFactureHeaderAt(1, header, position));

    QLMUserFacture f = MakeFacture("F1", "Dupont", {10, 20});
    f.header.Set(FactureHeader::hasLivraison, 1);
    f.livraison.SetText(FactureAddress::ville, std::string_view("Lyon"));
    f.extra.SetText(FactureExtra::commentaire1, std::string_view("Merci"));
    uint32_t p1 = 0;
    group->AddFacture(f, p1, false);
    EXPECT_EQ(recorder.Count(kUserFactureAdded), 1);
    // The data blocks (ids 2 to 6) come before their header (id 1), which names them.
    QLMBytes bytes = QLMReadFile(Path());
    ASSERT_EQ(bytes.size(), kHeader + 6 * kBlock);
    EXPECT_EQ(p1, kHeader + 5 * kBlock);
    const uint8_t types[] = {3, 4, 5, 6, 6, 2};
    for (size_t i = 0; i < 6; ++i)
        EXPECT_EQ(bytes[kHeader + i * kBlock + 4], types[i]) << i;
    EXPECT_EQ(QLMBigLong(bytes, p1 + 14), 1u);
    EXPECT_EQ(QLMBigLong(bytes, kHeader + 18), 1u); // the client block names its document
    EXPECT_EQ(QLMBigLong(bytes, kHeader + 14), 2u);
    EXPECT_EQ(QLMBigLong(bytes, p1 + 272), 2u);
    EXPECT_EQ(QLMBigLong(bytes, p1 + 276), 6u);
    EXPECT_EQ(QLMBigLong(bytes, 22), 6u); // autoIncrement
    EXPECT_EQ(QLMBigLong(bytes, 26), 1u); // nbOfFactures

    QLMUserFacture g = MakeFacture("D1", "Martin", {5}, kEtatDevis);
    uint32_t p2 = 0;
    group->AddFacture(g, p2, false);
    // A kept id raises the counter; its two data blocks take the next ids.
    QLMUserFacture h = MakeFacture("F9", "Durand", {7});
    UserDataHeader dh = h.header.Get(FactureHeader::header);
    dh.Set(UserDataHeader::dataID, 100);
    h.header.Set(FactureHeader::header, dh);
    uint32_t p3 = 0;
    group->AddFacture(h, p3, true);
    EXPECT_EQ(group->GetProUserPrefs().Get(QLMProUserPrefs::autoIncrement), 102);

    const std::string expected =
        "F1 Dupont #1 10.000000 20.000000 L:Lyon E:Merci\nD1 Martin #7 5.000000\nF9 Durand #100 7.000000\ncount 3";
    EXPECT_EQ(Snapshot(*group), expected);
    ASSERT_TRUE(group->GetFactureHeaderAt(2, header, position));
    EXPECT_EQ(position, p2);
    EXPECT_FALSE(group->GetFactureHeaderAt(4, header, position));
    position = p3;
    ASSERT_TRUE(group->GetFactureHeaderBefore(header, position));
    EXPECT_EQ(position, p2);
    position = p1;
    EXPECT_FALSE(group->GetFactureHeaderBefore(header, position));
    group.reset();
    group = Open(false);
    EXPECT_EQ(Snapshot(*group), expected);
}

TEST_F(QLM3UserTest, ChangedAndDeletedDocumentsFreeTheirBlocksForTheNextOnes)
{
    auto group = Open(true);
    QLMUserFacture f = MakeFacture("F1", "Dupont", {10, 20, 30});
    uint32_t p1 = 0, p2 = 0;
    group->AddFacture(f, p1, false);
    QLMUserFacture g = MakeFacture("F2", "Martin", {5});
    group->AddFacture(g, p2, false);
    const size_t size = fs::file_size(Path());

    // A change keeps the document's id and position; its old blocks are freed.
    QLMUserFacture changed = f;
    changed.lignes.pop_back();
    changed.lignes[0].Set(LigneFacture::pu, 11.0);
    group->SaveFacture(p1, changed);
    EXPECT_EQ(recorder.Count(kUserFactureChanged), 1);
    EXPECT_EQ(Snapshot(*group), "F1 Dupont #1 11.000000 20.000000\nF2 Martin #6 5.000000\ncount 2");

    // Deleting, then adding as many blocks, reuses the freed ones (lowest first).
    group->DeleteFacture(p2);
    EXPECT_EQ(recorder.Count(kUserFactureDeleting), 1);
    EXPECT_EQ(group->CountFactures(), 1u);
    const size_t grown = fs::file_size(Path());
    QLMUserFacture h = MakeFacture("F3", "Durand", {1, 2, 3});
    uint32_t p3 = 0;
    group->AddFacture(h, p3, false);
    EXPECT_EQ(fs::file_size(Path()), grown);
    EXPECT_LT(p3, kHeader + size);
    // Its blocks are those the change freed; its header one the deletion freed.
    const std::string expected = "F1 Dupont #1 11.000000 20.000000\nF3 Durand #12 1.000000 2.000000 3.000000\ncount 2";
    EXPECT_EQ(Snapshot(*group), expected);
    EXPECT_EQ(p3, kHeader + 5 * kBlock);
    group.reset();
    group = Open(false);
    EXPECT_EQ(Snapshot(*group), expected);
    EXPECT_TRUE(presenter.asked.empty());
}

// Documents stored together reach the disk only when kept: until then a
// copy of the file reads the documents as they were, a changed one included;
// dropped, memory and disk are as before.
TEST_F(QLM3UserTest, DocumentsStoredTogetherReachTheDiskWhenKeptAndAreDroppedOtherwise)
{
    auto group = Open(true);
    QLMUserFacture f = MakeFacture("F1", "Dupont", {10, 20, 30});
    uint32_t p1 = 0;
    group->AddFacture(f, p1, false);
    const std::string before = Snapshot(*group);
    auto onDisk = [&] {
        for (const std::string suffix : {"", ".rsrc"})
            if (fs::exists(Path("Maison.soc" + suffix)))
                fs::copy_file(Path("Maison.soc" + suffix), Path("Copie.soc" + suffix),
                              fs::copy_options::overwrite_existing);
        return Snapshot(*Open(false, "Copie.soc"));
    };
    for (const bool keep : {false, true}) {
        SCOPED_TRACE(keep ? "kept" : "dropped");
        {
            QLMFacturesTogether together(*group);
            group->SaveFacture(p1, MakeFacture("F1", "Dupont", {11}));
            QLMUserFacture g = MakeFacture("F2", "Martin", {5, 6});
            uint32_t p2 = 0;
            group->AddNewFacture(g, p2);
            EXPECT_NE(Snapshot(*group), before);
            EXPECT_EQ(onDisk(), before);
            if (keep)
                together.Keep();
        }
        if (!keep) {
            EXPECT_EQ(Snapshot(*group), before);
            EXPECT_EQ(onDisk(), before);
        }
    }
    const std::string after = Snapshot(*group);
    EXPECT_NE(after.find("F1 Dupont #1 11.000000\nF2 Martin"), std::string::npos) << after;
    EXPECT_NE(after.find("count 2"), std::string::npos) << after;
    EXPECT_EQ(onDisk(), after);
    group.reset();
    EXPECT_EQ(Snapshot(*Open(false)), after);
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_F(QLM3UserTest, OpeningCutsAtAnEndMarkRepairsTheCountAndFreesUnfinishedBlocks)
{
    {
        auto group = Open(true);
        for (const char* n : {"F1", "F2", "F3"}) {
            QLMUserFacture f = MakeFacture(n, "Dupont", {10});
            uint32_t p = 0;
            group->AddFacture(f, p, false);
        }
    }
    const QLMBytes good = QLMReadFile(Path());
    ASSERT_EQ(good.size(), kHeader + 9 * kBlock); // each: client, line, header

    // An end mark in the middle: the rest of the history goes.
    QLMBytes bytes = good;
    bytes[kHeader + 6 * kBlock + 4] = 7;
    QLMWriteFile(Path(), bytes);
    {
        auto group = Open(false);
        EXPECT_EQ(Snapshot(*group), "F1 Dupont #1 10.000000\nF2 Dupont #4 10.000000\ncount 2");
        EXPECT_EQ(fs::file_size(Path()), kHeader + 6 * kBlock);
        EXPECT_EQ(group->GetCutHistory().size(), 3 * kBlock);
        EXPECT_EQ(presenter.asked.size(), 1u); // 3 stored, 2 found
    }

    // A stored count of 3 with 2 live documents: Cancel leaves the file, OK stores 2.
    bytes = good;
    bytes[kHeader + 8 * kBlock + 5] = 1; // the third header deleted
    QLMWriteFile(Path(), bytes);
    presenter.asked.clear();
    presenter.answer = false;
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "code 0");
    ASSERT_EQ(presenter.asked.size(), 1u);
    EXPECT_EQ(presenter.asked[0], "Le groupe de comptes Pro est endommag\216, le r\216parer ?");
    EXPECT_EQ(QLMReadFile(Path()), bytes);
    presenter.answer = true;
    {
        auto group = Open(false);
        EXPECT_EQ(group->CountFactures(), 2u);
        // The third document's data blocks, named by no live header, are freed.
        EXPECT_EQ(QLMReadFile(Path())[kHeader + 6 * kBlock + 5], 1);
        EXPECT_EQ(QLMReadFile(Path())[kHeader + 7 * kBlock + 5], 1);
    }
    EXPECT_EQ(QLMBigLong(QLMReadFile(Path()), 26), 2u);

    // A stored count of 0 takes the live count without asking; a data
    // block of an unfinished store raises the counter above its id.
    bytes = good;
    QLMPutBigLong(bytes, 26, 0);
    QLMBytes orphan(bytes.begin() + long(kHeader), bytes.begin() + long(kHeader + kBlock));
    QLMPutBigLong(orphan, 14, 40);
    QLMPutBigLong(orphan, 18, 39);
    bytes.insert(bytes.end(), orphan.begin(), orphan.end());
    bytes.insert(bytes.end(), orphan.begin(), orphan.begin() + 100); // a block cut short
    QLMWriteFile(Path(), bytes);
    presenter.asked.clear();
    auto group = Open(false);
    EXPECT_TRUE(presenter.asked.empty());
    EXPECT_EQ(group->CountFactures(), 3u);
    EXPECT_EQ(group->GetProUserPrefs().Get(QLMProUserPrefs::autoIncrement), 40);
    EXPECT_EQ(fs::file_size(Path()), kHeader + 10 * kBlock);
    EXPECT_EQ(QLMReadFile(Path())[kHeader + 9 * kBlock + 5], 1);
    QLMUserFacture f = MakeFacture("F4", "Martin", {1});
    uint32_t p = 0;
    group->AddFacture(f, p, false);
    EXPECT_EQ(IdOf(f.header), 41);
    EXPECT_EQ(p, kHeader + 11 * kBlock);
    // The freed orphan holds its client block.
    const QLMBytes now = QLMReadFile(Path());
    EXPECT_EQ(now[kHeader + 9 * kBlock + 4], 3);
    EXPECT_EQ(QLMBigLong(now, kHeader + 9 * kBlock + 18), 41u);
}

// Fails its n-th data-fork write.
class FailingGroup : public QLM3UserPreferences {
public:
    using QLM3UserPreferences::QLM3UserPreferences;
    int failAt = 0;
    int calls = 0;

protected:
    void WriteDataFork(uint32_t offset, const void* bytes, uint32_t count) override
    {
        if (++calls == failAt)
            throw CPException(-34);
        QLM3UserPreferences::WriteDataFork(offset, bytes, count);
    }
};

TEST_F(QLM3UserTest, AFailedStoreIsReportedAndFreesWhatItWrote)
{
    {
        auto group = Open(true);
        QLMUserFacture f = MakeFacture("F1", "Dupont", {10});
        uint32_t p = 0;
        group->AddFacture(f, p, false);
    }
    {
        FailingGroup group(Services(), Spec());
        group.Open(false, false, true, false, true);
        recorder.codes.clear();
        group.AddListener(&recorder);
        group.calls = 0;
        group.failAt = 2; // the client block and the lines are written together, then the header fails
        QLMUserFacture g = MakeFacture("F2", "Martin", {1, 2});
        uint32_t p = 0;
        EXPECT_THROW(group.AddFacture(g, p, false), CPException);
        EXPECT_EQ(recorder.Count(kUserFactureAdded), 0);
        EXPECT_EQ(group.CountFactures(), 1u);
        const QLMBytes bytes = QLMReadFile(Path());
        ASSERT_EQ(bytes.size(), kHeader + 6 * kBlock);
        for (size_t block : {3, 4, 5})
            EXPECT_EQ(bytes[kHeader + block * kBlock + 5], 1) << block;
        EXPECT_EQ(Snapshot(group), "F1 Dupont #1 10.000000\ncount 1");
    }
    auto group = Open(false);
    EXPECT_EQ(Snapshot(*group), "F1 Dupont #1 10.000000\ncount 1");
    EXPECT_TRUE(presenter.asked.empty());
}

TEST_F(QLM3UserTest, GroupsOfOneFolderShareTheThirdPartiesSideFile)
{
    CPFileSpec tiers;
    CPUTF8PathToFileSpec(Path("Tiers.rsrc").string(), tiers);
    CMacFileStream(tiers).CreateResourceFileAt(tiers, false);
    UserTiers record;
    InitUserTiers(record);
    {
        auto a = Open(true, "A.soc");
        EXPECT_EQ(a->GetTiersStorage() == a->GetStorage(), false);
        AddGroupRecord(*a->GetTiersSet(), "Dupont", record, 7);
    }
    auto b = Open(true, "B.soc");
    EXPECT_EQ(NameOf(*b->GetTiersSet(), 7), "Dupont");
    // The articles have no side file: they live in the group file.
    EXPECT_EQ(b->GetArticlesStorage(), b->GetStorage());
}

// A side file held elsewhere stops the opening: over the group file, what is
// entered meanwhile would be hidden once the side file is used again.
TEST_F(QLM3UserTest, ASideFileHeldElsewhereStopsTheOpening)
{
    const char* const kAlreadyOpen = "Ce fichier est d\x8Ej\x88 ouvert par une autre application !";
    for (const char* side : {"Tiers.rsrc", "Articles.rsrc"}) {
        SCOPED_TRACE(side);
        std::filesystem::remove(Path("A.soc"));
        std::filesystem::remove(Path("B.soc"));
        CPFileSpec spec;
        CPUTF8PathToFileSpec(Path(side).string(), spec);
        CMacFileStream(spec).CreateResourceFileAt(spec, false);
        {
            // Another program's lock.
            const int fd = ::open(Path(side).c_str(), O_RDWR);
            ASSERT_GE(fd, 0);
            ASSERT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
            EXPECT_EQ(RaisedMessage([&] { Open(true, "A.soc"); }), kAlreadyOpen);
            ::close(fd);
        }
        // A company open on it holds it too.
        auto a = Open(true, "A.soc");
        EXPECT_EQ(RaisedMessage([&] { Open(true, "B.soc"); }), kAlreadyOpen);
        a.reset();
        auto b = Open(true, "B.soc");
        EXPECT_NE(std::string(side) == "Tiers.rsrc" ? b->GetTiersStorage() : b->GetArticlesStorage(),
                  b->GetStorage());
        b.reset();
        std::filesystem::remove(Path(side));
    }
}

TEST_F(QLM3UserTest, PasswordIsStoredScrambledAndAskedAtOpening)
{
    {
        auto group = Open(true);
        group->SetPassword(CPPString("secret").GetPtr());
        const QLMBytes bytes = QLMReadFile(Path());
        EXPECT_EQ(bytes[50], 6);
        EXPECT_NE(std::string(bytes.begin() + 51, bytes.begin() + 57), "secret");
    }
    dialogs.passwords = {"faux", "faux"};
    EXPECT_EQ(RaisedMessage([&] { Open(false); }), "code 0");
    dialogs.passwords = {"secret"};
    auto group = Open(false);
    Str255 stored;
    ASSERT_TRUE(group->GetPassword(stored));
    EXPECT_EQ(std::string(CPPStringView(stored)), "secret");
}

} // namespace
