// The group over an in-memory double of its file: its sets over an
// in-memory storage, its file references and sales documents in memory;
// the container double that opens the accounts of the tests; and the
// fixture "two accounts in one group" with the real group in place of the
// account tests' group double.
#pragma once

#include "core/CPUnicode.h"
#include "group/QLM3UserPreferences.h"
#include "group/QLMUserPreferences.h"
#include "group/QLMUserSets.h"
#include "storage/CPAliasResourceSet.h"
#include "storage/CPResourceSet.h"
#include "tests/core/CPFileTestSupport.h"
#include "tests/account/QLMTwoAccountsFixture.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

// ---------------------------------------------------------------------------
// The container: keeps the open accounts, opens those it was told of.

class QLMTestUserContainer : public QLMUserContainer, public QLMCompteContainer {
public:
    // QLMCompteContainer
    void AddOpenCompte(QLMCompte& compte) override
    {
        // Listed before the message goes out, so a listener that asks for the open accounts
        // already finds this one. The pointer is borrowed; the container does not own the account.
        open.push_back(&compte);
        BroadcastMessage(kQLMContainerMessage, kContCompteOpened, &compte);
    }
    void RemoveOpenCompte(QLMCompte& compte) override
    {
        if (std::find(open.begin(), open.end(), &compte) == open.end())
            return;
        // The mirror of opening: the account is still listed while listeners hear of its closing,
        // and goes after that.
        BroadcastMessage(kQLMContainerMessage, kContCompteClosing, &compte);
        std::erase(open, &compte);
    }
    void ShowCompte(QLMCompte&) override { ++shown; }

    // QLMUserContainer
    int32_t CountOpenRudavar() const override { return int32_t(open.size()); }
    QLMCompte* GetOpenCompteAt(int32_t index) const override
    {
        // Indexes run from 1: with two accounts open, 1 and 2 give them in opening order, while 0
        // and 3 give null.
        return index >= 1 && size_t(index) <= open.size() ? open[size_t(index - 1)] : nullptr;
    }
    QLMCompte* OpenCompte(const CPFileSpec& spec, bool, bool) override
    {
        ++openings;
        auto found = files.find(CPFileSpecToUTF8Path(spec));
        if (found == files.end())
            return nullptr;
        if (!found->second->IsOpen())
            found->second->OpenDocument();
        return found->second;
    }
    bool GetApplicationFolder(int16_t kind, CPFileSpec& out) override
    {
        auto found = applicationFolders.find(kind);
        if (found == applicationFolders.end())
            return false;
        out = found->second;
        return true;
    }
    bool OpenDocument(const CPFileSpec& spec, bool) override
    {
        opened.push_back(CPFileSpecToUTF8Path(spec));
        return true;
    }
    void CloseDocumentNotes(QLMUserPreferences&) override { ++notesClosed; }
    void CloseSmallNote(QLMUserPreferences&, OSType, int32_t id, int16_t) override { closedNotes.push_back(id); }
    void CloseDocumentNotesOfKind(QLMUserPreferences&, OSType kind) override { closedNoteKinds.push_back(kind); }
    // The titles of the note windows asked for; the last one's owner, address and text.
    bool ShowSmallNote(QLMSmallNoteHandler& owner, OSType kind, uint32_t position, uint32_t subPosition, ResID,
                       ConstStringPtr title, const QLMSmallNoteText& text, const QLMSmallNoteInfos&) override
    {
        noteTitles.push_back(CPPStringToUTF8String(title));
        // Each note overwrites the one before, while noteTitles above keeps them in order. The
        // text is copied into a string of its own; the owner stays a bare pointer.
        lastNote = {&owner, kind, position, subPosition, text.text};
        return true;
    }
    struct ShownNote {
        QLMSmallNoteHandler* owner = nullptr;
        OSType kind = 0;
        uint32_t position = 0, subPosition = 0;
        std::string text;
    } lastNote;
    bool CloseAllRudavar(QLMUserPreferences&) override
    {
        ++closeAlls;
        // The refusal comes before anything is closed, so the accounts stay open, yet the attempt
        // has been counted.
        if (closeFails)
            return false;
        // RemoveOpenCompte shrinks the list on each turn, so the loop asks for the last entry
        // afresh instead of iterating; accounts close from last opened to first.
        while (!open.empty())
            RemoveOpenCompte(*open.back());
        return true;
    }
    bool OpenGroupFile(const CPFileSpec& spec) override
    {
        openedGroups.push_back(CPFileSpecToUTF8Path(spec));
        return true;
    }

