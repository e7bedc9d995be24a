// The group's resource sets as the group file stores them: orders, settings
// records, colours, accounts and their cached schedules, currencies, budget
// items and their extras, presentations. Byte layouts are read from a
// storage that keeps the file's big-endian form.
#include "core/CPPlatformUtils.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMUserSets.h"
#include "storage/CPHandleStream.h"
#include "tests/core/CPTestAlerts.h"
#include "tests/group/QLMTestUserFile.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A group with its sets built over a storage in the file's byte order.
class QLMUserSetsOnDisk : public ::testing::Test {
protected:
    QLMUserSetsOnDisk() : group(QLMUserServices()) { Reopen(); }
    void Reopen()
    {
        sets.reset();
        sets = group.CreateSets(&disk);
    }
    std::string Stored(const char (&type)[5], ResID id) { return disk.Bytes(CPFourCC(type), id); }
    static uint16_t BE16(const std::string& b, size_t at) { return uint16_t((uint8_t(b[at]) << 8) | uint8_t(b[at + 1])); }
    static double BEDouble(const std::string& b, size_t at)
    {
        uint64_t v = 0;
        for (size_t i = 0; i < 8; ++i)
            v = (v << 8) | uint8_t(b[at + i]);
        double d;
        std::memcpy(&d, &v, 8);
        return d;
    }
    static std::vector<CPHierResourceItem> Order(CPResourceSet& hier, ResID id)
    {
        CPHierResourceItemArray entries;
        hier.ReadArrayResource(id, entries);
        return entries.Entries();
    }
    // Monthly amounts of 2025 from January: step, 2 × step...
    static std::vector<BudgetItem> Months(int16_t count, double step)
    {
        std::vector<BudgetItem> months;
        for (int16_t m = 1; m <= count; ++m) {
            BudgetItem item;
            InitBudgetItem(item);
            item.Set(BudgetItem::month, m);
            item.Set(BudgetItem::year, 2025);
            item.Set(BudgetItem::montant, step * m);
            months.push_back(item);
        }
        return months;
    }
    static std::vector<ResID> Ids(CPResourceSet& set)
    {
        std::vector<ResID> ids;
        for (int16_t p = 1, n = set.CountResources(); p <= n; ++p)
            ids.push_back(set.GetIdAtIndex(p));
        return ids;
    }

    QLMTestUserFile group;
    MemoryResourceStorage disk{CPMacResourceDataFormat()};
    std::unique_ptr<QLMUserSets> sets;
};

// Keeps the key modifiers and the beeps the code asks the platform for.
class QLMTestPlatform : public CPPlatformServices {
public:
    uint16_t KeyModifiers() override { return modifiers; }
    void Beep() override { ++*beeps; }
    uint16_t modifiers = 0;
    int* beeps = nullptr;
};
struct PlatformScope {
    PlatformScope()
    {
        auto p = std::make_unique<QLMTestPlatform>();
        platform = p.get();
        platform->beeps = &beeps;
        CPSetPlatformServices(std::move(p));
    }
    ~PlatformScope() { CPSetPlatformServices(std::make_unique<CPPlatformServices>()); }
    QLMTestPlatform* platform;
    int beeps = 0;
};

Devise MakeDevise(double taux, const char* fullName)
{
    Devise d;
    InitDevise(d);
    d.Set(Devise::taux, taux);
    Str255 text;
    d.SetText(Devise::monnaie, CPPStringView(CPUTF8StringToPString(fullName, text)));
    return d;
}

} // namespace

// --- The common pattern

