// The transfer file of a whole group: its settings, budget lines, shared
// sets, sales documents and, when asked, its accounts. The reader takes a
// file in whole or not at all: it walks the whole block first without
// changing anything, then applies it, and undoes what it applied when
// applying fails.
#include "group/Facture.h"
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "account/QLMCompteXMDForm.h"
#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPFileUtils.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPSecretText.h"
#include "core/CPStringLists.h"
#include "group/QLMUserColorsSet.h"
#include "group/QLMFactureDataStructure.h"
#include "group/QLMUserPostesSet.h"
#include "group/QLMUserSetSections.h"
#include "group/QLMUserReportMakers.h"
#include "group/QLMUserTitresSet.h"
#include "records/QLMReferenceDataStructures.h"
#include "records/QLMSelectionDataStructure.h"
#include "records/QLMTiersDataStructure.h"
#include "storage/CPDataStructureRecordSchema.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetSnapshot.h"
#include "storage/CPResourceStorage.h"
#include "storage/CPXMD.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

// The base container makes no account file. Reader::Comptes takes the null as a failure, so a
// container that is to import accounts must override this.
std::unique_ptr<QLMCompte> QLMUserContainer::NewCompteFile(const CPFileSpec&) { return nullptr; }

namespace {

constexpr int16_t kGroupTexts = 425;
constexpr int16_t kContentRefused = 69; // "Le contenu ou la version de ce fichier ne correspondent pas ..."
constexpr int16_t kImportFailed = 71;   // "Problème rencontré lors de l'import du groupe de comptes."
constexpr int16_t kProgressList = 353;
constexpr int16_t kProgressImport = 91; // "Import du fichier de transfert..."
constexpr int16_t kPosteFields = 383;   // 1 "Nom", 2 "Couleur"
constexpr int16_t kDevisesList = 278;
constexpr int16_t kFRFName = 2;
constexpr int16_t kPasswordList = 378;
constexpr int16_t kPasswordPrompt = 1; // "Mot de passe pour ^1 :"
// Longest account name taken from a transfer file; Comptes cuts the rest off before using the name
// for the entry and for the file.
constexpr int32_t kMaxCompteName = 32;

// The phone key and its automatic flag, after the calendar fields.
constexpr CPText<256> kPhoneKey{1037};
// Follows the phone key directly: 1037 plus the key's 256 bytes is 1293. Changing the room of the
// key moves this offset.
constexpr CPField<uint8_t> kPhoneAuto{1293};

// ---------------------------------------------------------------------------
// The settings keys

enum Rec : uint8_t { kRudavar, kAddress, kBackup, kSend, kEcheancier, kAchats, kFactures, kSite, kSynchro };
// How a setting is turned into text and back. WriteXMD and Reader::StoreKey each switch on it, so
// a new form needs a case in both.
enum class Form : uint8_t { kName, kPassword, kText, kBool, kNumber, kDate, kCode };

// One setting of the block: its tag, the record it lives in and where it sits there. Writer and
// reader share the table, so a setting added to kKeys is exported and imported without further
// code, provided its form exists.
struct Key {
    const char* tag;
    Form form;
    Rec rec;
    uint16_t offset;
    uint16_t size; // a text's room with its length byte; a number's bytes
    // Left out of an export made with pcCompatible. The reader pays no attention to it and takes
    // the key whenever the file has it.
    bool pcLeftOut;
};

// N counts the length byte as well, so a field of CPText<256> takes at most 255 characters. Both
// directions cut to size - 1.
template <uint16_t N>
constexpr Key Text(const char* tag, Rec rec, CPText<N> f, bool pc = false)
{
    return {tag, Form::kText, rec, f.offset, N, pc};
}
template <class T>
constexpr Key Num(const char* tag, Rec rec, CPField<T> f, bool pc = false)
{
    return {tag, Form::kNumber, rec, f.offset, uint16_t(sizeof(T)), pc};
}
// The size is 1 whatever T is, as the value is read and written through the first byte alone.
template <class T>
constexpr Key Bool(const char* tag, Rec rec, CPField<T> f, bool pc = false)
{
    return {tag, Form::kBool, rec, f.offset, 1, pc};
}
constexpr Key Date(const char* tag, Rec rec, CPField<CPDate> f) { return {tag, Form::kDate, rec, f.offset, 4, false}; }

using A = QLMUserAddress;
using S = QLMUserSendSoldesPrefs;
using F = QLMUserFacturesPrefs;
using P = QLMUserAchatsPrefs;
using M = QLMUserSiteMarchandPrefs;
using Y = QLMUserSynchroPrefs;

// Elements 1 to 62 of the block, in their written order.
constexpr Key kKeys[] = {
    {"NOM", Form::kName, kRudavar, 0, 0, false},
    {"MOTDEPASSE", Form::kPassword, kRudavar, 0, 0, false},
    {"RUDAVAR_DEVISE", Form::kCode, kRudavar, QLMUserRudavarPrefs::devise.offset, 4, false},
    Num("RUDAVAR_SORTBY", kRudavar, QLMUserRudavarPrefs::sortOrder),
    Text("ADRESSE_SOCIETE", kAddress, A::company),
    Text("ADRESSE_NOM", kAddress, A::lastName),
    Text("ADRESSE_PRENOM", kAddress, A::firstName),
    Text("ADRESSE_ADRESSE1", kAddress, A::address1),
    Text("ADRESSE_ADRESSE2", kAddress, A::address2),
    Text("ADRESSE_CP", kAddress, A::cp),
    Text("ADRESSE_VILLE", kAddress, A::town),
    Text("ADRESSE_PAYS", kAddress, A::country),
    Text("ADRESSE_TEL", kAddress, A::phone),
    Text("ADRESSE_FAX", kAddress, A::fax),
    Text("ADRESSE_EMAIL", kAddress, A::email),
    Text("ADRESSE_SIREN", kAddress, A::siren, true),
    Text("ADRESSE_ETABLISSEMENT", kAddress, A::etablissement, true),
    Text("ADRESSE_CODEAPE", kAddress, A::codeAPE, true),
    Bool("BACKUP_ACTIF", kBackup, QLMUserBackupPrefs::enabled),
    Date("BACKUP_DATE", kBackup, QLMUserBackupPrefs::nextDate),
    Num("BACKUP_INTERVAL", kBackup, QLMUserBackupPrefs::delay),
    Num("ENVOISOLDES_METHODE", kSend, S::sendMethod),
    Text("ENVOISOLDES_EMAIL_EMAIL", kSend, S::email),
    Text("ENVOISOLDES_EMAIL_SMTP", kSend, S::emailSMTP),
    Bool("ENVOISOLDES_EMAIL_AUTO", kSend, S::emailAuto),
    Date("ENVOISOLDES_EMAIL_DATE", kSend, S::emailNextDate),
    Num("ENVOISOLDES_EMAIL_INTERVAL", kSend, S::emailDelay),
    Text("ENVOISOLDES_ADDRESS_ID", kSend, S::addressID),
    Bool("ENVOISOLDES_ADDRESS_AUTO", kSend, S::addressUpdateAuto),
    Text("ENVOISOLDES_CAL_ID", kSend, S::taskID),
    Bool("ENVOISOLDES_CAL_AUTO", kSend, S::taskUpdateAuto),
    Text("ENVOISOLDES_IPHONE_KEY", kSend, kPhoneKey, true),
    Bool("ENVOISOLDES_IPHONE_AUTO", kSend, kPhoneAuto, true),
    Bool("ECHEANCIER_AUTO", kEcheancier, QLMUserEcheancierPrefs::synchronize),
    Num("ACHATS_COMPTEUR_1", kAchats, P::next1),
    Text("ACHATS_FORMAT_1", kAchats, P::format1),
    Num("ACHATS_COMPTEUR_2", kAchats, P::next2),
    Text("ACHATS_FORMAT_2", kAchats, P::format2),
    Num("ACHATS_COMPTEUR_3", kAchats, P::next3),
    Text("ACHATS_FORMAT_3", kAchats, P::format3),
    Num("FACTURE_NO_DEVIS", kFactures, F::nextNoDevis),
    Text("FACTURE_FORMAT_DEVIS", kFactures, F::formatNoDevis),
    Num("FACTURE_NO_BL", kFactures, F::nextNoBL),
    Text("FACTURE_FORMAT_BL", kFactures, F::formatNoBL),
    Num("FACTURE_NO_FACTURE", kFactures, F::nextNoFacture),
    Text("FACTURE_FORMAT_FACTURE", kFactures, F::formatNoFacture),
    Text("FACTURE_LIBELLE1", kFactures, F::libelle1),
    Text("FACTURE_LIBELLE2", kFactures, F::libelle2),
    Text("FACTURE_LIBELLE3", kFactures, F::libelle3),
    Text("FACTURE_LIBELLE4", kFactures, F::libelle4),
    Bool("FACTURE_PREVU_SI_BL", kFactures, F::createOpPrevuSiBL),
    Bool("NELVO", kSite, M::nelvo),
    Text("NELVO_WEBSITE", kSite, M::nelvoWebSite),
    Text("NELVO_KEY", kSite, M::nelvoKey),
    Num("NELVO_INDEX", kSite, M::nelvoIndex),
    Bool("NELVO_FACTURES", kSite, M::nelvoFactures),
    Num("NELVO_CPT_PAYPAL", kSite, M::nelvoComptePaypal),
    Num("NELVO_CPT_OTHER", kSite, M::nelvoCompteOgone),
    Bool("SYNCHRO_ON", kSynchro, Y::on),
    Num("SYNCHRO_NOPIECE", kSynchro, Y::nextNoPieceMethod),
    Num("SYNCHRO_SHARED_FILE", kSynchro, Y::sharedFileNoPieceAliasID),
    Text("SYNCHRO_ONLINE_KEY", kSynchro, Y::networkKey),
};

// Compares the exact characters, case included. Null means the tag is no setting, and the reader
// then passes the value over without an error.
const Key* FindKey(ConstStringPtr tag)
{
    for (const Key& key : kKeys)
        if (CPPStringView(tag) == key.tag)
            return &key;
    return nullptr;
}

// The nine records the block carries, from their initialisers.
struct Settings {
    QLMUserRudavarPrefs rudavar;
    QLMUserAddressPrefs address;
    QLMUserBackupPrefs backup;
    QLMUserSendSoldesPrefs send;
    QLMUserEcheancierPrefs echeancier;
    QLMUserAchatsPrefs achats;
    QLMUserFacturesPrefs factures;
    QLMUserSiteMarchandPrefs site;
    QLMUserSynchroPrefs synchro;