    // The securities information script's address; empty: none.
    bool GetTitresInfosScriptURL(StringPtr out) override
    {
        CPSetPString(out, titresInfosScriptURL);
        return !titresInfosScriptURL.empty();
    }
    std::string titresInfosScriptURL;
    std::vector<QLMCompte*> open;
    std::map<std::string, QLMTestCompte*> files; // the account files it can open, by path
    std::map<int16_t, CPFileSpec> applicationFolders;
    std::vector<std::string> opened;
    std::vector<int32_t> closedNotes;
    std::vector<OSType> closedNoteKinds;
    std::vector<std::string> noteTitles;
    std::vector<std::string> openedGroups;
    bool closeFails = false;
    int closeAlls = 0;
    int openings = 0;
    int shown = 0;
    int notesClosed = 0;
};

// ---------------------------------------------------------------------------
// The group file double.

class QLMTestUserFile : public QLMUserPreferences {
public:
    explicit QLMTestUserFile(const QLMUserServices& services, std::string path = "/groupes/Maison.soc",
                             CPFunctionsProvider* functions = nullptr)
        : QLMUserPreferences(functions, nullptr, services), fPath(std::move(path))
    {
    }
    // Close has to run here: by the base destructor the sets and the storage would be gone, and
    // its virtual calls would no longer reach this class.
    ~QLMTestUserFile() override { Close(); }

    // The file class's opening: the sets exist; read the records, then the base part.
    void OpenFile(bool repair = true)
    {
        LoadPrefsRecords();
        // The third argument is repair. MakeTestGroup does not call OpenFile for the double, so a
        // test that needs an opened group does so itself.
        Open(false, false, repair, false, false);
    }

    // Takes what follows the last slash: "/groupes/Maison.soc" gives "Maison.soc". Without a slash
    // rfind gives npos, npos + 1 wraps to 0 and the whole path is the name.
    void GetFileName(StringPtr out) const override { CPUTF8StringToPString(fPath.substr(fPath.rfind('/') + 1), out); }
    void GetFileSpec(CPFileSpec& out) const override { CPUTF8PathToFileSpec(fPath, out); }
    CPResourceStorage* GetStorage() const override { return &fStorage; }

    // This set and the ones down to GetFiltersSetsSet belong to fSets. ReopenSets destroys them,
    // so a pointer taken earlier must be asked for again.
    CPResourceSet* GetResIndexesSet() const override { return fSets->GetResIndexesSet(); }
    CPResourceSet* GetPreferencesSet() const override { return fSets->GetPreferencesSet(); }
    CPResourceSet* GetRudavarSet() const override { return fSets->GetRudavarSet(); }
    CPResourceSet* GetRudavarEventsSet() const override { return fSets->GetRudavarEventsSet(); }
    CPResourceSet* GetDevisesSet() const override { return fSets->GetDevisesSet(); }
    CPResourceSet* GetCategoriesSet() const override { return fSets->GetCategoriesSet(); }
    CPResourceSet* GetAffectationsSet() const override { return fSets->GetAffectationsSet(); }
    CPResourceSet* GetModesSet() const override { return fSets->GetModesSet(); }
    CPResourceSet* GetPostesSet() const override { return fSets->GetPostesSet(); }
    CPResourceSet* GetPostesExtraSet() const override { return fSets->GetPostesExtraSet(); }
    CPResourceSet* GetDicoSet() const override { return fSets->GetDicoSet(); }
    CPResourceSet* GetColumnsSet() const override { return fSets->GetColumnsSet(); }
    CPResourceSet* GetListColumnsSet() const override { return fSets->GetListColumnsSet(); }
    CPResourceSet* GetOpSelectionsSet() const override { return fSets->GetOpSelectionsSet(); }
    CPResourceSet* GetFiltersSet() const override { return fSets->GetFiltersSet(); }
    CPResourceSet* GetFiltersSetsSet() const override { return fSets->GetFiltersSetsSet(); }
    CPResourceSet* GetDialogPosSet() const override { return &fDialogPos; }
    CPResourceSet* GetSmallNotesTextSet() const override { return &fNotesText; }
    CPResourceSet* GetSmallNotesStyleSet() const override { return &fNotesStyle; }
    CPResourceSet* GetSmallNotesInfosSet() const override { return &fNotesInfos; }
    CPResourceSet* GetTauxTVASet() const override { return &fTauxTVA; }
    CPResourceSet* GetTiersSet() const override { return &fTiers; }
    CPResourceSet* GetAffairesSet() const override { return &fAffaires; }
    CPResourceSet* GetArticlesSet() const override { return &fArticles; }
    CPResourceSet* GetExternIDSet() const override { return &fExternIDs; }