TEST_F(QLMUserSetsOnDisk, AnOrderMissingFromTheFileIndexesEveryRecordAndIsWrittenAtClose)
{
    sets.reset();
    disk.DeleteResource(disk.OpenTypeKey(CPFourCC("HIER")), kQLMDevisesOrderId);
    ResID a = 0, b = 0;
    {
        CPResourceSet raw(&disk, CPFourCC("DEVI"), 54);
        const Devise d = MakeDevise(1, "Euro");
        a = AddGroupRecord(raw, "EUR ", d);
        b = AddGroupRecord(raw, "USD ", d);
    }
    Reopen();
    EXPECT_EQ(Ids(*sets->GetDevisesSet()), (std::vector<ResID>{a, b}));
    sets.reset();
    CPResourceSet hier(&disk, CPFourCC("HIER"), -1);
    const auto entries = Order(hier, kQLMDevisesOrderId);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].id, a);
    EXPECT_EQ(entries[1].id, b);
    EXPECT_EQ(NameOf(hier, kQLMDevisesOrderId), "Devises");
    // Stored big-endian: a 16-bit count, then 8 bytes an entry.
    EXPECT_EQ(Stored("HIER", kQLMDevisesOrderId).size(), 18u);
    EXPECT_EQ(BE16(Stored("HIER", kQLMDevisesOrderId), 0), 2);
    EXPECT_EQ(BE16(Stored("HIER", kQLMDevisesOrderId), 2 + 2), uint16_t(a));
}

TEST_F(QLMUserSetsOnDisk, AnOrderNamingADeletedRecordLosesThatEntry)
{
    CPResourceSet& modes = *sets->GetModesSet();
    Mode m;
    InitMode(m);
    const ResID a = AddGroupRecord(modes, "Chèque", m);
    const ResID b = AddGroupRecord(modes, "Carte", m);
    sets.reset();
    // Deleted behind the set's back, while the group is closed.
    disk.DeleteResource(disk.OpenTypeKey(CPFourCC("MODE")), a);
    Reopen();
    EXPECT_EQ(Ids(*sets->GetModesSet()), (std::vector<ResID>{b}));
    sets.reset();
    CPResourceSet hier(&disk, CPFourCC("HIER"), -1);
    ASSERT_EQ(Order(hier, kQLMModesOrderId).size(), 1u);
    EXPECT_EQ(NameOf(hier, kQLMModesOrderId), "Modes");
}