    // A new record starts from its initialisers, and the achats, factures and site records also
    // take their defaults. The reader starts from these values, so a key missing from a transfer
    // file ends up with its default and not with the group's present setting.
    Settings()
    {
        InitQLMUserRudavarPrefs(rudavar);
        InitQLMUserAddressPrefs(address);
        InitQLMUserBackupPrefs(backup);
        InitQLMUserSendSoldesPrefs(send);
        InitQLMUserEcheancierPrefs(echeancier);
        InitQLMUserAchatsPrefs(achats);
        InitQLMUserAchatsPrefsDefaults(achats);
        InitQLMUserFacturesPrefs(factures);
        InitQLMUserFacturesPrefsDefaults(factures);
        InitQLMUserSiteMarchandPrefs(site);
        InitQLMUserSiteMarchandPrefsDefaults(site);
        InitQLMUserSynchroPrefs(synchro);
    }
    // The delegated constructor fills in the initial values first, then the group's own settings
    // are read over them.
    explicit Settings(const QLMUserPreferences& g) : Settings()
    {
        g.GetRudavarPrefs(rudavar);
        g.GetAddress(address);
        g.GetBackupPrefs(backup);
        g.GetSendSoldesPrefs(send);
        g.GetEcheancierPrefs(echeancier);
        g.GetAchatsPrefs(achats);
        g.GetFacturesPrefs(factures);
        g.GetSiteMarchandPrefs(site);
        g.GetSynchroPrefs(synchro);
    }
    // Address of a setting inside its record, valid as long as this Settings lives. The name and
    // password keys point at offset 0 of the rudavar record merely as a filler; their cases must
    // not read or write there.
    unsigned char* Place(const Key& key)
    {
        unsigned char* base = nullptr;
        switch (key.rec) {
        case kRudavar: base = rudavar.Bytes(); break;
        case kAddress: base = address.Bytes(); break;
        case kBackup: base = backup.Bytes(); break;
        case kSend: base = send.Bytes(); break;
        case kEcheancier: base = echeancier.Bytes(); break;
        case kAchats: base = achats.Bytes(); break;
        case kFactures: base = factures.Bytes(); break;
        case kSite: base = site.Bytes(); break;
        case kSynchro: base = synchro.Bytes(); break;
        }
        return base + key.offset;
    }
};

// One byte is read unsigned, two and four bytes signed: 0xFF in one byte gives 255, 0xFFFF in two
// gives -1. The copies through memcpy are needed because offsets such as 1037 are not aligned.
int32_t ReadNumber(const unsigned char* p, uint16_t size)
{
    switch (size) {
    case 1: return p[0];
    case 2: {
        int16_t v;
        std::memcpy(&v, p, 2);
        return v;
    }
    default: {
        int32_t v;
        std::memcpy(&v, p, 4);
        return v;
    }
    }
}

// Counterpart of ReadNumber: the value is stored in the width the field has, so a two-byte field
// receives the low 16 bits.
void WriteNumber(unsigned char* p, uint16_t size, int32_t value)
{
    if (size == 1) {
        p[0] = uint8_t(value);
    } else if (size == 2) {
        const int16_t v = int16_t(value);
        std::memcpy(p, &v, 2);
    } else {
        std::memcpy(p, &value, 4);
    }
}

// A code in exchange texts: its four bytes, last character first.
void CodeToText(const unsigned char* code, StringPtr out)
{
    const char text[4] = {char(code[3]), char(code[2]), char(code[1]), char(code[0])};
    CPSetPString(out, std::string_view(text, 4));
}

void TextToCode(ConstStringPtr text, unsigned char* code)
{
    const std::string_view v = CPPStringView(text);
    // Undoes CodeToText and pads a short text with blanks. "EUR" is stored as blank, R, U, E, and
    // CodeToText turns that back into "EUR" followed by a blank. Characters after the fourth are
    // ignored.
    for (size_t i = 0; i < 4; ++i)
        code[i] = 3 - i < v.size() ? uint8_t(v[3 - i]) : ' ';
}

// ---------------------------------------------------------------------------
// The set blocks

using Section = QLMUserSetSection;

// A document's block carries its own columns, each line's block the line's.
QLMExchangeForm FactureForm(QLMFactureDataStructure& schema)
{
    // Field numbers run from 1 to GetFieldCount, both included. The chosen ones keep the schema's
    // order, and WriteFactureXMDBlock and ReadFactureXMDBlock build their forms here, so the two
    // sides agree on the columns.
    std::vector<int16_t> fields;
    for (int16_t f = 1, n = schema.GetFieldCount(); f <= n; ++f)
        if (QLMFactureDataStructure::IsDocumentField(f))
            fields.push_back(f);
    return QLMExchangeForm(schema, std::move(fields));
}

QLMExchangeForm LigneForm(QLMLigneFactureDataStructure& schema)
{
    std::vector<int16_t> fields;
    for (int16_t f = 1, n = schema.GetFieldCount(); f <= n; ++f)
        if (QLMLigneFactureDataStructure::IsLineField(f))
            fields.push_back(f);
    return QLMExchangeForm(schema, std::move(fields));
}

// False when the type is no set section, which is how Reader::Open tells a set's tag from another
// tag. A true result can still leave section.form null, and callers test for that.
bool MakeSection(QLMUserPreferences& g, ResType type, Section& out) { return QLMMakeUserSetSection(g, type, out); }

// A month's note lives in the month's extra record, made when missing.
bool EnsureBudgetItem(QLMUserPreferences& g, ResID posteId, int16_t month, int16_t year)
{
    PosteExtraItem extra;
    if (g.GetBudgetItem(posteId, month, year, extra))
        return true;
    // Reached when the month has no extra record. The blank one is stored and then read back, so
    // the result says whether it can really be found afterwards.
    InitPosteExtraItem(extra);
    g.SetBudgetItem(posteId, month, year, extra);
    return g.GetBudgetItem(posteId, month, year, extra);
}

QLMSmallNoteInfos NewNoteInfos()
{
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    return infos;
}

// ---------------------------------------------------------------------------
// Writing

class Writer {
public:
    // Depth is held by reference. Opening and closing tags through the writer and calling the
    // CPWriteXMD functions directly therefore work on the same nesting level, which lets WriteXMD
    // mix the two.
    Writer(CPStream& stream, int16_t& depth, uint8_t charset) : fStream(stream), fDepth(depth), fCharset(charset) {}