    // File references in memory: id -> the file.
    bool AddFileRef(const CPFileSpec& file, const CPFileSpec&, ResID& outId) override
    {
        // Ids start at 1 and are not given again after a deletion. Adding the same file twice
        // makes two references.
        outId = ++fLastRef;
        fRefs[outId] = CPFileSpecToUTF8Path(file);
        return true;
    }
    bool HasFileRef(ResID id) override { return fRefs.count(id) != 0; }
    bool UpdateFileRef(ResID id, const CPFileSpec&, const CPFileSpec& file) override
    {
        // An update does not create: an unknown id fails and leaves the map untouched, where
        // fRefs[id] alone would add an entry.
        if (!fRefs.count(id))
            return false;
        fRefs[id] = CPFileSpecToUTF8Path(file);
        return true;
    }
    bool DeleteFileRef(ResID id) override { return fRefs.erase(id) != 0; }
    bool ResolveFileRef(ResID id, bool, ConstStringPtr, const OSType*, int16_t, const CPFileSpec&,
                        CPFileSpec& out) override
    {
        // Counted before the lookup, so failed resolutions count too. The user is not asked here:
        // the ask flag and the prompt are ignored.
        ++resolutions;
        auto found = fRefs.find(id);
        return found != fRefs.end() && CPUTF8PathToFileSpec(found->second, out);
    }
    std::string RefPath(ResID id) const { return fRefs.count(id) ? fRefs.at(id) : std::string(); }
    size_t RefCount() const { return fRefs.size(); }

    bool GetPassword(StringPtr out) const override
    {
        CPSetPString(out, password);
        return !password.empty();
    }
    void SetPassword(ConstStringPtr text) override { password = std::string(CPPStringView(text)); }