TEST_F(QLMUserSetsOnDisk, ARecordReadFromAShorterStoredResourceHasAZeroedTail)
{
    // A 10-byte category as an older file kept it: kind, then the rest missing.
    const unsigned char shortRecord[10] = {2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    disk.AddResource(disk.OpenTypeKey(CPFourCC("CATE")), ResID(7), nullptr, reinterpret_cast<ConstStringPtr>("\x01X"),
                     shortRecord, uint32_t(sizeof(shortRecord)), nullptr);
    Reopen();
    Categorie c;
    std::memset(&c, 0xAB, sizeof(c));
    ASSERT_TRUE(sets->GetCategoriesSet()->TryReadRecord(7, c));
    EXPECT_EQ(c.Get(Categorie::type), 2);
    EXPECT_EQ(c.Get(Categorie::colorID), 0);
    EXPECT_EQ(c.Get(Categorie::objectif), 0.0);
}

TEST_F(QLMUserSetsOnDisk, SettingsAndOrdersMayShareNamesOtherSetsMakeNewNamesUnique)
{
    CPResourceSet& prefs = *sets->GetPreferencesSet();
    const unsigned char one[1] = {1};
    Str255 name;
    prefs.AddResource(1024, CPUTF8StringToPString("Réglage", name), one, 1);
    prefs.AddResource(1045, CPUTF8StringToPString("Réglage", name), one, 1);
    EXPECT_EQ(NameOf(prefs, 1045), "Réglage");
    CPResourceSet& categories = *sets->GetCategoriesSet();
    Categorie c;
    InitCategorie(c);
    categories.GetDefaultName(name);
    EXPECT_EQ(CPPStringToUTF8String(name), "Nouvelle catégorie");
    const ResID first = AddGroupRecord(categories, "Nouvelle catégorie", c);
    const ResID second = AddGroupRecord(categories, "Nouvelle catégorie", c);
    EXPECT_NE(NameOf(categories, second), NameOf(categories, first));
}

// --- Settings

TEST_F(QLMUserSetsOnDisk, SettingsConvertByTheirIdsKindAndAnUnlistedIdPassesAsItIs)
{
    PlatformScope platform;
    CPResourceSet& prefs = *sets->GetPreferencesSet();
    QLMGraphViewPrefs graph;
    InitQLMGraphViewPrefs(graph);
    Str255 name;
    prefs.AddResource(1041, CPUTF8StringToPString("GrophView", name), &graph, int32_t(sizeof(graph)));
    EXPECT_EQ(Stored("PREF", 1041).size(), 7u);
    EXPECT_EQ(platform.beeps, 0);
    // A data viewer record of the range: its 16-bit values swapped.
    const unsigned char viewer[4] = {0x01, 0x02, 0x03, 0x04};
    prefs.AddResource(1050, CPUTF8StringToPString("Vue", name), viewer, 4);
    EXPECT_NE(Stored("PREF", 1050), std::string("\x01\x02\x03\x04", 4));
    // An unlisted id: unconverted, read back as stored, with the alert sound.
    const unsigned char raw[4] = {0x01, 0x02, 0x03, 0x04};
    prefs.AddResource(5000, CPUTF8StringToPString("Autre", name), raw, 4);
    EXPECT_EQ(Stored("PREF", 5000), std::string("\x01\x02\x03\x04", 4));
    unsigned char back[4] = {};
    prefs.ReadResource(5000, back, 4);
    EXPECT_EQ(std::memcmp(back, raw, 4), 0);
    EXPECT_EQ(platform.beeps, 2);
}

TEST(QLMUserPreferencesKinds, TheTableHasItsRowsAndEachListedIdOneKind)
{
    EXPECT_EQ(kQLMUserPrefKindRows, 38);
    struct Case {
        ResID id;
        int size; // -1: not listed
    };
    for (Case c : {Case{902, 1944}, {1041, 7}, {1024, 1}, {1046, 4}, {1091, 4}, {1060, 0}, {10042, 0},
                   {1062, -1}, {10030, -1}, {1, -1}}) {
        const QLMUserPrefKind* kind = QLMFindUserPrefKind(c.id);
        if (c.size < 0) {
            EXPECT_EQ(kind, nullptr) << c.id;
            continue;
        }
        ASSERT_NE(kind, nullptr) << c.id;
        EXPECT_EQ(kind->size, c.size) << c.id;
    }
}

// --- Colours

TEST_F(QLMUserSetsOnDisk, TheColoursAreAlways32AndKnowNoOtherId)
{
    QLMUserColorsSet& colors = *group.GetColorsSet();
    EXPECT_EQ(colors.CountResources(), 32);
    EXPECT_FALSE(colors.CanAdd());
    EXPECT_FALSE(colors.CanDelete(3));
    colors.DeleteResource(3);
    EXPECT_EQ(colors.CountResources(), 32);
    EXPECT_TRUE(colors.HasResource(0));
    EXPECT_TRUE(colors.HasResource(31));
    EXPECT_FALSE(colors.HasResource(32));
    EXPECT_FALSE(colors.HasResource(-1));
    CPRGBColor c;
    EXPECT_FALSE(group.GetColor(32, c));
    EXPECT_FALSE(group.GetColor(-1, c));
    EXPECT_EQ(colors.GetIdAtIndex(1), 0);
    EXPECT_EQ(colors.GetIndexOfId(31), 32);
}

TEST_F(QLMUserSetsOnDisk, AColourNameIsCutTo20AndChangesAreAnnounced)
{
    QLMUserColorsSet& colors = *group.GetColorsSet();
    struct Rsrc : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void* data) override
        {
            if (code == kCPResourceMessage)
                got.push_back({sub, *static_cast<ResID*>(data)});
        }
        std::vector<std::pair<int32_t, ResID>> got;
    } rsrc;
    colors.AddListener(&rsrc);
    Str255 name;
    colors.SetResourceName(4, CPUTF8StringToPString("Une couleur bien longue", name)); // 23 characters
    EXPECT_EQ(NameOf(colors, 4), "Une couleur bien lon");
    QLMColorRecord rgb;
    rgb.Set(QLMColorRecord::red, 0x1234);
    rgb.Set(QLMColorRecord::green, 0);
    rgb.Set(QLMColorRecord::blue, 0xFFFF);
    colors.WriteRecord(4, rgb);
    CPRGBColor read;
    ASSERT_TRUE(group.GetColor(4, read, name));
    EXPECT_EQ(read, (CPRGBColor{0x1234, 0, 0xFFFF}));
    EXPECT_EQ(rsrc.got, (std::vector<std::pair<int32_t, ResID>>{{kRsrcMsgRenamed, 4}, {kRsrcMsgWritten, 4}}));
    // The group saves the table with its main record.
    CPRGBColor inRecord;
    ASSERT_TRUE(group.GetColorEntry(4, inRecord, name));
    EXPECT_EQ(inRecord, read);
    EXPECT_EQ(CPPStringToUTF8String(name), "Une couleur bien lon");
}