    void Open(const char* tag) { CPWriteXMDOpenTag(fStream, fDepth, CPPString(tag), fCharset); }
    void Close(const char* tag) { CPWriteXMDCloseTag(fStream, fDepth, CPPString(tag), fCharset); }
    void Element(const char* tag, ConstStringPtr value) { CPWriteXMDElement(fStream, fDepth, CPPString(tag), value, fCharset); }
    void Element(ConstStringPtr tag, ConstStringPtr value) { CPWriteXMDElement(fStream, fDepth, tag, value, fCharset); }
    void Int(const char* tag, int32_t value) { CPWriteXMDLongElement(fStream, fDepth, CPPString(tag), value, fCharset); }
    void Int(ConstStringPtr tag, int32_t value) { CPWriteXMDLongElement(fStream, fDepth, tag, value, fCharset); }
    // Goes through text because Int takes a signed 32-bit value: an identifier of 3000000000 would
    // come out negative there.
    void Unsigned(const char* tag, uint32_t value)
    {
        Str255 text;
        Element(tag, CPSetPString(text, std::to_string(value)));
    }
    void Bool(const char* tag, bool value) { CPWriteXMDBooleanElement(fStream, fDepth, CPPString(tag), value, fCharset); }
    void Amount(const char* tag, int16_t decimals, double value)
    {
        CPWriteXMDDoubleElement(fStream, fDepth, CPPString(tag), decimals, fCharset, value);
    }
    // Writes the opening of a list with its count; the caller closes it with Close and the same
    // tag. The reader loops exactly count times and then expects the closing tag, so the count
    // must equal the number of elements that follow.
    void List(const char* tag, int32_t count) { CPWriteXMDListHeader(fStream, fDepth, CPPString(tag), count, fCharset); }
    // The pieces hold their escapes, which the reader decodes.
    void Pieces(const std::string& text)
    {
        // A note may be longer than a Pascal string can hold, so it is cut into pieces and each
        // goes into its own TEXT element. The NOTE list is written for an empty note too, since
        // the reader expects it after every budget month and every sales document.
        const std::vector<std::string> pieces = QLMCutNotePieces(text);
        List("NOTE", int32_t(pieces.size()));
        for (const std::string& piece : pieces) {
            Str255 value;
            CPSetPString(value, piece);
            Element("TEXT", value);
        }
        Close("NOTE");
    }

    CPStream& fStream;
    int16_t& fDepth;
    uint8_t fCharset;
};

} // namespace

// ---------------------------------------------------------------------------

bool QLMUserPreferences::ExportXMD(bool withComptes, bool pcCompatible)
{
    // The suggested file name is the group's own with ".xmd" added. False means no file was
    // chosen; an error while writing is not caught here and reaches the caller.
    Str255 own;
    GetFileName(own);
    CPPString name(own);
    name.Append(std::string_view(".xmd"));
    CPFileSpec spec;
    Str255 empty = {0};
    if (!CPAskFileToSave(empty, name, nullptr, CPFourCC("XMDF"), spec))
        return false;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("XMDF"), true);
    file.Open(3);
    // The content type "GROUPE" and version "2" are what ImportXMD compares against, so the two
    // must change together.
    CPXMD_ExportHeader(file, CPPString("QLM3"), CPPString("GROUPE"), CPPString("2"), 1);
    int16_t depth = 1;
    WriteXMD(file, depth, 1, withComptes, pcCompatible, false);
    CPXMD_ExportFooter(file, 1);
    file.Close();
    return true;
}

// Writes the block in the order settings, PBDG, set sections, FACTURES, RUDAVAR. The settings are
// copied at the start. The reader dispatches on the tag at this level, but inside each list it
// expects the elements in the order they are written here.
void QLMUserPreferences::WriteXMD(CPStream& stream, int16_t& depth, uint8_t charset, bool withComptes,
                                  bool pcCompatible, bool textFlag)
{
    Writer w(stream, depth, charset);
    Settings s(*this);
    w.Open("GROUPE");
    for (const Key& key : kKeys) {
        if (pcCompatible && key.pcLeftOut)
            continue;
        const unsigned char* place = s.Place(key);
        switch (key.form) {
        case Form::kName: {
            Str255 name;
            GetFileName(name);
            w.Element(key.tag, name);
            break;
        }
        // The password itself does not go into the file, just whether the group has one. The
        // import then asks the user for it.
        case Form::kPassword: {
            Str255 password;
            w.Bool(key.tag, GetPassword(password));
            // The clear password is wiped from the stack as soon as the yes or no is written.
            std::memset(password, 0, sizeof(password));
            break;
        }
        case Form::kText: {
            Str255 text;
            // The stored length byte is limited to the room of the field, so a damaged length
            // cannot make the copy run into the next field. For a field of 32 bytes, a length of
            // 200 is read as 31.
            CPSetPString(text, std::string_view(reinterpret_cast<const char*>(place + 1),
                                                std::min<size_t>(place[0], key.size - 1u)));
            w.Element(key.tag, text);
            break;
        }
        case Form::kBool: w.Bool(key.tag, place[0] != 0); break;
        case Form::kNumber: w.Int(key.tag, ReadNumber(place, key.size)); break;
        case Form::kDate: {
            CPDate date;
            std::memcpy(&date, place, 4);
            Str255 text = {0};
            // Zero stands for no date and is written as an empty text, which StoreKey turns back
            // into zero.
            if (date != 0)
                CPDateToPString(date, text);
            w.Element(key.tag, text);
            break;
        }
        case Form::kCode: {
            Str255 text;
            CodeToText(place, text);
            w.Element(key.tag, text);
            break;
        }
        }
    }

    // Budget lines with their months and notes.
    auto* postes = dynamic_cast<QLMUserPostesSet*>(GetPostesSet());
    // When the set is missing or is not a QLMUserPostesSet, postes is null: the list is written
    // with a count of 0 and the loop does not start.
    const int16_t posteCount = GetPostesSet() ? GetPostesSet()->CountResources() : 0;
    w.List("PBDG", postes ? posteCount : 0);
    Str255 nameTag, colorTag;
    // Budget in the reader fetches the same two strings and compares the tags with them. The list
    // entries are therefore part of the file format, not just labels.
    CPGetIndString(kPosteFields, 1, nameTag);
    CPGetIndString(kPosteFields, 2, colorTag);
    for (int16_t i = 1; postes && i <= posteCount; ++i) {
        const ResID id = postes->GetIdAtIndex(i);
        Poste poste;
        std::vector<BudgetItem> items;
        postes->ReadRecordWithItems(id, poste, items);
        Str255 name;
        postes->GetResourceName(id, name);
        w.Open("POSTE");
        w.Int("ID", id);
        w.Open("DATA");
        w.Element(nameTag, name);
        w.Int(colorTag, poste.Get(Poste::colorID));
        w.Close("DATA");
        w.List("BUDGET", int32_t(items.size()));
        for (const BudgetItem& item : items) {
            const int16_t month = item.Get(BudgetItem::month), year = item.Get(BudgetItem::year);
            w.Open("DATA");
            w.Int("MOIS", month);
            w.Int("ANNEE", year);
            w.Amount("MONTANT", GetDecimals(), item.Get(BudgetItem::montant));
            std::string text;
            PosteExtraItem extra;
            QLMSmallNoteText note;
            QLMSmallNoteInfos infos;
            // The note is fetched only if the month has an extra record whose note field is set.
            // Otherwise text stays empty and an empty note is written.
            if (GetBudgetItem(id, month, year, extra) && extra.Get(PosteExtraItem::note) != 0 &&
                GetSmallNote(kQLMNoteBudget, id, QLMBudgetNoteSubId(month, year), note, infos))
                text = note.text;
            w.Pieces(text);
            w.Close("DATA");
        }
        w.Close("BUDGET");
        w.Close("POSTE");
    }
    w.Close("PBDG");

    for (ResType type : kQLMUserSetSectionTypes) {
        Section section;
        MakeSection(*this, type, section);
        // A section without a form is still written, as an empty list, so its tag is present in
        // the file.
        if (section.form) {
            CPWriteXMDResourceSet(stream, depth, type, *section.form, charset, textFlag);
        } else {
            const CPPString tag = CPPString::FromOSType(type);
            CPWriteXMDListHeader(stream, depth, tag, 0, charset);
            CPWriteXMDListEnd(stream, depth, tag, charset);
        }
    }

    w.List("FACTURES", int32_t(CountFactures()));
    FactureHeader header;
    uint32_t position = 0;
    // Runs through the documents by their headers. Position identifies the current one and goes
    // into the file as its ID.
    for (bool more = GetFirstFactureHeader(header, position); more; more = GetNextFactureHeader(header, position))
        WriteFactureXMD(stream, depth, charset, position, textFlag);
    w.Close("FACTURES");

    if (withComptes) {
        struct Found {
            int16_t position;
            QLMCompte* compte;
            bool opened;
        };
        // Accounts are gathered before anything is written because the list opens with its count.
        // One that can be neither found open nor opened is left out: with five entries and one
        // unreadable file, the count is 4.
        std::vector<Found> found;
        for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p) {
            QLMCompte* compte = nullptr;
            // An account already open is used as it is and marked opened = false, so Closer leaves
            // it open for whoever is using it.
            if (FindOpenCompte(p, compte, false) && compte) {
                found.push_back({p, compte, false});
            } else if ((compte = OpenCompteAt(p, false, false)) != nullptr) {
                found.push_back({p, compte, true});
            }
        }
        // The accounts opened here are closed again whatever happens.
        struct Closer {
            std::vector<Found>& list;
            ~Closer()
            {
                for (Found& f : list)
                    if (f.opened && f.compte->GetContainer())
                        f.compte->GetContainer()->CloseCompte(*f.compte);
            }
        } closer{found};
        QLMUserCompteDataStructure schema(GetRudavarSet());
        CPDataStructureRecordSchema form(schema);
        // The same tag order is read back in Reader::Comptes: ID, NAME, the record's data, then
        // the account's own body up to the closing COMPTE.
        w.List("RUDAVAR", int32_t(found.size()));
        for (const Found& f : found) {
            ResID id = 0;
            GetCompteIdAt(f.position, id);
            Str255 name;
            GetRudavarSet()->GetResourceName(id, name);
            w.Open("COMPTE");
            w.Int("ID", id);
            w.Element("NAME", name);
            CPWriteXMDRecordData(stream, depth, &id, form, charset, textFlag);
            f.compte->WriteXMDBody(stream, depth, charset, false);
            w.Close("COMPTE");
        }
        w.Close("RUDAVAR");
    }
    w.Close("GROUPE");
}