    // Sales documents in memory, identifiers from 1.
    uint32_t CountFactures() override { return uint32_t(fFactures.size()); }
    bool ReadFactureHeader(uint32_t identifier, FactureHeader& out) override
    {
        auto found = fFactures.find(identifier);
        if (found == fFactures.end())
            return false;
        out = found->second.header;
        return true;
    }
    bool ReadFacture(uint32_t identifier, QLMUserFacture& out) override
    {
        auto found = fFactures.find(identifier);
        if (found == fFactures.end())
            return false;
        out = found->second;
        return true;
    }
    bool GetFirstFactureHeader(FactureHeader& out, uint32_t& outIdentifier) override
    {
        if (fFactures.empty())
            return false;
        outIdentifier = fFactures.begin()->first;
        out = fFactures.begin()->second.header;
        return true;
    }
    bool GetNextFactureHeader(FactureHeader& header, uint32_t& identifier) override
    {
        // Looks for the next higher identifier, not for the current one: with 1 and 3 stored, 1
        // leads to 3 and 3 ends the walk. A walk therefore goes on even if the current document
        // was deleted in between.
        auto next = fFactures.upper_bound(identifier);
        if (next == fFactures.end())
            return false;
        identifier = next->first;
        header = next->second.header;
        return true;
    }
    bool AddNewFacture(QLMUserFacture& facture, uint32_t& outIdentifier) override
    {
        if (refusesFactures)
            return false;
        outIdentifier = StoreFacture(facture);
        return true;
    }
    // When set, AddNewFacture fails before an identifier is used up; StoreFacture called directly
    // ignores it.
    bool refusesFactures = false;
    uint32_t StoreFacture(QLMUserFacture facture)
    {
        const uint32_t identifier = ++fLastFacture;
        UserDataHeader h = facture.header.Get(FactureHeader::header);
        // A document without a data id gets one from its identifier, 1001 for the first and 1002
        // for the second; one that has its own keeps it.
        if (h.Get(UserDataHeader::dataID) == 0)
            h.Set(UserDataHeader::dataID, int32_t(1000 + identifier));
        facture.header.Set(FactureHeader::header, h);
        fFactures[identifier] = facture;
        // The document is in the map before the group is told, so it can already be read under its
        // identifier while AddFacture runs.
        AddFacture(identifier, fFactures[identifier]);
        return identifier;
    }
    void ChangeFacture(uint32_t identifier, const QLMUserFacture& stored, const QLMUserFacture& changed) override
    {
        // The stored argument may refer to the very entry the next line overwrites, as Facture
        // returns one. Without this copy the base would receive the changed document as the former
        // one.
        const QLMUserFacture before = stored;
        fFactures[identifier] = changed;
        QLMUserPreferences::ChangeFacture(identifier, before, changed);
    }
    void DeleteFacture(uint32_t identifier) override
    {
        // The reverse of storing: the base runs while the document can still be read, and the
        // entry goes last.
        QLMUserPreferences::DeleteFacture(identifier);
        fFactures.erase(identifier);
    }
    const QLMUserFacture& Facture(uint32_t identifier) { return fFactures.at(identifier); }

    MemoryResourceStorage& Storage() { return fStorage; }
    // The file closed and opened again: the sets saved and built anew over the same storage.
    void ReopenSets()
    {
        // Destroys the old sets first. The assignment alone would build the new ones while the old
        // still lived, before whatever their destruction puts into the storage.
        fSets.reset();
        fSets = CreateSets(&fStorage);
    }
    std::string password;
    int resolutions = 0;

private:
    std::string fPath;
    // Declared ahead of the sets because they are built on its address and must be destroyed
    // before it. Mutable, like the sets below, since the const getters hand out pointers that can
    // change it.
    mutable MemoryResourceStorage fStorage;
    // The group's own sets; those it does not build yet stay plain below.
    std::unique_ptr<QLMUserSets> fSets = CreateSets(&fStorage);
    mutable CPResourceSet fDialogPos{&fStorage, CPFourCC("DPOS"), -1};
    mutable CPResourceSet fNotesText{&fStorage, CPFourCC("NTXT"), -1};
    mutable CPResourceSet fNotesStyle{&fStorage, CPFourCC("NSTY"), -1};
    mutable CPResourceSet fNotesInfos{&fStorage, CPFourCC("NINF"), int32_t(sizeof(QLMSmallNoteInfos))};
    mutable CPResourceSet fTauxTVA{&fStorage, CPFourCC("TVA "), int32_t(sizeof(TauxTVA))};
    mutable CPResourceSet fTiers{&fStorage, CPFourCC("CLFO"), int32_t(sizeof(UserTiers))};
    mutable CPResourceSet fAffaires{&fStorage, CPFourCC("AFFA"), int32_t(sizeof(UserAffaire))};
    mutable CPResourceSet fArticles{&fStorage, CPFourCC("ARTI"), int32_t(sizeof(Article))};
    mutable CPResourceSet fExternIDs{&fStorage, CPFourCC("EXID"), -1};
    std::map<ResID, std::string> fRefs;
    ResID fLastRef = 0;
    // GetFirstFactureHeader and GetNextFactureHeader rely on the ascending order of this map, and
    // Facture on its entries staying in place when others are added.
    std::map<uint32_t, QLMUserFacture> fFactures;
    uint32_t fLastFacture = 0;
};