TEST_F(QLMUserSetsOnDisk, AColorIdOf0IsNoColourThoughEntry0Exists)
{
    Categorie c;
    InitCategorie(c);
    CPResourceSet& categories = *group.GetCategoriesSet();
    const ResID none = AddGroupRecord(categories, "Sans couleur", c);
    c.Set(Categorie::colorID, 2);
    const ResID coloured = AddGroupRecord(categories, "Colorée", c);
    CPRGBColor color;
    EXPECT_FALSE(categories.GetResourceColor(none, color));
    EXPECT_TRUE(categories.GetResourceColor(coloured, color));
    CPRGBColor expected;
    group.GetColor(2, expected);
    EXPECT_EQ(color, expected);
}

TEST_F(QLMUserSetsOnDisk, WithTheOptionKeyAColourEditAsksOnlyItsName)
{
    PlatformScope platform;
    platform.platform->modifiers = kCPOptionKey;
    CPRecordingPresenter presenter;
    presenter.typed = "Rouge vif";
    Str255 name;
    ASSERT_TRUE(group.GetColorsSet()->EditResourceWithDialog(5, name));
    EXPECT_EQ(presenter.asked, (std::vector<std::string>{"Nom de la couleur ?"}));
    EXPECT_EQ(NameOf(*group.GetColorsSet(), 5), "Rouge vif");
}

// --- Accounts and their cached schedules

TEST_F(QLMUserSetsOnDisk, DeletingAnAccountDeletesItsScheduleCacheOnceItIsGone)
{
    CPResourceSet& rudavar = *sets->GetRudavarSet();
    QLMUserRudavarEventsSet& events = *sets->GetRudavarEventsSet();
    UserCompte record;
    InitUserCompte(record);
    const ResID a = AddGroupRecord(rudavar, "Courant", record);
    const ResID b = AddGroupRecord(rudavar, "Carte", record);
    QLMUserEcheancierHeader header;
    InitQLMUserEcheancierHeader(header);
    Str255 name;
    for (ResID id : {a, b})
        events.SetRecordWithItems(id, CPUTF8StringToPString("x", name), header, {});
    // At 'RSRC' 7 the account is still there: its cache stays until 8.
    struct AtWillDelete : CPListener {
        void ListenToMessage(CPBroadcaster*, OSType code, int32_t sub, void*) override
        {
            if (code == kCPResourceMessage && sub == kRsrcMsgWillDelete)
                present = events->HasResource(id);
        }
        CPResourceSet* events;
        ResID id;
        bool present = false;
    } watch;
    watch.events = &events;
    watch.id = a;
    rudavar.AddListener(&watch);
    rudavar.DeleteResource(a);
    EXPECT_TRUE(watch.present);
    EXPECT_FALSE(events.HasResource(a));
    EXPECT_TRUE(events.HasResource(b));
}