// Reads the document at that position and writes it; the block itself is left to
// WriteFactureXMDBlock, which can also be given a document the caller already holds.
void QLMUserPreferences::WriteFactureXMD(CPStream& stream, int16_t& depth, uint8_t charset, uint32_t position,
                                         bool textFlag)
{
    QLMUserFacture facture;
    ReadFacture(position, facture);
    WriteFactureXMDBlock(stream, depth, charset, position, facture, textFlag);
}

// The order is ID, document data, LIGNES, NOTE, as ReadFactureXMDBlock expects it. Position serves
// both as the written ID and as the key under which the note is looked up, so it must belong to
// the given document.
void QLMUserPreferences::WriteFactureXMDBlock(CPStream& stream, int16_t& depth, uint8_t charset, uint32_t position,
                                              const QLMUserFacture& facture, bool textFlag)
{
    Writer w(stream, depth, charset);
    QLMFactureDataStructure documentSchema(this);
    QLMLigneFactureDataStructure ligneSchemaFields(this);
    QLMExchangeForm schema = FactureForm(documentSchema);
    QLMExchangeForm ligneSchema = LigneForm(ligneSchemaFields);
    w.Open("FACTURE");
    w.Int("ID", int32_t(position));
    CPWriteXMDRecordData(stream, depth, &facture, schema, charset, textFlag);
    std::string text;
    QLMSmallNoteText note;
    QLMSmallNoteInfos infos;
    // Without the flag in the document, or when the note cannot be found, text stays empty and an
    // empty NOTE list is written.
    if (FactureHasNote(facture) && GetSmallNote(kQLMNoteFacture, int32_t(position), 0, note, infos))
        text = note.text;
    w.List("LIGNES", int32_t(facture.lignes.size()));
    for (const LigneFacture& ligne : facture.lignes) {
        w.Open("LIGNE");
        w.Unsigned("ID", ligne.Get(LigneFacture::header).Get(UserDataHeader::dataID));
        CPWriteXMDRecordData(stream, depth, &ligne, ligneSchema, charset, textFlag);
        w.Close("LIGNE");
    }
    w.Close("LIGNES");
    w.Pieces(text);
    w.Close("FACTURE");
}

// ---------------------------------------------------------------------------
// Reading

namespace {

using Token = CPXMDToken;

// An account name as one safe component of a file name: no "/", NUL or
// control character, no leading "."; never empty.
std::string SafeFileBase(ConstStringPtr name)
{
    std::string base;
    // Separators and control characters become underscores, so "A/B:C" gives "A_B_C". The
    // characters are read as unsigned, otherwise accented ones would be negative and fall under
    // 0x20.
    for (unsigned char c : CPPStringView(name))
        base += (c < 0x20 || c == 0x7F || c == '/' || c == ':') ? '_' : char(c);
    // Leading dots and blanks go one at a time, so ". .Banque" becomes "Banque" and a name made of
    // nothing else ends up empty and takes the fallback below.
    while (!base.empty() && (base.front() == '.' || base.front() == ' '))
        base.erase(base.begin());
    if (base.empty())
        base = "Compte";
    return base;
}

// A file of that name in the folder that does not exist yet: "Banque.cpt",
// then "Banque 2.cpt" and on. False when none can be formed.
bool FreeCompteFile(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out)
{
    const std::string base = SafeFileBase(name);
    // Tries the plain name, then the numbers 2 to 999. The check pass calls this as well, so that
    // a folder offering no name is noticed before anything is changed.
    for (int n = 1; n < 1000; ++n) {
        std::string candidate = base + (n == 1 ? "" : " " + std::to_string(n)) + ".cpt";
        Str255 pname;
        CPSetPString(pname, candidate);
        CPFileSpec spec, side;
        const bool taken = CPMakeFileSpecInFolder(folder, pname, spec);
        if (CPFileSpecIsEmpty(spec))
            return false;
        // The side file with ".rsrc" added must be free too. ImportJournal::Undo deletes both
        // names, so accepting one that already existed would cost the user that file.
        Str255 sideName;
        CPSetPString(sideName, candidate + ".rsrc");
        const bool sideTaken = CPMakeFileSpecInFolder(folder, sideName, side);
        // A folder of that name counts as taken as well, which the file lookup alone is not relied
        // on to report.
        if (!taken && !CPFolderExists(spec) && !sideTaken) {
            out = spec;
            return true;
        }
    }
    return false;
}

} // namespace

// Gives code outside this file the same naming rule the import uses. It reserves nothing: the name
// is free at the moment of the call, and the caller still has to create the file.
bool QLMFreeCompteFile(const CPFileSpec& folder, ConstStringPtr name, CPFileSpec& out)
{
    return FreeCompteFile(folder, name, out);
}

namespace {

// What an import applied, undone when applying fails.
struct ImportJournal {
    // The sales documents read, stored once everything else is in: the data
    // fork is written only by an import that got that far.
    struct PendingFacture {
        // The document as read, kept in memory until the whole block has been read.
        QLMUserFacture facture;
        bool hasNote = false;
        std::string note;
    };
    std::vector<PendingFacture> pending;
    // State of each set before the import touched it. Keep must be called before the first change
    // to a set.
    std::vector<CPResourceSetSnapshot> snapshots;
    // Positions given to the stored documents, in order of storing.
    std::vector<uint32_t> factures;
    // Account files created by this import; Undo deletes them together with their side files.
    std::vector<CPFileSpec> files;
    // Entries that did not exist before the import, as opposed to movedComptes, which were there
    // and got another file.
    std::vector<ResID> newComptes;
    std::vector<std::pair<ResID, CPFileSpec>> movedComptes; // entries that pointed elsewhere