// Every 'USER' message the group sends.
class QLMUserRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void*) override
    {
        if (code == kQLMUserMessage)
            codes.push_back(subCode);
    }
    int Count(int32_t subCode) const { return int(std::count(codes.begin(), codes.end(), subCode)); }
    std::vector<int32_t> codes;
};

// A record of the group's set under a name; its id.
template <class T>
ResID AddGroupRecord(CPResourceSet& set, const char* name, const T& record, ResID id = 0)
{
    // 0 asks the set for a free id; another value is used as given, as when the fixture below
    // gives its currency the id 1.
    if (id == 0)
        id = set.NewUniqueId();
    Str255 text;
    CPUTF8StringToPString(name, text);
    // The record goes in as its raw bytes, so T must be a flat structure; a member such as
    // std::string would store a pointer instead of its text.
    set.AddResource(id, text, &record, int32_t(sizeof(T)));
    return id;
}

inline ResID AddDevise(QLMUserPreferences& group, const char* code, double taux, double base, ResID id = 0,
                       const char* symbol = "")
{
    Devise devise;
    InitDevise(devise);
    devise.Set(Devise::taux, taux);
    devise.Set(Devise::base, base);
    Str255 text;
    devise.SetText(Devise::symbol, CPPStringView(CPUTF8StringToPString(symbol, text)));
    return AddGroupRecord(*group.GetDevisesSet(), code, devise, id);
}

// An account's coming events as the group keeps them, marked valid.
inline void StoreValidEvents(QLMUserPreferences& group, ResID compteId, const std::vector<QLMUserEcheancierItem>& items)
{
    // The getter returns the general set type, while the record with its items is written by the
    // events set. The cast gives null for a missing set as well as for one of another class, and
    // the test then stops with an exception.
    auto* events = dynamic_cast<QLMUserRudavarEventsSet*>(group.GetRudavarEventsSet());
    if (!events)
        throw std::logic_error("the group keeps no events");
    QLMUserEcheancierHeader header;
    InitQLMUserEcheancierHeader(header);
    header.Set(QLMUserEcheancierHeader::version, QLMUserRudavarEventsSet::kValidVersion);
    Str255 name;
    events->SetRecordWithItems(compteId, CPUTF8StringToPString("x", name), header, items);
}

inline std::string NameOf(CPResourceSet& set, ResID id)
{
    Str255 name;
    return CPPStringToUTF8String(set.GetResourceName(id, name));
}

// ---------------------------------------------------------------------------
// The company file as the tests of the group see it: the file class itself,
// counting its file reference resolutions as the double does.

class QLM3TestUserFile : public QLM3UserPreferences {
public:
    using QLM3UserPreferences::QLM3UserPreferences;
    bool ResolveFileRef(ResID id, bool ask, ConstStringPtr prompt, const OSType* types, int16_t typeCount,
                        const CPFileSpec& relativeTo, CPFileSpec& out) override
    {
        ++resolutions;
        return QLM3UserPreferences::ResolveFileRef(id, ask, prompt, types, typeCount, relativeTo, out);
    }
    int resolutions = 0;
};

// Which group the parametrised tests run on.
enum class QLMTestGroupKind { kInMemory, kOnDisk };

// Gives the last part of each test name, as in "/InMemory". GoogleTest accepts letters, digits and
// underscores there, and each value needs a different name.
inline std::string QLMTestGroupKindName(const ::testing::TestParamInfo<QLMTestGroupKind>& info)
{
    return info.param == QLMTestGroupKind::kInMemory ? "InMemory" : "OnDisk";
}

// Used once per fixture, at namespace scope. The fixture must take a QLMTestGroupKind as its
// parameter; each of its TEST_P tests then runs twice, once per kind.
#define QLM_GROUP_KINDS(fixture)                                                                             \
    INSTANTIATE_TEST_SUITE_P(Groups, fixture,                                                                \
                             ::testing::Values(QLMTestGroupKind::kInMemory, QLMTestGroupKind::kOnDisk),      \
                             QLMTestGroupKindName)