TEST_F(QLMUserSetsOnDisk, AScheduleCacheIsAHeaderThenItemsInTheFilesLayout)
{
    QLMUserRudavarEventsSet& events = *sets->GetRudavarEventsSet();
    QLMUserEcheancierHeader header;
    InitQLMUserEcheancierHeader(header);
    EXPECT_EQ(header.Get(QLMUserEcheancierHeader::version), 1);
    Str255 name;
    CPUTF8StringToPString("Courant", name);
    events.SetRecordWithItems(3, name, header, {});
    EXPECT_EQ(Stored("CEVT", 3).size(), 40u);
    std::vector<QLMUserEcheancierItem> items;
    EXPECT_TRUE(events.ReadValidItems(3, items));
    EXPECT_TRUE(items.empty());

    QLMUserEcheancierItem item;
    InitQLMUserEcheancierItem(item);
    item.Set(QLMUserEcheancierItem::compteID, 3);
    item.Set(QLMUserEcheancierItem::montant, -42.5);
    events.SetRecordWithItems(3, name, header, {item, item});
    const std::string bytes = Stored("CEVT", 3);
    ASSERT_EQ(bytes.size(), 40u + 2 * 66u);
    EXPECT_EQ(BE16(bytes, 40 + 2), 3);
    EXPECT_EQ(BEDouble(bytes, 40 + 46), -42.5);
    EXPECT_EQ(BEDouble(bytes, 40 + 66 + 46), -42.5);

    // Any other version makes the cache unusable.
    header.Set(QLMUserEcheancierHeader::version, 2);
    events.WriteRecord(3, header);
    EXPECT_FALSE(events.ReadValidItems(3, items));
    EXPECT_TRUE(items.empty());
}

// --- Currencies

TEST_F(QLMUserSetsOnDisk, TheMainCurrencyStaysAndAloneHasAColour)
{
    QLMUserDevisesSet& devises = *sets->GetDevisesSet();
    const ResID euro = AddGroupRecord(devises, "EUR ", MakeDevise(1, "Euro"), 1);
    const ResID dollar = AddGroupRecord(devises, "USD ", MakeDevise(0.9, "Dollar US"));
    EXPECT_FALSE(devises.CanDelete(euro));
    EXPECT_TRUE(devises.CanDelete(dollar));
    CPRGBColor color;
    ASSERT_TRUE(devises.GetResourceColor(euro, color));
    EXPECT_EQ(color, (CPRGBColor{0xDD6B, 0x08C2, 0x06A2}));
    EXPECT_FALSE(devises.GetResourceColor(dollar, color));
    // taux big-endian at offset 0.
    EXPECT_EQ(BEDouble(Stored("DEVI", dollar), 0), 0.9);
    EXPECT_EQ(Stored("DEVI", dollar).size(), 54u);
}

TEST_F(QLMUserSetsOnDisk, TheMoniesShowFullNamesAndFindByCode)
{
    QLMUserDevisesSet& devises = *sets->GetDevisesSet();
    AddGroupRecord(devises, "EUR ", MakeDevise(1, "Euro"), 1);
    const ResID dollar = AddGroupRecord(devises, "USD ", MakeDevise(0.9, "Dollar US"));
    QLMUserMonnaiesSet monies(&devises);
    ASSERT_EQ(monies.CountResources(), 2);
    Str255 name;
    EXPECT_EQ(CPPStringToUTF8String(monies.GetNameAtIndex(1, name)), "Euro");
    EXPECT_EQ(CPPStringToUTF8String(monies.GetNameAtIndex(2, name)), "Dollar US");
    EXPECT_EQ(monies.GetIdAtIndex(2), dollar);
    EXPECT_EQ(monies.GetIdOfName(CPUTF8StringToPString("usd ", name)), dollar);
    EXPECT_FALSE(monies.HasNamedResource(CPUTF8StringToPString("Dollar US", name)));
}

// --- Budget items and their extras