    // Takes the snapshot the first time and ignores later calls. Budget and Factures both keep the
    // note sets; a second snapshot taken after the budget notes were stored would restore the
    // wrong state. Null sets are skipped, so callers need not test for them.
    void Keep(CPResourceSet* set)
    {
        if (set && std::none_of(snapshots.begin(), snapshots.end(),
                                [set](const CPResourceSetSnapshot& s) { return s.set == set; }))
            snapshots.emplace_back(set);
    }

    // Takes back the import step by step. Each step is tried on its own and its exception
    // swallowed, so one that fails does not keep the others from running. The order matters:
    // documents and accounts are removed while their records can still be found, then the sets are
    // restored, and the old files of existing accounts are put back last.
    void Undo(QLMUserPreferences& g) noexcept
    {
        auto attempt = [](auto&& step) {
            try {
                step();
            } catch (...) {
            }
        };
        // Newest first, the reverse of the order in which they were stored.
        for (auto it = factures.rbegin(); it != factures.rend(); ++it)
            attempt([&] { g.DeleteFacture(*it); });
        for (ResID id : newComptes)
            attempt([&] {
                int16_t position = 0;
                UserCompte record;
                // The position is looked up anew for each id, as removing an entry can shift those
                // behind it. An entry that is already gone is skipped.
                if (!g.GetCompteIndexById(id, position))
                    return;
                // The file reference is deleted before the entry, since the entry's alias is the
                // way to find it.
                if (g.ReadCompteRecord(position, record) && record.Get(UserCompte::alias) != 0)
                    g.DeleteFileRef(record.Get(UserCompte::alias));
                g.RemoveCompte(position, false);
            });
        for (const CPFileSpec& file : files)
            attempt([&] {
                CPDeleteFile(file);
                CPFileSpec side = file;
                if (CPFileSpecAppendToName(side, CPPString(".rsrc")))
                    CPDeleteFile(side);
            });
        for (CPResourceSetSnapshot& snapshot : snapshots)
            attempt([&] { snapshot.Restore(); });
        // Done after the snapshots, because restoring the account set would otherwise overwrite
        // what is set here.
        for (const auto& [id, spec] : movedComptes)
            attempt([&] {
                int16_t position = 0;
                if (g.GetCompteIndexById(id, position))
                    g.SetCompteFileSpec(position, spec);
            });
    }
};

// Walks one GROUPE block and is used twice on the same bytes. The first pass has no journal and
// just checks the form; the second has one and applies what it reads. Both take the same route
// through the tokens, so a change in what one pass consumes must be made in the other. The
// settings are collected in the public fields and stored in the group by ReadXMD.
class Reader {
public:
    // Without a journal the reader only checks: nothing is changed.
    Reader(QLMUserPreferences& g, CPStream& stream, uint8_t charset, ImportJournal* journal, CPProgress* progress,
           int16_t progressBase)
        : fGroup(g), fStream(stream), fCharset(charset), fJournal(journal), fProgress(progress),
          fProgressBase(progressBase)
    {
    }

    bool Read();

    Settings settings;
    CPPString nom;
    // Set when the file says the exported group had a password.
    bool passwordAsked = false;

private:
    bool Next(Token& t)
    {
        const bool ok = t.Read(fStream, fCharset);
        // Each pass fills half of the bar: at byte 500 of 1000 the first pass, with base 0, shows
        // 25 and the second, with base 50, shows 75. The product is made in 64 bits so a large
        // file does not overflow it, and an empty stream is kept from dividing by zero.
        if (fProgress && fStream.GetLength() > 0)
            fProgress->SetValue(int16_t(fProgressBase + int64_t(fStream.GetMarker()) * 50 / fStream.GetLength()));
        return ok;
    }
    // Reads one token and tests it against the tag. The token is consumed even when the test
    // fails, so a false result ends the reading; there is no going back.
    bool Expect(Token& t, bool (Token::*test)(const char*) const, const char* tag) { return Next(t) && (t.*test)(tag); }
    // A negative count is refused here, so the loops that use it can run from 0 without a further
    // test.
    bool Count(int32_t& count)
    {
        bool end = false;
        return CPReadXMDCount(fStream, fCharset, count, end) && count >= 0;
    }
    // Guards every change to the group during reading. New code that stores something has to ask
    // this first, or the check pass would change the group.
    bool Apply() const { return fJournal != nullptr; }
    void StoreKey(const Key& key, ConstStringPtr value);
    // An open tag in the block: a set, the budget, the sales documents or
    // the accounts; another is passed over. False when what it opens is not
    // in form.
    bool Open(const Token& t);
    bool ReadSection(ResType type);
    bool CheckData();
    bool Pieces(std::string& text);
    bool Budget();
    bool Factures();
    bool Comptes();
    bool SkipBody();