// The group of a parametrised test: the double (at doublePath when given), or
// a new company file (name, "Maison.soc" unless told) in folder, created without repair (no
// currency yet, as in the double).
inline std::unique_ptr<QLMUserPreferences> MakeTestGroup(QLMTestGroupKind kind, const QLMUserServices& services,
                                                         const std::filesystem::path& folder,
                                                         bool doubleInFolder = false,
                                                         CPFunctionsProvider* functions = nullptr,
                                                         const std::string& name = "Maison.soc")
{
    // With doubleInFolder and a folder "/tmp/a" the double's path is "/tmp/a/Maison.soc";
    // otherwise it is "/groupes/Maison.soc" and folder is not looked at. The double is returned
    // without OpenFile, the company file below already opened.
    if (kind == QLMTestGroupKind::kInMemory)
        return doubleInFolder ? std::make_unique<QLMTestUserFile>(services, (folder / name).string(), functions)
                              : std::make_unique<QLMTestUserFile>(services, "/groupes/" + name, functions);
    CPFileSpec spec;
    CPUTF8PathToFileSpec((folder / name).string(), spec);
    auto file = std::make_unique<QLM3TestUserFile>(services, spec, functions);
    file->Open(true, false, false, false, false);
    return file;
}

// ---------------------------------------------------------------------------
// Two accounts in one group, the group being the real one over its file
// double, or over a company file in a temporary folder (the accounts' files
// beside it, so that their references resolve).

class QLMTwoAccountsInRealGroup : public ::testing::TestWithParam<QLMTestGroupKind> {
protected:
    // The initialisers depend on the order of the members below: MakeGroup needs the folder and
    // the container, and both accounts take the address of the group.
    QLMTwoAccountsInRealGroup()
        : fGroup(MakeGroup()), group(*fGroup), courant(&container, &group, "Courant"),
          carte(&container, &group, "Carte")
    {
        // Set before the accounts are added, so code that goes through the global finds this group
        // during set-up too.
        gUserPreferences = &group;
        if (OnDisk()) {
            const std::string folder = (fTemp.Path() / "comptes").string() + "/";
            std::filesystem::create_directories(folder);
            for (QLMTestCompte* compte : {&courant, &carte}) {
                // The folder has to be set before PathOf asks the account where its file is. A
                // one-byte file is then written there, so that AddCompteOf later refers to a file
                // that exists.
                compte->fFolder = folder;
                std::ofstream(PathOf(*compte)).put('\0');
            }
        }
        AddDevise(group, "EUR", 1.0, 1.0, 1, "\xE2\x82\xAC");
        courantId = AddCompteOf(courant);
        carteId = AddCompteOf(carte);
        // Attached last, so the messages of the set-up above are not recorded and a test starts
        // with an empty list.
        group.AddListener(&recorder);
    }
    ~QLMTwoAccountsInRealGroup() override
    {
        if (gUserPreferences == &group)
            gUserPreferences = nullptr;
    }

    bool OnDisk() const { return GetParam() == QLMTestGroupKind::kOnDisk; }
    QLMUserServices Services()
    {
        QLMUserServices services;
        services.container = &container;
        return services;
    }
    std::unique_ptr<QLMUserPreferences> MakeGroup() { return MakeTestGroup(GetParam(), Services(), fTemp.Path()); }
    // Null when the test runs on the other kind, as File is in its turn. Exactly one of the two is
    // set, so the methods below try Double and otherwise take File.
    QLMTestUserFile* Double() const { return dynamic_cast<QLMTestUserFile*>(&group); }
    QLM3TestUserFile* File() const { return dynamic_cast<QLM3TestUserFile*>(&group); }
    static std::string PathOf(const QLMTestCompte& compte)
    {
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        return CPFileSpecToUTF8Path(spec);
    }