TEST_F(QLMUserSetsOnDisk, TwelveMonthlyAmountsAreStoredIn166BytesAndKeptByAHeaderRewrite)
{
    QLMUserPostesSet& postes = *sets->GetPostesSet();
    Poste header;
    InitPoste(header);
    const std::vector<BudgetItem> months = Months(12, 100.0);
    Str255 name;
    ResID id = 0;
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Maison", name), header, months, id);
    EXPECT_EQ(Stored("PBDG", id).size(), 166u);
    EXPECT_EQ(BEDouble(Stored("PBDG", id), 22 + 4), 100.0);
    header.Set(Poste::colorID, 3);
    postes.WriteRecord(id, header);
    std::vector<BudgetItem> back;
    postes.ReadItems(id, back);
    ASSERT_EQ(back.size(), 12u);
    for (size_t i = 0; i < 12; ++i)
        EXPECT_EQ(back[i].Get(BudgetItem::montant), 100.0 * double(i + 1));
    Poste readHeader;
    ASSERT_TRUE(postes.ReadRecord(id, readHeader));
    EXPECT_EQ(readHeader.Get(Poste::colorID), 3);
}

TEST_F(QLMUserSetsOnDisk, ABudgetItemsExtrasFollowItsDeletionAndRenaming)
{
    QLMUserPostesSet& postes = *sets->GetPostesSet();
    QLMUserPostesExtraSet& extras = *sets->GetPostesExtraSet();
    Poste header;
    InitPoste(header);
    PosteExtra extra;
    InitPosteExtra(extra);
    Str255 name;
    ResID a = 0, b = 0;
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Maison", name), header, {}, a);
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Loisirs", name), header, {}, b);
    extras.SetRecordWithItems(a, CPUTF8StringToPString("Maison", name), extra, {});
    extras.SetRecordWithItems(b, CPUTF8StringToPString("Loisirs", name), extra, {});
    postes.SetResourceName(b, CPUTF8StringToPString("Vacances", name));
    EXPECT_EQ(NameOf(extras, b), "Vacances");
    postes.DeleteResource(a);
    EXPECT_FALSE(extras.HasResource(a));
    EXPECT_TRUE(extras.HasResource(b));
    // Id 0 stands for the categories under no budget item.
    EXPECT_EQ(NameOf(postes, 0), "Catégories non affectées");
    EXPECT_FALSE(postes.CanDelete(0));
    std::vector<BudgetItem> none;
    EXPECT_FALSE(postes.TryReadRecordWithItems(0, header, none));
}

TEST_F(QLMUserSetsOnDisk, ExtrasWhoseBudgetItemWentWhileClosedGoAtTheOpening)
{
    PosteExtra extra;
    InitPosteExtra(extra);
    Str255 name;
    sets->GetPostesExtraSet()->SetRecordWithItems(9, CPUTF8StringToPString("Orphelin", name), extra, {});
    Reopen();
    EXPECT_FALSE(sets->GetPostesExtraSet()->HasResource(9));
}

TEST_F(QLMUserSetsOnDisk, ABudgetItemShowsTheColourOfItsColorIdOnly)
{
    QLMUserPostesSet& postes = *sets->GetPostesSet();
    Poste header;
    InitPoste(header);
    Str255 name;
    ResID plain = 0, coloured = 0;
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Sans", name), header, {}, plain);
    header.Set(Poste::colorID, 6);
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Avec", name), header, {}, coloured);
    CPRGBColor color, expected;
    EXPECT_FALSE(postes.GetResourceColor(plain, color));
    ASSERT_TRUE(postes.GetResourceColor(coloured, color));
    group.GetColor(6, expected);
    EXPECT_EQ(color, expected);
}

// --- Presentations