    QLMUserPreferences& fGroup;
    CPStream& fStream;
    uint8_t fCharset;
    ImportJournal* fJournal;
    CPProgress* fProgress;
    int16_t fProgressBase;
};

bool Reader::Read()
{
    if (fStream.GetLength() == 0)
        return false;
    Token t;
    if (!Next(t) || !t.IsOpen("GROUPE"))
        return false;
    // Called for plain values at the top level of the block. The values are stored in both passes,
    // each reader having its own Settings; that changes nothing in the group.
    const auto store = [this](const Token& v) {
        if (const Key* key = FindKey(v.name))
            StoreKey(*key, v.value);
    };
    // No close tag ends the block: it runs to the end of the stream.
    return CPWalkXMDBlock(
        t, [this](Token& n) { return Next(n); }, store, [this](const Token& o) { return Open(o); }, nullptr);
}

bool Reader::Open(const Token& t)
{
    // The probe is just a question whether the tag names a set. ReadSection makes its own section
    // from the type.
    Section probe;
    if (const ResType type = CPXMDTagType(t.name); type != 0 && MakeSection(fGroup, type, probe))
        return ReadSection(type);
    if (t.Is("PBDG"))
        return Budget();
    if (t.Is("FACTURES"))
        return Factures();
    // A tag that is none of these gives true, which tells the walker to carry on.
    return !t.Is("RUDAVAR") || Comptes();
}

void Reader::StoreKey(const Key& key, ConstStringPtr value)
{
    unsigned char* place = settings.Place(key);
    switch (key.form) {
    case Form::kName: nom = CPPString(value); break;
    case Form::kPassword: {
        Str255 upper;
        CPCopyPString(value, upper);
        CPUpperCasePString(upper);
        // Compared in capitals, so "Yes" is taken as well. The plain boolean settings below are
        // compared as they stand.
        passwordAsked = CPPStringView(upper) == "YES";
        break;
    }
    case Form::kText: {
        // A text longer than the field is cut to its room: with size 32, a value of 40 characters
        // keeps the first 31. The length byte is set to the cut length, not to the one in the
        // file.
        const size_t n = std::min<size_t>(value[0], key.size - 1u);
        place[0] = uint8_t(n);
        std::memcpy(place + 1, value + 1, n);
        break;
    }
    case Form::kBool: place[0] = CPPStringView(value) == "YES" ? 1 : 0; break;
    case Form::kNumber: {
        // As the file writes it: a setting of 2x is refused, never read as 2.
        int32_t number = 0;
        // The exception leaves Read and is caught in ReadXMD. As the check pass comes through here
        // too, a bad number stops the import before the group is changed.
        if (!CPPStringToWrittenInt(value, number))
            CPThrowCode(kCPErrBadFieldText);
        WriteNumber(place, key.size, number);
        break;
    }
    case Form::kDate: {
        // A blank date is none; one that is no day of the calendar is refused.
        CPDate date = 0;
        // The text is tested before it is converted. A blank passes the test and leaves date at 0,
        // which is stored as no date.
        if (!CPWrittenTextReads(kCPFieldDate, value))
            CPThrowCode(kCPErrBadFieldText);
        if (value[0] != 0)
            CPPStringToWrittenDate(value, date);
        std::memcpy(place, &date, 4);
        break;
    }
    case Form::kCode: TextToCode(value, place); break;
    }
}

// A DATA block walked to its end; nothing is stored.
bool Reader::CheckData()
{
    Token t;
    if (!Expect(t, &Token::IsOpen, "DATA"))
        return false;
    // Accepts values of whatever name up to the closing DATA tag. Another tag in between, or the
    // end of the stream, makes the block invalid.
    for (;;) {
        if (!Next(t))
            return false;
        if (t.IsClose("DATA"))
            return true;
        if (t.isTag)
            return false;
    }
}

bool Reader::ReadSection(ResType type)
{
    Section section;
    MakeSection(fGroup, type, section);
    // The snapshots are taken before the block is read, since reading it writes to the set.
    if (Apply() && section.form) {
        fJournal->Keep(section.set);
        // The third parties' outside identifiers are written beside them.
        if (type == CPFourCC("CLFO"))
            fJournal->Keep(fGroup.GetExternIDSet());
    }
    // The form is handed over in the applying pass and is null in the check pass, where CheckData
    // goes through the records without storing them. A section that has no form in this group is
    // handled the same way in both passes.
    return CPReadXMDSetBlock(
        fStream, fCharset, type, Apply() ? section.form.get() : nullptr, [this](Token& t) { return Next(t); },
        [this] { return CheckData(); });
}

bool Reader::Pieces(std::string& text) { return CPReadXMDTextPieces(fStream, fCharset, text); }

// Reads the budget lines in the exact order WriteXMD gives them. An existing line keeps its name
// and takes the file's colour and months; a missing one is added under the file's id and name.
bool Reader::Budget()
{
    auto* postes = dynamic_cast<QLMUserPostesSet*>(fGroup.GetPostesSet());
    if (Apply()) {
        // The extra records and the three note sets are kept along with the lines, because storing
        // a month's note writes to them.
        fJournal->Keep(postes);
        fJournal->Keep(fGroup.GetPostesExtraSet());
        fJournal->Keep(fGroup.GetSmallNotesTextSet());
        fJournal->Keep(fGroup.GetSmallNotesStyleSet());
        fJournal->Keep(fGroup.GetSmallNotesInfosSet());
    }
    int32_t count = 0;
    if (!Count(count))
        return false;
    Token t, id, name, color;
    for (int32_t i = 0; i < count; ++i) {
        Str255 nameTag, colorTag;
        CPGetIndString(kPosteFields, 1, nameTag);
        CPGetIndString(kPosteFields, 2, colorTag);
        int32_t items = 0;
        if (!Expect(t, &Token::IsOpen, "POSTE") || !Expect(id, &Token::IsValue, "ID") ||
            !Expect(t, &Token::IsOpen, "DATA") || !Next(name) || name.isTag ||
            CPPStringView(name.name) != CPPStringView(nameTag) || !Next(color) || color.isTag ||
            CPPStringView(color.name) != CPPStringView(colorTag) || !Expect(t, &Token::IsClose, "DATA") ||
            !Expect(t, &Token::IsOpen, "BUDGET") || !Count(items))
            return false;
        // Converted in the check pass as well, so an unreadable number is found before the
        // applying pass starts.
        int32_t posteNumber = 0, colorNumber = 0;
        if (!CPPStringToWrittenInt(id.value, posteNumber) || !CPPStringToWrittenInt(color.value, colorNumber))
            return false;
        const ResID posteId = ResID(posteNumber);
        if (Apply()) {
            if (!postes)
                return false;
            // The line has to exist before its months are read, because notes are stored under its
            // id while the loop runs. It is added without items here; they are written at the end
            // of the line.
            if (!postes->HasResource(posteId)) {
                Poste poste;
                InitPoste(poste);
                poste.Set(Poste::colorID, int16_t(colorNumber));
                ResID added = 0;
                postes->AddRecordWithItems(posteId, name.value, poste, {}, added);
            }
        }
        std::vector<BudgetItem> read;
        for (int32_t k = 0; k < items; ++k) {
            Token mois, annee, montant;
            std::string note;
            if (!Expect(t, &Token::IsOpen, "DATA") || !Expect(mois, &Token::IsValue, "MOIS") ||
                !Expect(annee, &Token::IsValue, "ANNEE") || !Expect(montant, &Token::IsValue, "MONTANT") ||
                !Pieces(note) || !Expect(t, &Token::IsClose, "DATA"))
                return false;
            BudgetItem item;
            InitBudgetItem(item);
            int32_t month = 0, year = 0;
            double amount = 0;
            if (!CPPStringToWrittenInt(mois.value, month) || !CPPStringToWrittenInt(annee.value, year) ||
                !CPPStringToWrittenNumber(montant.value, amount))
                return false;
            item.Set(BudgetItem::month, month);
            item.Set(BudgetItem::year, year);
            item.Set(BudgetItem::montant, amount);
            read.push_back(item);
            // The extra record must be there before the note is set, since the export looks at
            // that record to decide whether the month has a note.
            if (Apply() && !note.empty() && !EnsureBudgetItem(fGroup, posteId, month, year))
                return false;
            if (Apply() && !note.empty())
                fGroup.SetSmallNote(kQLMNoteBudget, posteId, QLMBudgetNoteSubId(month, year), {note, {}},
                                    NewNoteInfos());
        }
        if (!Expect(t, &Token::IsClose, "BUDGET") || !Expect(t, &Token::IsClose, "POSTE"))
            return false;
        if (Apply()) {
            Poste poste;
            std::vector<BudgetItem> old;
            // Read for the record alone. The months in old are dropped and replaced by those from
            // the file, so a month the group had and the file lacks disappears from the line.
            postes->ReadRecordWithItems(posteId, poste, old);
            poste.Set(Poste::colorID, int16_t(colorNumber));
            postes->WriteRecordWithItems(posteId, poste, read);
        }
    }
    return Expect(t, &Token::IsClose, "PBDG");
}

// Reads the documents without storing them: they wait in the journal until ReadXMD knows that the
// whole block could be read. What is written here already are the records a document refers to,
// hence the snapshots.
bool Reader::Factures()
{
    int32_t count = 0;
    if (!Count(count))
        return false;
    if (Apply()) {
        fJournal->Keep(fGroup.GetSmallNotesTextSet());
        fJournal->Keep(fGroup.GetSmallNotesStyleSet());
        fJournal->Keep(fGroup.GetSmallNotesInfosSet());
        // The records a document names and the company lacks are made as it is read.
        for (CPResourceSet* set : {fGroup.GetTiersSet(), fGroup.GetModesSet(), fGroup.GetAffairesSet(),
                                   fGroup.GetAffectationsSet(), fGroup.GetArticlesSet(), fGroup.GetTauxTVASet()})
            fJournal->Keep(set);
    }
    for (int32_t i = 0; i < count; ++i) {
        QLMUserFacture facture;
        bool hasNote = false;
        std::string note;
        if (!fGroup.ReadFactureXMDBlock(fStream, fCharset, facture, hasNote, note, Apply()))
            return false;
        // Facture and note are moved into the journal, which is fine because they are declared
        // afresh for each document.
        if (Apply())
            fJournal->pending.push_back({std::move(facture), hasNote, std::move(note)});
    }
    Token t;
    return Expect(t, &Token::IsClose, "FACTURES");
}

// An account's body walked to its closing COMPTE tag, every block closed in order.
bool Reader::SkipBody()
{
    // Stack of the open tags. The sequence open A, open B, close B, close A, close COMPTE
    // succeeds; closing A while B is open fails. A close tag met with an empty stack ends the
    // body, and it must be COMPTE.
    std::vector<std::string> open;
    Token t;
    for (;;) {
        if (!Next(t))
            return false;
        if (!t.isTag)
            continue;
        const std::string name(CPPStringView(t.name));
        if (!t.isClose) {
            open.push_back(name);
        } else if (open.empty()) {
            return name == "COMPTE";
        } else if (open.back() == name) {
            open.pop_back();
        } else {
            return false;
        }
    }
}

// In the check pass each account is walked and its conditions are tested: a container, a free file
// name, a well-formed body. In the applying pass each account gets a new file beside the group
// file, and its entry is made or redirected to it. An account file that an existing entry pointed
// to is not deleted or overwritten here.
bool Reader::Comptes()
{
    CPResourceSet* set = fGroup.GetRudavarSet();
    int32_t count = 0;
    if (!set || !Count(count))
        return false;
    if (Apply())
        fJournal->Keep(set);
    CPFileSpec groupSpec, folder;
    fGroup.GetFileSpec(groupSpec);
    if (!CPGetParentFolder(groupSpec, folder))
        return false;
    QLMUserCompteDataStructure schema(set);
    CPDataStructureRecordSchema form(schema);
    QLMUserContainer* container = fGroup.GetServices().container;
    for (int32_t i = 0; i < count; ++i) {
        Token t, id, name;
        if (!Expect(t, &Token::IsOpen, "COMPTE") || !Expect(id, &Token::IsValue, "ID") ||
            !Expect(name, &Token::IsValue, "NAME"))
            return false;
        int32_t compteNumber = 0;
        if (!CPPStringToWrittenInt(id.value, compteNumber))
            return false;
        const ResID compteId = ResID(compteNumber);
        Str255 compteName;
        // Cut to 32 characters, so with a number and the endings ".cpt" and ".rsrc" the file name
        // stays well within a Pascal string.
        CPSetPString(compteName, CPPStringView(name.value).substr(0, kMaxCompteName));
        bool end = false;
        if (!Apply()) {
            CPFileSpec spec;
            // The order follows the stream: CheckData consumes the entry's DATA block, SkipBody
            // the rest up to the closing COMPTE. The two tests between them read nothing.
            if (!CheckData() || !container || !FreeCompteFile(folder, compteName, spec) || !SkipBody())
                return false;
            continue;
        }
        // The entry: a new one, or the one of that id with its new file.
        int16_t position = 0;
        // An entry with this id is reused, and its present file is noted so Undo can point it
        // back. Otherwise an entry is added and its id noted for removal.
        if (fGroup.GetCompteIndexById(compteId, position)) {
            CPFileSpec old;
            if (fGroup.GetCompteFileSpec(position, old, false))
                fJournal->movedComptes.emplace_back(compteId, old);
        } else {
            UserCompte record;
            InitUserCompte(record);
            set->AddResource(compteId, compteName, &record, sizeof(record));
            fJournal->newComptes.push_back(compteId);
        }
        // The record handed to the schema is the id, as in WriteXMD, and the entry's fields are
        // set through it. That is why the entry must be in the set before this point.
        ResID entry = compteId;
        if (!CPReadXMDRecordData(fStream, &entry, form, fCharset, end) || end)
            return false;
        CPFileSpec spec;
        if (!FreeCompteFile(folder, compteName, spec))
            return false;
        std::unique_ptr<QLMCompte> compte = container->NewCompteFile(spec);
        if (!compte)
            return false;
        // Noted as soon as the file has been made and before its body is read, so a body that
        // fails half way still gets its file deleted.
        fJournal->files.push_back(spec);
        if (!compte->ReadXMDBody(fStream, fCharset))
            return false;
        // The account object is let go before the group's entry is pointed at the file. The
        // position is looked up again because a newly added entry had none when the loop looked
        // for it.
        compte.reset();
        if (fGroup.GetCompteIndexById(compteId, position))
            fGroup.SetCompteFileSpec(position, spec);
    }
    Token t;
    return Expect(t, &Token::IsClose, "RUDAVAR");
}

// The sets an import may write, whichever file holds them.
std::vector<CPResourceSet*> ImportedSets(const QLMUserPreferences& g)
{
    // ReadXMD takes the storages to batch from this list. A set that the import starts to write
    // must be added here, or its changes may fall outside the batches and remain after a refusal.
    // Null entries are allowed; the caller filters them.
    return {g.GetPreferencesSet(), g.GetRudavarSet(),      g.GetDevisesSet(),       g.GetCategoriesSet(),
            g.GetAffectationsSet(), g.GetModesSet(),       g.GetPostesSet(),        g.GetPostesExtraSet(),
            g.GetSmallNotesTextSet(), g.GetSmallNotesStyleSet(), g.GetSmallNotesInfosSet(), g.GetTauxTVASet(),
            g.GetTiersSet(),       g.GetAffairesSet(),    g.GetArticlesSet(),      g.GetExternIDSet(),
            g.GetOpSelectionsSet(), g.GetColumnsSet(),     g.GetFamiliesSet()};
}

// Looks at the accounts, at the main currency among the settings just read, and at the documents.
// Accounts refer to a currency by its id, the other two by its code, which is why both are passed
// in.
bool IsDeviseReferenced(QLMUserPreferences& g, ResID id, DeviseCode code, const Settings& s)
{
    for (int16_t p = 1, n = g.GetCompteCount(); p <= n; ++p)
        if (g.GetCompteDeviseIdAt(p) == id)
            return true;
    if (s.rudavar.Get(QLMUserRudavarPrefs::devise) == code)
        return true;
    FactureHeader header;
    uint32_t position = 0;
    for (bool more = g.GetFirstFactureHeader(header, position); more; more = g.GetNextFactureHeader(header, position))
        if (header.Get(FactureHeader::devise) == code)
            return true;
    return false;
}

} // namespace