    // What the double keeps in memory, asked of either group.
    uint32_t StoreFacture(QLMUserFacture facture)
    {
        if (QLMTestUserFile* memory = Double())
            return memory->StoreFacture(std::move(facture));
        uint32_t position = 0;
        // Both kinds give back the number to pass to Facture: the double its identifier, the
        // company file the position filled in here.
        File()->AddFacture(facture, position, false);
        return position;
    }
    QLMUserFacture Facture(uint32_t identifier)
    {
        QLMUserFacture out;
        EXPECT_TRUE(group.ReadFacture(identifier, out));
        return out;
    }
    size_t RefCount()
    {
        if (QLMTestUserFile* memory = Double())
            return memory->RefCount();
        CPResourceStorage& storage = *group.GetFileRefStorage();
        const CPResourceTypeKey key = storage.OpenTypeKey(kCPFileRefType);
        const int16_t count = storage.CountResources(key);
        storage.CloseTypeKey(key);
        return size_t(count);
    }
    int Resolutions() const { return Double() ? Double()->resolutions : File()->resolutions; }
    // The group's own opening again, over the sets as they are.
    void OpenGroup()
    {
        if (QLMTestUserFile* memory = Double())
            return memory->OpenFile();
        group.LoadPrefsRecords();
        // The class name makes this the base opening alone, without any override in the file
        // class, since the file is already open. The arguments are those of OpenFile with repair
        // on.
        group.QLMUserPreferences::Open(false, false, true, false, false);
    }
    // The group as a new opening finds it: the double's sets built anew; the
    // company file copied as closing leaves it and the copy opened.
    QLMUserPreferences& Reopened()
    {
        if (QLMTestUserFile* memory = Double()) {
            memory->ReopenSets();
            return group;
        }
        QLM3TestUserFile& file = *File();
        // What is still held in memory is written out before the copy: index orders, preference
        // records, then the header block. Without this the copy could show an earlier state.
        for (CPResourceSet* set : file.GetSets())
            set->SaveIndexOrder();
        file.SavePrefsRecords();
        file.WriteHeaderBlock();
        const std::filesystem::path copies = fTemp.Path() / "copie";
        std::filesystem::create_directories(copies);
        for (const char* name : {"Maison.soc", "Maison.soc.rsrc"})
            if (std::filesystem::exists(fTemp.Path() / name))
                std::filesystem::copy_file(fTemp.Path() / name, copies / name,
                                           std::filesystem::copy_options::overwrite_existing);
        CPFileSpec spec;
        CPUTF8PathToFileSpec((copies / "Maison.soc").string(), spec);
        // A new object, unlike the double's case, so tests must go on with the returned reference:
        // group and both accounts stay on the original file. A second call destroys the object of
        // the first.
        fReopened = std::make_unique<QLM3TestUserFile>(Services(), spec);
        // With no creation and no repair, the test sees what the file holds rather than what an
        // opening would mend.
        fReopened->Open(false, false, false, false, false);
        return *fReopened;
    }

    ResID AddCompteOf(QLMTestCompte& compte)
    {
        CPFileSpec spec;
        compte.GetFileSpec(spec);
        // The container must know the path before the group does, or a request to open the account
        // during AddCompte would find nothing.
        container.files[CPFileSpecToUTF8Path(spec)] = &compte;
        return group.AddCompte(spec, 0);
    }
    static Operation MakeOp(const char* libelle, double montant, uint8_t status)
    {
        Operation op;
        InitOperation(op);
        op.SetText(Operation::libelle, std::string_view(libelle));
        op.Set(Operation::montant, montant);
        op.Set(Operation::status, status);
        op.Set(Operation::date, CPMakeDate(10, 3, 2024));
        return op;
    }
    void OpenBoth()
    {
        courant.OpenDocument();
        carte.OpenDocument();
    }

    // Members are destroyed from last to first: the accounts go before the group, the group before
    // the container, and the folder with the company file goes last.
    CPTemporaryFolder fTemp;
    QLMTestUserContainer container;
    std::unique_ptr<QLMUserPreferences> fGroup;
    QLMUserPreferences& group;
    QLMTestCompte courant;
    QLMTestCompte carte;
    ResID courantId = 0;
    ResID carteId = 0;
    QLMUserRecorder recorder;
    CPRecordingPresenter presenter;
    QLMTestDialogs dialogs;
    // Declared last so that the copy is destroyed first, while the container it was given still
    // exists.
    std::unique_ptr<QLM3TestUserFile> fReopened;
};