TEST_F(QLMUserSetsOnDisk, PresentationsAreListedByNameAndRenamedWithTheirPrompt)
{
    CPResourceSet& columns = *sets->GetListColumnsSet();
    const std::string five(5 * QLMUserColumnsSet::kColumnSize, '\x01');
    Str255 name;
    for (const char* n : {"Zoé", "Alpha", "Milieu"})
        columns.AddResource(columns.NewUniqueId(), CPUTF8StringToPString(n, name), five.data(), int32_t(five.size()));
    EXPECT_EQ(Stored("LCOL", columns.GetIdAtIndex(1)).size(), 240u);
    std::vector<std::string> names;
    for (int16_t p = 1; p <= 3; ++p)
        names.push_back(CPPStringToUTF8String(columns.GetNameAtIndex(p, name)));
    EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Milieu", "Zoé"}));
    EXPECT_EQ(CPPStringToUTF8String(columns.GetItemsLabel(name)), "Présentations (groupe de comptes)");

    CPRecordingPresenter presenter;
    presenter.typed = "Courte";
    const ResID alpha = columns.GetIdAtIndex(1);
    ASSERT_TRUE(columns.EditResourceWithDialog(alpha, name));
    ASSERT_EQ(presenter.asked.size(), 1u);
    Str255 asked;
    EXPECT_EQ(CPPStringToUTF8String(CPSetPString(asked, presenter.asked[0])), "Nom de la présentation :");
    EXPECT_EQ(NameOf(columns, alpha), "Courte");
    EXPECT_EQ(Stored("LCOL", alpha), five);
}

TEST_F(QLMUserSetsOnDisk, WholeBudgetRecordsGoThroughStreamsAndAnImportUnderId0IsDropped)
{
    QLMUserPostesSet& postes = *sets->GetPostesSet();
    Poste header;
    InitPoste(header);
    header.Set(Poste::colorID, 4);
    const std::vector<BudgetItem> months = Months(3, 10.5);
    Str255 name;
    ResID id = 0;
    postes.AddRecordWithItems(0, CPUTF8StringToPString("Maison", name), header, months, id);
    // A category in the budget items' tree: its entries are not records of the set.
    Categorie c;
    InitCategorie(c);
    AddGroupRecord(*sets->GetCategoriesSet(), "Loyer", c);

    // The whole set through an image in the file's byte order, into another group.
    const CPDataFormat format = CPMacResourceDataFormat();
    CPHandleStream image;
    postes.WriteToStream(image, &format);
    QLMTestUserFile other{QLMUserServices()};
    MemoryResourceStorage otherDisk{CPMacResourceDataFormat()};
    auto otherSets = other.CreateSets(&otherDisk);
    QLMUserPostesSet& copied = *otherSets->GetPostesSet();
    image.SetMarker(0, kCPFromStart);
    copied.ReadFromStream(image, &format);
    EXPECT_EQ(Ids(copied), std::vector<ResID>{id});
    EXPECT_EQ(otherDisk.Bytes(CPFourCC("PBDG"), id), Stored("PBDG", id));
    Poste backHeader;
    std::vector<BudgetItem> back;
    ASSERT_TRUE(copied.ReadRecordWithItems(id, backHeader, back));
    EXPECT_EQ(backHeader.Get(Poste::colorID), 4);
    ASSERT_EQ(back.size(), 3u);
    EXPECT_EQ(back[2].Get(BudgetItem::montant), 31.5);

    // One record: under id 0 it is read past and dropped; under an existing id
    // it brings its name and bytes; under a new id it is added.
    CPHandleStream record;
    postes.WriteRecordToStream(record, id, &format);
    const uint32_t size = record.GetMarker();
    EXPECT_EQ(size, 22u + 3 * 12);
    for (ResID target : {ResID(0), id, ResID(id + 5)}) {
        SCOPED_TRACE(target);
        QLMUserPostesSet& into = *otherSets->GetPostesSet();
        if (target == id) {
            std::vector<BudgetItem> none;
            into.WriteRecordWithItems(id, header, none);
        }
        record.SetMarker(0, kCPFromStart);
        const char* imported = target == id ? "Voiture" : "Camion";
        into.ReadRecordFromStream(record, target, CPUTF8StringToPString(imported, name), size, &format);
        EXPECT_EQ(record.GetMarker(), size);
        EXPECT_FALSE(into.HasResource(0));
        if (target == 0)
            continue;
        std::vector<BudgetItem> items;
        into.ReadItems(target, items);
        EXPECT_EQ(items.size(), 3u);
        EXPECT_EQ(NameOf(into, target), imported);
    }
    EXPECT_EQ(Ids(copied).size(), 2u);
}