// Checks the header, type and version before handing the stream over. Each failure shows the
// general import message; a wrong type or version is first told by a message of its own.
bool QLMUserPreferences::ImportXMD(const CPFileSpec& spec)
{
    auto failed = [] {
        CPShowAlertFromList(kGroupTexts, kImportFailed);
        return false;
    };
    CPFileStream file(spec);
    try {
        file.Open(1);
    } catch (...) {
        return failed();
    }
    Str255 creator, contentType = {0}, contentVersion = {0};
    uint8_t charset = 1;
    CPDate date = 0;
    if (!CPReadXMDHeader(file, creator, contentType, contentVersion, charset, date))
        return failed();
    if (CPPStringView(contentType) != "GROUPE" || CPPStringView(contentVersion) != "2") {
        CPShowAlertFromList(kGroupTexts, kContentRefused);
        return failed();
    }
    // A file cut short is refused before anything is read into the group.
    if (!CPAcceptXMDContent(file) || !ReadXMD(file, charset))
        return failed();
    return true;
}

// Reads the block twice from the same place: once to check, once to apply. The order after that is
// documents, settings, password, currency clean-up, commit. False means the import was refused;
// what it had applied is then taken back through the journal and the uncommitted batches.
bool QLMUserPreferences::ReadXMD(CPStream& stream, uint8_t charset)
{
    std::unique_ptr<CPProgress> progress = CPMakeProgressFromList(kProgressList, kProgressImport, 0, 0);
    // The stream stands just after the header here, and the second pass has to start from the same
    // byte.
    const uint32_t start = stream.GetMarker();
    try {
        // No journal, so this pass leaves the group alone. An exception counts as a refusal, the
        // same as a false result.
        Reader check(*this, stream, charset, nullptr, progress.get(), 0);
        if (!check.Read())
            return false;
    } catch (...) {
        return false;
    }
    stream.SetMarker(int32_t(start), kCPFromStart);
    // One batch a file: a refusal undoes the sets inside them, then abandons
    // them, and the files are left as they were.
    // The group's files are the storages of its sets, each taken once.
    std::vector<CPResourceStorage*> storages{GetStorage(), GetFileRefStorage()};
    for (CPResourceSet* set : ImportedSets(*this))
        if (set && set->GetStorage())
            storages.push_back(set->GetStorage());
    // Several sets can share one storage. Sorting puts equal pointers side by side, which unique
    // needs: A, B, A, A becomes A, B. The null that may remain is removed afterwards.
    std::sort(storages.begin(), storages.end());
    storages.erase(std::unique(storages.begin(), storages.end()), storages.end());
    std::erase(storages, nullptr);
    // Opens a batch on every storage and returns them together. They are abandoned when the vector
    // is destroyed without Commit having been called.
    auto batchesOnAll = [&storages] {
        std::vector<std::unique_ptr<CPResourceBatch>> all;
        for (CPResourceStorage* storage : storages)
            all.push_back(std::make_unique<CPResourceBatch>(storage));
        return all;
    };
    std::vector<std::unique_ptr<CPResourceBatch>> batches = batchesOnAll();
    // Declared after the batches and captured by undo, so it is still complete whenever undo runs.
    // It must also exist before the reader, which holds a pointer to it.
    ImportJournal journal;
    // Inside the batches still open, or in batches of their own once a commit
    // failed: the storages already hold what they held before.
    auto undo = [&] {
        // Kept alive while the journal is undone, then destroyed uncommitted, so the writes made
        // by undoing are not committed either.
        const std::vector<std::unique_ptr<CPResourceBatch>> abandoned = batchesOnAll();
        journal.Undo(*this);
    };
    Reader reader(*this, stream, charset, &journal, progress.get(), 50);
    try {
        bool read = reader.Read();
        // Stores the waiting documents as one group of writes. If reading failed, the loop stops
        // at the first one and nothing is stored.
        StoreFacturesTogether([&] {
            for (ImportJournal::PendingFacture& p : journal.pending) {
                if (!read)
                    break;
                uint32_t position = 0;
                // The document gets a new position in this group; the ID from the file is not
                // used. Its note is then stored under the new position, which is where the export
                // looks for it.
                read = AddNewFacture(p.facture, position);
                if (read)
                    journal.factures.push_back(position);
                if (read && p.hasNote)
                    SetSmallNote(kQLMNoteFacture, int32_t(position), 0, {p.note, {}}, NewNoteInfos());
            }
        });
        if (!read) {
            undo();
            return false;
        }
    } catch (...) {
        undo();
        return false;
    }

    // Everything read: the settings, then the password asked for.
    Settings& s = reader.settings;
    // From here on the reader's settings replace the group's. They began as defaults, so a record
    // is replaced as a whole, including the keys the file did not mention.
    SetAddress(s.address);
    SetBackupPrefs(s.backup);
    SetSendSoldesPrefs(s.send);
    SetEcheancierPrefs(s.echeancier);
    SetAchatsPrefs(s.achats);
    SetFacturesPrefs(s.factures);
    SetSiteMarchandPrefs(s.site);
    SetSynchroPrefs(s.synchro);
    SetRudavarPrefs(s.rudavar);
    if (reader.passwordAsked) {
        Str255 prompt;
        CPGetIndString(kPasswordList, kPasswordPrompt, prompt);
        CPReplaceParam(prompt, '1', reader.nom.GetPtr());
        CPSecretText answer;
        Str255 password = {0};
        try {
            // An empty answer or a cancelled panel leaves the group's password alone. The first
            // byte is the length, so the last test also refuses an answer that converts to
            // nothing.
            if (CPAskPassword(prompt, answer) && !answer.IsEmpty() && answer.ToMacRoman(password)[0] != 0)
                SetPassword(password);
        } catch (...) {
            // A password with no Mac Roman form keeps the group's own.
        }
        // Runs after an exception too, so the clear password does not stay in memory.
        std::memset(password, 0, sizeof(password));
    }

    // "FRF" goes only when it is not the main currency and nothing refers to it.
    if (CPResourceSet* devises = GetDevisesSet()) {
        Str255 frf;
        CPGetIndString(kDevisesList, kFRFName, frf);
        // Goes from the last to the first because deleting shifts the indexes behind the deleted
        // one: with 5 resources, removing index 3 moves 4 and 5, which have been visited already.
        for (int16_t i = devises->CountResources(); i >= 1; --i) {
            const ResID id = devises->GetIdAtIndex(i);
            Str255 name;
            devises->GetResourceName(id, name);
            // The resource with id 1 is kept whatever its name. The references are looked up after
            // the settings were stored and use the same s, so the main currency tested is the
            // imported one.
            if (id != 1 && CPEqualPStrings(name, frf, true) && !IsDeviseReferenced(*this, id, GetDeviseCodeById(id), s))
                devises->DeleteResource(id);
        }
    }
    try {
        // Each storage is committed on its own. If one throws, those before it are already
        // committed, and undo then works in new batches as well as in those still open.
        for (std::unique_ptr<CPResourceBatch>& batch : batches)
            batch->Commit();
    } catch (...) {
        undo();
        return false;
    }
    return true;
}

namespace {

constexpr int16_t kLibList = 258;
constexpr int16_t kCannotImport = 7; // "Impossible d'importer ^1 dans ^2 !"

// A DATA block read into a record; a figure that is no number is refused,
// told with its field and, for a document's line, the line's number.
bool ReadFigures(CPStream& stream, void* record, QLMExchangeForm& schema, uint8_t charset, bool& end,
                 int32_t line)
{
    try {
        return CPReadXMDRecordData(stream, record, schema, charset, end);
    } catch (CPErrorCode code) {
        if (code != kCPErrBadFieldText)
            throw;
    }
    std::string where = schema.GetRefusedField();
    if (line > 0)
        where += " (ligne " + std::to_string(line) + ")";
    Str255 message, text;
    CPGetIndString(kLibList, kCannotImport, message);
    // Cut to 255 characters, the most a Pascal string can hold.
    CPReplaceParam(message, '1', CPSetPString(text, std::string_view(schema.GetRefusedText()).substr(0, 255)));
    CPReplaceParam(message, '2', CPSetPString(text, std::string_view(where).substr(0, 255)));
    CPShowAlert(message);
    return false;
}

} // namespace

// Reads one FACTURE block without storing the document itself. With apply false the schemas get no
// group, so the records a document names are not made. Refusals about figures are shown to the
// user from here, which in an import happens during the check pass.
bool QLMUserPreferences::ReadFactureXMDBlock(CPStream& stream, uint8_t charset, QLMUserFacture& out,
                                             bool& outHasNote, std::string& outNote, bool apply)
{
    QLMFactureDataStructure documentSchema(apply ? this : nullptr);
    QLMLigneFactureDataStructure ligneSchemaFields(apply ? this : nullptr);
    QLMExchangeForm schema = FactureForm(documentSchema);
    QLMExchangeForm ligneSchema = LigneForm(ligneSchemaFields);
    auto next = [&](Token& t) { return t.Read(stream, charset); };
    Token t;
    bool end = false;
    if (!next(t) || !t.IsOpen("FACTURE"))
        return false;
    // The ID is optional. If the next token is something else, the stream goes back to this place
    // so the token is read again as the start of the data. The ID of each line is treated the same
    // way.
    const uint32_t afterOpen = stream.GetMarker();
    if (!next(t))
        return false;
    if (!t.IsValue("ID"))
        stream.SetMarker(int32_t(afterOpen), kCPFromStart);
    if (!ReadFigures(stream, &out, schema, charset, end, 0) || end)
        return false;
    int32_t count = 0;
    if (!next(t) || !t.IsOpen("LIGNES") || !CPReadXMDCount(stream, charset, count, end) || count < 0)
        return false;
    for (int32_t i = 1; i <= count; ++i) {
        if (!next(t) || !t.IsOpen("LIGNE"))
            return false;
        const uint32_t afterLigne = stream.GetMarker();
        if (!next(t))
            return false;
        if (!t.IsValue("ID"))
            stream.SetMarker(int32_t(afterLigne), kCPFromStart);
        LigneFacture ligne;
        InitLigneFacture(ligne);
        if (!ReadFigures(stream, &ligne, ligneSchema, charset, end, i) || end)
            return false;
        // The record decides how many lines it can hold. Lines after that are still read to their
        // closing tag, so the stream stays in step, but they are not kept.
        if (size_t(i) <= out.lignes.size())
            out.lignes[size_t(i - 1)] = ligne;
        if (!next(t) || !t.IsClose("LIGNE"))
            return false;
    }
    // A line whose figures make no amount, or no total, is refused with its number.
    Facture document(this);
    // Tested in both passes, so a bad amount stops the import before anything has been applied.
    // Zero means that no line is refused.
    document = out;
    if (const int32_t refused = document.FindRefusedLine(); refused != 0) {
        Str255 message;
        CPShowAlert(Facture::GetRefusedLineMessage(refused, message));
        return false;
    }
    int32_t pieces = 0;
    // Read in the order they are written, the note coming after the closing LIGNES. The NOTE list
    // must be there even when it holds no piece.
    if (!next(t) || !t.IsClose("LIGNES") || !next(t) || !t.IsOpen("NOTE") ||
        !CPReadXMDCount(stream, charset, pieces, end) || pieces < 0)
        return false;
    for (int32_t k = 0; k < pieces; ++k) {
        if (!next(t) || !t.IsValue("TEXT"))
            return false;
        // The pieces are joined without a separator, undoing the cut made by Writer::Pieces.
        outNote += CPPStringView(t.value);
    }
    // With no piece outHasNote keeps the caller's value, so the caller sets it to false
    // beforehand.
    if (pieces > 0)
        outHasNote = true;
    return next(t) && t.IsClose("NOTE") && next(t) && t.IsClose("FACTURE");
}
