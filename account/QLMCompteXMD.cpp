// The account's XMD exchange file: its writer, and its reader, which takes a
// block in whole or not at all: it checks the whole block first without
// changing anything, then applies it, and undoes what it applied when
// applying fails.
#include "account/QLMCompte.h"
#include "account/QLMCompteStrings.h"
#include "account/QLMCompteXMDForm.h"

#include "core/CPAlerts.h"
#include "core/CPDate.h"
#include "core/CPException.h"
#include "core/CPFilePanels.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "records/QLMOpDataStructure.h"
#include "storage/CPDataStructure.h"
#include "storage/CPFileStream.h"
#include "storage/CPResourceSet.h"
#include "storage/CPResourceSetSnapshot.h"
#include "storage/CPResourceStorage.h"
#include "storage/CPXMD.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <vector>

// A kind outside this list gives null, and a getter may give null for a set the account does not
// have, so the result is tested before use.
CPResourceSet* QLMCompte::GetKindSet(QLMRecordSetKind kind)
{
    switch (kind) {
    case QLMRecordSetKind::kCategories: return GetCategoriesSet();
    case QLMRecordSetKind::kModes: return GetModesSet();
    case QLMRecordSetKind::kTauxTVA: return GetTauxTVASet();
    case QLMRecordSetKind::kVirements: return GetTargetsSet();
    case QLMRecordSetKind::kTiers: return GetTiersSet();
    case QLMRecordSetKind::kAffaires: return GetAffairesSet();
    case QLMRecordSetKind::kAffectations: return GetAffectationsSet();
    case QLMRecordSetKind::kTitres: return GetTitresSet();
    default: return nullptr;
    }
}

namespace {

constexpr int16_t kXMDTextsList = 430;
constexpr int16_t kXMDRefused = 49; // "Le contenu ou la version de ce fichier ne correspondent pas ..."
// The octal escape is the é of Mac Roman: the text is already in the charset of the alerts and
// needs no conversion from UTF-8.
constexpr std::string_view kSousOpsCountWrong = "Nombre de sous-op\216rations incorrect pour ^1 !";

// Makes a Pascal string of a literal for the length of a call. The pointer it converts to dies
// with the object, at the end of the full expression when the Tag is a temporary, so it must not
// be kept.
struct Tag {
    explicit Tag(const char* text) { CPSetPString(p, std::string_view(text)); }
    Str255 p;
    operator ConstStringPtr() const { return p; }
};

// ---------------------------------------------------------------------------
// Writing

class Writer {
public:
    Writer(QLMCompte& compte, CPStream& stream, int16_t depth, uint8_t charset)
        : fCompte(compte), fStream(stream), fDepth(depth), fCharset(charset)
    {
    }

    void Open(const char* tag) { CPWriteXMDOpenTag(fStream, fDepth, Tag(tag), fCharset); }
    void Close(const char* tag) { CPWriteXMDCloseTag(fStream, fDepth, Tag(tag), fCharset); }
    void Element(const char* tag, ConstStringPtr value) { CPWriteXMDElement(fStream, fDepth, Tag(tag), value, fCharset); }
    void Element(const char* tag, std::string_view value)
    {
        Str255 text;
        // A Pascal string holds at most 255 bytes, so a longer value is cut here.
        CPSetPString(text, value.substr(0, std::min<size_t>(value.size(), 255)));
        Element(tag, text);
    }
    void Int(const char* tag, int32_t value) { CPWriteXMDLongElement(fStream, fDepth, Tag(tag), value, fCharset); }
    void Bool(const char* tag, bool value) { CPWriteXMDBooleanElement(fStream, fDepth, Tag(tag), value, fCharset); }
    void Amount(const char* tag, double value)
    {
        // Amounts follow the group's number of decimals, and an account outside a group uses 2.
        const int16_t decimals = fCompte.GetGroup() ? fCompte.GetGroup()->GetDecimals() : 2;
        CPWriteXMDDoubleElement(fStream, fDepth, Tag(tag), decimals, fCharset, value);
    }
    void Date(const char* tag, CPDate date)
    {
        Str255 text = {0};
        // Date 0 means none and gives an empty element, which Reader::Key turns back into 0.
        if (date != 0)
            CPDateToPString(date, text);
        Element(tag, text);
    }
    void ListHeader(const char* tag, int32_t count)
    {
        CPWriteXMDListHeader(fStream, fDepth, Tag(tag), count, fCharset);
    }
    // The list is written even when there are no pieces, because Reader::Operations and
    // Reader::Notes expect a NOTE list at this place each time.
    void Pieces(const std::vector<std::string>& pieces)
    {
        ListHeader("NOTE", int32_t(pieces.size()));
        for (const std::string& piece : pieces)
            Element("TEXT", piece);
        Close("NOTE");
    }

    void Settings();
    void Sections();
    void Notes();
    void Operations(bool version2);

private:
    QLMCompte& fCompte;
    CPStream& fStream;
    int16_t fDepth;
    uint8_t fCharset;
};

// Shared by the writer and by ImportUndo. The name, the password and the four account flags are
// not part of it; both users fetch those they need from the account. hasDevise is not set here
// either, being of use to the reader alone.
QLMCompteXMDSettings CurrentSettings(QLMCompte& c)
{
    QLMCompteXMDSettings s;
    s.type = c.GetType();
    s.devise = c.GetDevise();
    c.GetReport(s.report);
    c.GetAddress(s.address);
    c.GetBanque(s.banque);
    c.GetRemiseInfos(s.remise);
    c.GetDefaultValues(s.defaults);
    c.GetListPrefs(s.list);
    c.GetPointagePrefs(s.pointage);
    c.GetEcheancierPrefs(s.echeancier);
    s.lockDate = c.GetLockDate();
    c.GetImportComptableInfos(s.importInfos);
    c.GetExportComptableInfos(s.exportInfos);
    return s;
}

void Writer::Settings()
{
    QLMCompteXMDSettings s = CurrentSettings(fCompte);
    for (const QLMXMDKey& key : QLMCompteXMDKeys()) {
        // The key table gives the place of each value in s, so writer and reader use one
        // description. A new plain setting needs a table entry; a new form needs a case here and
        // in Reader::Key.
        unsigned char* place = QLMXMDKeyPlace(s, key);
        switch (key.form) {
        case QLMXMDForm::kName: {
            Str255 name;
            fCompte.GetName(name);
            Element(key.tag, name);
            break;
        }
        // Type 0 is written as 1, and Reader::Apply replaces 0 by 1 in the same way.
        case QLMXMDForm::kType: Int(key.tag, s.type ? s.type : 1); break;
        case QLMXMDForm::kPassword: {
            Str255 password;
            // Only whether there is a password goes into the file, not the password. The buffer is
            // wiped because GetPassword has filled it with the text.
            Bool(key.tag, fCompte.GetPassword(password));
            std::memset(password, 0, sizeof(password));
            break;
        }
        case QLMXMDForm::kDevise: {
            DeviseCode code = s.devise;
            // An account without its own currency is written with the group's main one, so the
            // file names the currency its amounts are in.
            if (code.IsNone() && fCompte.GetGroup())
                code = fCompte.GetGroup()->GetMainDeviseCode();
            Element(key.tag, std::string_view(reinterpret_cast<const char*>(code.code), 4));
            break;
        }
        case QLMXMDForm::kTva: Bool(key.tag, fCompte.IsCompteTVA()); break;
        case QLMXMDForm::kTitres: Bool(key.tag, fCompte.IsCompteTitres()); break;
        case QLMXMDForm::kAuto: Bool(key.tag, fCompte.IsAutoGenerate()); break;
        case QLMXMDForm::kNoPiece: Bool(key.tag, fCompte.IsCompteNoPiece()); break;
        case QLMXMDForm::kText: {
            Str255 text;
            // The first byte is the length. It is capped at the field size less one, so a 32-byte
            // field yields at most 31 characters even if its length byte says more.
            CPSetPString(text, std::string_view(reinterpret_cast<const char*>(place + 1),
                                                std::min<size_t>(place[0], key.size - 1u)));
            Element(key.tag, text);
            break;
        }
        case QLMXMDForm::kByte: Int(key.tag, place[0]); break;
        case QLMXMDForm::kShort: {
            int16_t v;
            // Copied byte by byte because place is a raw byte pointer into a record; reading it
            // through an int16_t pointer would assume an alignment that nothing here ensures.
            std::memcpy(&v, place, 2);
            Int(key.tag, v);
            break;
        }
        case QLMXMDForm::kBool: Bool(key.tag, place[0] != 0); break;
        case QLMXMDForm::kAmount: {
            double v;
            std::memcpy(&v, place, 8);
            Amount(key.tag, v);
            break;
        }
        case QLMXMDForm::kThreshold: {
            const unsigned char* flag = reinterpret_cast<unsigned char*>(&s.echeancier) + key.flagOffset;
            // An unset threshold writes no element at all. The reader raises the flag when it
            // meets the element, so its absence is how "no threshold" travels.
            if (*flag) {
                double v;
                std::memcpy(&v, place, 8);
                Amount(key.tag, v);
            }
            break;
        }
        case QLMXMDForm::kDate: {
            CPDate date;
            std::memcpy(&date, place, 4);
            Date(key.tag, date);
            break;
        }
        }
    }
}

void Writer::Sections()
{
    for (QLMXMDSection& section : QLMMakeXMDSections(fCompte)) {
        if (section.schema) {
            CPWriteXMDResourceSet(fStream, fDepth, section.type, *section.form, fCharset, false);
            continue;
        }
        // No such set: an empty section keeps the block's shape.
        CPPString tag = CPPString::FromOSType(section.type);
        CPWriteXMDListHeader(fStream, fDepth, tag, 0, fCharset);
        CPWriteXMDListEnd(fStream, fDepth, tag, fCharset);
    }
}

std::string ResourceBytes(CPResourceSet& set, ResID id) { return CPReadResourceBytes(set, id); }

void Writer::Notes()
{
    CPResourceSet* notes = fCompte.GetNotesTextSet();
    // Without a notes set the count is 0, the loop does not run, and an empty NOTES list is still
    // written.
    const int16_t count = notes ? notes->CountResources() : 0;
    ListHeader("NOTES", count);
    // Index positions start at 1; the id is written too, since other records refer to notes by id
    // and not by position.
    for (int16_t i = 1; i <= count; ++i) {
        const ResID id = notes->GetIdAtIndex(i);
        Str255 name;
        notes->GetResourceName(id, name);
        Open("RESOURCE");
        Int("ID", id);
        Element("NAME", name);
        Pieces(QLMCutNotePieces(ResourceBytes(*notes, id)));
        Close("RESOURCE");
    }
    Close("NOTES");
}

// version2 changes only the form of the operations' own data; the sub-operations are written the
// same way in both versions.
void Writer::Operations(bool version2)
{
    // Declared before the schemas, which keep its address, so that it is destroyed after them.
    QLMCompteKindSets sets(&fCompte);
    QLMOpDataStructure v3(&sets);
    QLMOpData207Structure v2(&sets);
    QLMSousOpDataStructure sousOpSchema(&sets);
    // The cast gives both branches one base type, so that the schema binds to v2 or v3 itself.
    // Both structures are locals and outlive opSchema.
    CPDataStructureRecordSchema opSchema(version2 ? static_cast<CPDataStructure&>(v2) : v3);
    CPDataStructureRecordSchema sousOpForm(sousOpSchema);

    ListHeader("OPERATIONS", fCompte.GetOperationCount());
    Operation op;
    uint32_t position = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position)) {
        Open("OPERATION");
        CPWriteXMDRecordData(fStream, fDepth, &op, opSchema, fCharset, false);
        QLMSmallNoteText note;
        QLMSmallNoteInfos infos;
        std::vector<std::string> pieces;
        if (op.Get(Operation::note) != 0 && fCompte.GetNote(kQLMNoteOperation, position, 0, note, infos))
            pieces = QLMCutNotePieces(note.text);
        Pieces(pieces);

        // Gathered before anything is written, as the list header comes first and needs the count.
        std::vector<std::pair<SousOperation, uint32_t>> sousOps;
        SousOperation sousOp;
        uint32_t sub = 0;
        for (bool s = fCompte.GetFirstSousOperation(op, sousOp, sub); s; s = fCompte.GetNextSousOperation(op, sousOp, sub))
            sousOps.emplace_back(sousOp, sub);
        // A mismatch with the count in the record is told to the user, but the export goes on with
        // the sub-operations really found.
        if (int32_t(sousOps.size()) != op.Get(Operation::sousOpsNbr)) {
            Str255 message;
            CPSetPString(message, kSousOpsCountWrong);
            CPReplaceParam(message, '1', op.Text(Operation::libelle));
            CPShowAlert(message);
        }
        // The count of the blocks written, so that the file reads back.
        ListHeader("SOUSOPS", int32_t(sousOps.size()));
        for (auto& [s, subPosition] : sousOps) {
            Open("SOUSOP");
            CPWriteXMDRecordData(fStream, fDepth, &s, sousOpForm, fCharset, false);
            std::vector<std::string> subPieces;
            if (s.Get(SousOperation::note) != 0 &&
                fCompte.GetNote(kQLMNoteSousOperation, position, subPosition, note, infos))
                subPieces = QLMCutNotePieces(note.text);
            Pieces(subPieces);
            Close("SOUSOP");
        }
        Close("SOUSOPS");
        Close("OPERATION");
    }
    Close("OPERATIONS");
}

} // namespace

void QLMCompte::WriteXMD(CPStream& stream, int16_t depth, uint8_t charset, bool version2)
{
    Writer w(*this, stream, depth, charset);
    w.Open("COMPTE");
    WriteXMDBody(stream, int16_t(depth + 1), charset, version2);
    w.Close("COMPTE");
}

// Writes the block without its COMPTE tags, for a caller that writes them itself. ReadXMDBody is
// the matching reader: its caller has already read the opening tag.
void QLMCompte::WriteXMDBody(CPStream& stream, int16_t depth, uint8_t charset, bool version2)
{
    Writer w(*this, stream, depth, charset);
    w.Settings();
    w.Sections();
    w.Notes();
    w.Operations(version2);
}

bool QLMCompte::ExportXMD(bool version2)
{
    Str255 own;
    GetName(own);
    CPPString name(own);
    name.Append(std::string_view(".xmd"));
    CPFileSpec spec;
    Str255 empty = {0};
    // False means that the user cancelled the panel, before any file is created. A failure while
    // writing is not caught here and goes on to the caller.
    if (!CPAskFileToSave(empty, name, nullptr, CPFourCC("XMDF"), spec))
        return false;
    CPFileStream file(spec);
    file.Create(CPFourCC("ttxt"), CPFourCC("XMDF"), true);
    file.Open(3);
    // The content type and version written here are what ImportXMD tests before it reads anything.
    CPXMD_ExportHeader(file, Tag("QLM3"), Tag("COMPTE"), Tag(version2 ? "2" : "3"), 1);
    WriteXMD(file, 1, 1, version2);
    CPXMD_ExportFooter(file, 1);
    file.Close();
    return true;
}

// ---------------------------------------------------------------------------
// Reading

namespace {

using Token = CPXMDToken;

// A value of the file read as the file writes it, into the record through
// the schema; one that does not read whole raises bare code 9.
void SetWrittenField(CPDataStructure& schema, void* record, int16_t field, ConstStringPtr text)
{
    Str255 copy;
    // Works on a copy, so the caller's token is not handed to the conversion.
    CPCopyPString(text, copy);
    if (!schema.SetFieldFromWrittenText(record, field, copy))
        CPThrowCode(kCPErrBadFieldText);
}

// The same without a record: what the field's type would refuse raises.
void CheckFieldText(OSType type, ConstStringPtr text)
{
    // Only dates and numbers can fail to parse here; values of other types are let through.
    if (type != kCPFieldDate && type != kCPFieldNum)
        return;
    // A schema of one field at offset 0 sends the text through the same conversion as the applying
    // pass. The record has 8 bytes: a number uses all of them, a date the first 4.
    const CPSchemaField field[] = {{CPFourCC("chck"), type, 0, 8, type == kCPFieldDate ? 4 : 8}};
    CPDataStructure probe(1, field, 0, 8);
    unsigned char record[8] = {};
    SetWrittenField(probe, record, 1, text);
}

// A setting's whole number as the file writes it; one that does not read raises bare code 9.
int32_t WrittenInt(ConstStringPtr text)
{
    int32_t value = 0;
    if (!CPPStringToWrittenInt(text, value))
        CPThrowCode(kCPErrBadFieldText);
    return value;
}

using SetSnapshot = CPResourceSetSnapshot;

// One class does both passes over the block: with apply false it parses and checks without
// changing the account, with apply true it stores. Sharing the code keeps the two passes in
// agreement on what is in form, so a step added to one has to be thought through for the other.
class Reader {
public:
    // opened: the caller has read the block's open tag.
    Reader(QLMCompte& compte, CPStream& stream, uint8_t charset, bool apply, bool opened = false)
        : fCompte(compte), fStream(stream), fCharset(charset), fApply(apply), fOpened(opened),
          fSets(apply ? &compte : nullptr)
    {
    }

    // False for a block not in the expected form; raises for a value that
    // does not parse, an operation that the account refuses, or a failure
    // of the storage.
    bool Read();

    // Positions in the order the operations were stored. ReadXMDBlock gives them to ImportUndo
    // when a later step fails.
    std::vector<uint32_t> addedOperations;
    bool askedPassword = false;
    CPPString password;
    // Called when applying, before the first operation is stored.
    std::function<void()> beforeOperations;

private:
    bool Next(Token& t)
    {
        return CPReadXMDToken(fStream, fCharset, t.name, t.isTag, t.isClose, t.value, t.end);
    }
    // Reads one token and tests it. A token that fails the test is already consumed, so callers
    // give up instead of trying another tag.
    bool Expect(Token& t, bool (Token::*test)(const char*) const, const char* tag) { return Next(t) && (t.*test)(tag); }
    bool Count(int32_t& count)
    {
        bool end = false;
        // A negative count is refused here, so the loops that use it need no test of their own.
        return CPReadXMDCount(fStream, fCharset, count, end) && count >= 0;
    }
    void Key(const QLMXMDKey& key, ConstStringPtr value);
    bool OperationData(Operation& op, CPDataStructure& schema);
    // An open tag in the block: a set, the notes or the operations; another
    // is passed over. False when what it opens is not in form.
    bool Open(const Token& t);
    bool Section(ResType type);
    bool CheckData(CPDataStructure* schema);
    bool Notes();
    bool Pieces(std::string& text);
    bool Operations();
    // Raises, telling the user, when count operations do not fit.
    void CheckRoom(int32_t count, const Operation& op);
    void Apply();

    QLMCompte& fCompte;
    CPStream& fStream;
    uint8_t fCharset;
    bool fApply;
    bool fOpened;
    QLMCompteKindSets fSets; // no sets while checking: names create nothing
    QLMCompteXMDSettings fSettings;
    CPPString fName;
};

bool Reader::Read()
{
    if (fStream.GetLength() == 0)
        return false;
    Token t;
    if (!fOpened && (!Next(t) || !t.IsOpen("COMPTE")))
        return false;
    // A key that the table does not know is passed over without error.
    const auto key = [this](const Token& v) {
        if (const QLMXMDKey* found = QLMFindXMDKey(v.name))
            Key(*found, v.value);
    };
    if (!CPWalkXMDBlock(
            t, [this](Token& n) { return Next(n); }, key, [this](const Token& o) { return Open(o); },
            [](const Token& c) { return c.Is("COMPTE"); }))
        return false;
    // The gathered settings go in after the walk, hence after the operations. A lock date from the
    // file therefore cannot refuse the operations of the same file.
    if (fApply) {
        // The settings' header writes go out once.
        QLMCompteHeaderHold hold(fCompte);
        Apply();
        hold.Commit();
    }
    return true;
}

void Reader::CheckRoom(int32_t count, const Operation& op)
{
    try {
        fCompte.CheckRoomForOperations(count, op);
    } catch (const CPException& e) {
        // ReadXMDBlock swallows the exception and returns false, so this alert is the only place
        // where the user learns the reason.
        CPShowAlert(e.GetMessage());
        throw;
    }
}

bool Reader::Open(const Token& t)
{
    if (t.Is("NOTES"))
        return Notes();
    if (t.Is("OPERATIONS"))
        return Operations();
    // Neither name has four characters: the order does not matter.
    QLMXMDSection probe;
    const ResType type = CPXMDTagType(t.name);
    // An unknown tag returns true and the walk goes on; only a known section that is out of form
    // makes the block fail.
    return type == 0 || !QLMMakeXMDSection(fCompte, type, probe) || Section(type);
}

// Most values wait in fSettings until Apply. The four account flags go straight to the account
// while applying, and the password is only asked for.
void Reader::Key(const QLMXMDKey& key, ConstStringPtr value)
{
    unsigned char* place = QLMXMDKeyPlace(fSettings, key);
    // Anything other than exactly YES counts as no.
    const bool yes = CPPStringView(value) == "YES";
    switch (key.form) {
    case QLMXMDForm::kName: fName = CPPString(value); break;
    case QLMXMDForm::kType: fSettings.type = uint8_t(WrittenInt(value)); break;
    case QLMXMDForm::kPassword:
        // Asked only in the applying pass and only until one answer is given, so the checking pass
        // shows no dialog. The prompt carries fName, so the name has to come earlier in the file.
        // A cancelled or empty answer leaves the account's password as it is.
        if (yes && fApply && !askedPassword) {
            Str255 prompt, answer = {0};
            CPGetIndString(kQLMPasswordList, kQLMPasswordPrompt, prompt);
            CPReplaceParam(prompt, '1', fName.GetPtr());
            QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
            if (dialogs && dialogs->AskPassword(prompt, answer) && answer[0] != 0) {
                askedPassword = true;
                password = CPPString(answer);
            }
            std::memset(answer, 0, sizeof(answer));
        }
        break;
    case QLMXMDForm::kDevise: {
        const std::string_view v = CPPStringView(value);
        fSettings.devise = DeviseCode::FromText(v.substr(0, std::min<size_t>(v.size(), 4)));
        // Lets Apply tell a currency given by the file from one left out, which falls back to the
        // group's main currency.
        fSettings.hasDevise = true;
        break;
    }
    case QLMXMDForm::kTva:
        if (fApply)
            fCompte.SetCompteTVA(yes);
        break;
    case QLMXMDForm::kTitres:
        if (fApply)
            fCompte.SetTitres(yes, true);
        break;
    case QLMXMDForm::kAuto:
        if (fApply)
            fCompte.SetAutoGenerate(yes);
        break;
    case QLMXMDForm::kNoPiece:
        if (fApply)
            fCompte.SetCompteNoPiece(yes);
        break;
    case QLMXMDForm::kText: {
        // Cut to the field: with a 32-byte field, a 40-character value keeps its first 31, and the
        // length byte says 31.
        const size_t n = std::min<size_t>(value[0], key.size - 1u);
        place[0] = uint8_t(n);
        std::memcpy(place + 1, value + 1, n);
        break;
    }
    case QLMXMDForm::kByte: place[0] = uint8_t(WrittenInt(value)); break;
    case QLMXMDForm::kShort: {
        const int16_t v = int16_t(WrittenInt(value));
        std::memcpy(place, &v, 2);
        break;
    }
    case QLMXMDForm::kBool: place[0] = yes ? 1 : 0; break;
    case QLMXMDForm::kAmount:
    case QLMXMDForm::kThreshold: {
        double v = 0;
        if (!CPPStringToWrittenNumber(value, v))
            CPThrowCode(kCPErrBadFieldText);
        std::memcpy(place, &v, 8);
        if (key.form == QLMXMDForm::kThreshold)
            reinterpret_cast<unsigned char*>(&fSettings.echeancier)[key.flagOffset] = 1;
        break;
    }
    case QLMXMDForm::kDate: {
        // A blank date is none; one that does not read as written raises.
        CPDate date = 0;
        if (CPPStringView(value).find_first_not_of(' ') != std::string_view::npos && !CPPStringToWrittenDate(value, date))
            CPThrowCode(kCPErrBadFieldText);
        std::memcpy(place, &date, 4);
        break;
    }
    }
}

// A DATA block whose values the schema takes; nothing is stored.
bool Reader::CheckData(CPDataStructure* schema)
{
    // Returns true at the closing DATA tag and false if the tokens run out first. Fields unknown
    // to the schema are skipped, and with no schema all values are.
    Token t;
    if (!Expect(t, &Token::IsOpen, "DATA"))
        return false;
    for (;;) {
        if (!Next(t))
            return false;
        if (t.isTag) {
            if (t.IsClose("DATA"))
                return true;
            continue;
        }
        int16_t field = 0;
        if (schema && schema->FindFieldByName(t.name, field)) {
            OSType code, type;
            int32_t offset, size;
            schema->GetFieldInfo(field, code, type, offset, size);
            CheckFieldText(type, t.value);
        }
    }
}

// An operation's DATA block, of either version read with the version-3
// schema: the two "No pi\216ce" of a version-2 block both set the piece
// number, the later one last, and the cheque number keeps its value.
bool Reader::OperationData(Operation& op, CPDataStructure& schema)
{
    Token t;
    if (!Expect(t, &Token::IsOpen, "DATA"))
        return false;
    for (;;) {
        if (!Next(t))
            return false;
        if (t.isTag) {
            if (t.IsClose("DATA"))
                return true;
            continue;
        }
        int16_t field = 0;
        // An unknown field name is skipped, so it neither fails the block nor touches the
        // operation.
        if (!schema.FindFieldByName(t.name, field))
            continue;
        SetWrittenField(schema, &op, field, t.value);
    }
}

bool Reader::Section(ResType type)
{
    QLMXMDSection section;
    QLMMakeXMDSection(fCompte, type, section);
    // The form is passed on only while applying and only when the account has the set. Otherwise
    // null goes in, and CheckData is there to go through the DATA blocks.
    return CPReadXMDSetBlock(
        fStream, fCharset, type, fApply && section.schema ? section.form.get() : nullptr,
        [this](Token& t) { return Next(t); }, [&] { return CheckData(section.schema.get()); });
}

bool Reader::Pieces(std::string& text) { return CPReadXMDTextPieces(fStream, fCharset, text); }

bool Reader::Notes()
{
    int32_t count = 0;
    if (!Count(count))
        return false;
    CPResourceSet* notes = fCompte.GetNotesTextSet();
    for (int32_t i = 0; i < count; ++i) {
        Token t, id, name;
        std::string text;
        // The order is fixed: opening tag, ID, NAME, text pieces, closing tag. One piece out of
        // place fails the whole block, in the checking pass already.
        if (!Expect(t, &Token::IsOpen, "RESOURCE") || !Expect(id, &Token::IsValue, "ID") ||
            !Expect(name, &Token::IsValue, "NAME") || !Pieces(text) || !Expect(t, &Token::IsClose, "RESOURCE"))
            return false;
        const ResID noteId = ResID(WrittenInt(id.value));
        if (fApply && notes)
            notes->SetResource(noteId, name.value, text.data(), int32_t(text.size()));
    }
    return true;
}

bool Reader::Operations()
{
    // Opened before the first operation and closed by its destructor on each way out, including
    // the early returns and the exceptions.
    std::unique_ptr<QLMCompteChangesBracket> bracket;
    if (fApply)
        bracket = std::make_unique<QLMCompteChangesBracket>(fCompte);
    QLMOpDataStructure opSchema(&fSets);
    QLMSousOpDataStructure sousOpSchema(&fSets);
    CPDataStructureRecordSchema sousOpForm(sousOpSchema);
    QLMSmallNoteInfos infos;
    InitQLMSmallNoteInfos(infos);
    int32_t count = 0;
    if (!Count(count))
        return false;
    Token t;
    for (int32_t i = 0; i < count; ++i) {
        Operation op;
        InitOperationForCompte(op, fCompte, false);
        bool end = false;
        if (!Expect(t, &Token::IsOpen, "OPERATION") || !OperationData(op, opSchema))
            return false;
        // The count read from the file is set to 0 because the operation is stored before its
        // sub-operations, which are then added one at a time.
        op.Set(Operation::sousOpsNbr, int16_t(0));
        uint32_t position = 0;
        if (fApply) {
            // Runs just before the first operation is stored. A file with no operations never
            // calls it, and ReadXMDBlock then commits everything at the end.
            if (i == 0 && beforeOperations)
                beforeOperations();
            fCompte.AddOperation(op, position, false);
            // Recorded straight after the storing, so that a failure in this operation's notes or
            // sub-operations still lets the undo delete it.
            addedOperations.push_back(position);
        } else {
            // Refused here, a full account is left as it was.
            CheckRoom(i + 1, op);
            if (!fCompte.CanAddOperation(op))
                QLMCompte::ThrowLockRefusal(kQLMLockAdd, op.Text(Operation::libelle));
        }
        std::string text;
        if (!Pieces(text))
            return false;
        if (fApply && !text.empty())
            fCompte.SetNote(kQLMNoteOperation, position, 0, {text, {}}, infos);
        int32_t sousCount = 0;
        if (!Expect(t, &Token::IsOpen, "SOUSOPS") || !Count(sousCount))
            return false;
        for (int32_t k = 0; k < sousCount; ++k) {
            SousOperation sousOp;
            // The sub-operation starts from the operation's values, and the fields present in the
            // file then replace them.
            InitSousOperationFromOperation(sousOp, op);
            if (!Expect(t, &Token::IsOpen, "SOUSOP") ||
                !CPReadXMDRecordData(fStream, &sousOp, sousOpForm, fCharset, end) || end)
                return false;
            uint32_t sub = 0;
            if (fApply)
                fCompte.AddSousOperation(position, sousOp, sub);
            if (!Pieces(text) || !Expect(t, &Token::IsClose, "SOUSOP"))
                return false;
            if (fApply && !text.empty())
                fCompte.SetNote(kQLMNoteSousOperation, position, sub, {text, {}}, infos);
        }
        if (!Expect(t, &Token::IsClose, "SOUSOPS") || !Expect(t, &Token::IsClose, "OPERATION"))
            return false;
    }
    return Expect(t, &Token::IsClose, "OPERATIONS");
}

void Reader::Apply()
{
    QLMCompteXMDSettings& s = fSettings;
    fCompte.SetType(s.type ? s.type : 1);
    DeviseCode devise = s.devise;
    if (!s.hasDevise && fCompte.GetGroup())
        devise = fCompte.GetGroup()->GetMainDeviseCode();
    fCompte.SetDevise(devise);
    fCompte.SetReport(s.report);
    fCompte.SetAddress(s.address);
    fCompte.SetBanque(s.banque);
    fCompte.SetDefaultValues(s.defaults);
    fCompte.SetRemiseInfos(s.remise);
    fCompte.SetPointagePrefs(s.pointage);
    fCompte.SetEcheancierPrefs(s.echeancier);
    QLMCompteListPrefs list;
    // The account's current list preferences are taken first and only three fields replaced, so
    // the others keep their values.
    fCompte.GetListPrefs(list);
    list.Set(QLMCompteListPrefs::saisieRapide, s.list.Get(QLMCompteListPrefs::saisieRapide));
    list.Set(QLMCompteListPrefs::dateParDefautPassee, s.list.Get(QLMCompteListPrefs::dateParDefautPassee));
    list.Set(QLMCompteListPrefs::controleDatePointage, s.list.Get(QLMCompteListPrefs::controleDatePointage));
    fCompte.SetListPrefs(list);
    // A file without a lock date leaves the account's own in place instead of removing it.
    if (s.lockDate != 0)
        fCompte.SetLockDate(s.lockDate);
    fCompte.SetImportComptableInfos(s.importInfos);
    fCompte.SetExportComptableInfos(s.exportInfos);
    // An import can set a password but does not remove one.
    if (askedPassword)
        fCompte.SetPassword(true, password.GetPtr());
}

// What an import may change, kept to be put back when applying fails.
class ImportUndo {
public:
    // Has to be built before the first change, since it copies the state as it finds it: settings,
    // flags, password and the contents of the sets.
    explicit ImportUndo(QLMCompte& compte) : fCompte(compte), fSettings(CurrentSettings(compte))
    {
        fTva = compte.IsCompteTVA();
        fTitres = compte.IsCompteTitres();
        fAuto = compte.IsAutoGenerate();
        fNoPiece = compte.IsCompteNoPiece();
        fHadPassword = compte.GetPassword(fPassword);
        std::vector<CPResourceSet*> sets;
        for (QLMXMDSection& section : QLMMakeXMDSections(compte))
            sets.push_back(section.set);
        for (CPResourceSet* set : {compte.GetPrefsSet(), compte.GetAutosSsOpsSet(), compte.GetPredSsOpsSet(),
                                   compte.GetNotesTextSet(), compte.GetNotesStyleSet(), compte.GetNotesInfoSet()})
            sets.push_back(set);
        for (CPResourceSet* set : sets)
            if (set && std::find_if(fSets.begin(), fSets.end(), [set](const SetSnapshot& s) { return s.set == set; }) ==
                           fSets.end())
                fSets.emplace_back(set);
    }
    // The copy of the password is wiped as soon as the undo is no longer needed.
    ~ImportUndo() { std::memset(fPassword, 0, sizeof(fPassword)); }

    // Best effort: every step is tried whatever the others do.
    void Run(const std::vector<uint32_t>& added) noexcept
    {
        auto attempt = [](auto&& step) {
            try {
                step();
            } catch (...) {
            }
        };
        const QLMCompteXMDSettings& s = fSettings;
        // Comes first: the import may have set a later lock date, which could refuse the deletions
        // that follow.
        attempt([&] { fCompte.SetLockDate(s.lockDate); });
        // Deleted in the reverse order of storing, last one first.
        for (auto it = added.rbegin(); it != added.rend(); ++it)
            attempt([&] { fCompte.DeleteOperation(*it); });
        attempt([&] { fCompte.SetType(s.type); });
        attempt([&] { fCompte.SetDevise(s.devise); });
        attempt([&] { fCompte.SetReport(s.report); });
        attempt([&] { fCompte.SetAddress(s.address); });
        attempt([&] { fCompte.SetBanque(s.banque); });
        attempt([&] { fCompte.SetDefaultValues(s.defaults); });
        attempt([&] { fCompte.SetRemiseInfos(s.remise); });
        attempt([&] { fCompte.SetPointagePrefs(s.pointage); });
        attempt([&] { fCompte.SetEcheancierPrefs(s.echeancier); });
        attempt([&] { fCompte.SetListPrefs(s.list); });
        attempt([&] { fCompte.SetImportComptableInfos(s.importInfos); });
        attempt([&] { fCompte.SetExportComptableInfos(s.exportInfos); });
        attempt([&] { fCompte.SetCompteTVA(fTva); });
        attempt([&] { fCompte.SetTitres(fTitres, true); });
        attempt([&] { fCompte.SetAutoGenerate(fAuto); });
        attempt([&] { fCompte.SetCompteNoPiece(fNoPiece); });
        attempt([&] { fCompte.SetPassword(fHadPassword, fPassword); });
        // Last, so that what the setters stored is as it was too.
        for (SetSnapshot& snapshot : fSets)
            attempt([&] { snapshot.Restore(); });
    }

private:
    QLMCompte& fCompte;
    QLMCompteXMDSettings fSettings;
    bool fTva, fTitres, fAuto, fNoPiece, fHadPassword;
    Str255 fPassword = {0};
    std::vector<SetSnapshot> fSets;
};

} // namespace

// The version flag is not used: one reader takes both versions, as OperationData accepts the names
// of either.
bool QLMCompte::ReadXMD(CPStream& stream, uint8_t charset, bool) { return ReadXMDBlock(stream, charset, false); }

bool QLMCompte::ReadXMDBody(CPStream& stream, uint8_t charset) { return ReadXMDBlock(stream, charset, true); }

bool QLMCompte::ReadXMDBlock(CPStream& stream, uint8_t charset, bool opened)
{
    // The block is read twice, so the starting place is kept and the stream has to be one that can
    // be moved back.
    const uint32_t start = stream.GetMarker();
    try {
        Reader check(*this, stream, charset, false, opened);
        // Nothing has been changed at this point, so a refused block needs no undo.
        if (!check.Read())
            return false;
    } catch (...) {
        // A value that does not parse or an operation the lock date refuses.
        return false;
    }
    stream.SetMarker(int32_t(start), kCPFromStart);
    // The records go to the storage in one batch, and the file's header
    // writes are held, both committed before the first operation is written:
    // records that do not fit the file are refused there, with nothing
    // written. Until then a refusal puts the sets back inside the batch,
    // abandons it and drops the held header.
    struct Batches {
        std::unique_ptr<CPResourceBatch> main, alias;
        std::unique_ptr<QLMCompteHeaderHold> header;
        void Open(QLMCompte& compte, bool holdHeader)
        {
            main = std::make_unique<CPResourceBatch>(compte.GetStorage());
            // When both sets live in the same storage the second batch gets null, so that one
            // storage is not batched twice.
            alias = std::make_unique<CPResourceBatch>(
                compte.GetAliasStorage() != compte.GetStorage() ? compte.GetAliasStorage() : nullptr);
            if (holdHeader)
                header = std::make_unique<QLMCompteHeaderHold>(compte);
        }
        void Commit()
        {
            // The held header goes out last, after the records of both storages.
            main->Commit();
            alias->Commit();
            if (header)
                header->Commit();
        }
    };
    Batches batches;
    batches.Open(*this, true);
    bool written = false;
    // Built after the batches are opened and before the applying reader exists, so it sees the
    // account untouched.
    ImportUndo undo(*this);
    Reader reader(*this, stream, charset, true, opened);
    reader.beforeOperations = [&] {
        batches.Commit();
        // Set only after Commit has returned. If the commit raises, written stays false and the
        // undo takes the branch in which nothing reached the file.
        written = true;
        // The finished batches are released before new ones are opened. The new ones hold no
        // header, so later header writes are not delayed by them.
        batches = Batches();
        batches.Open(*this, false);
    };
    try {
        // The operations' slots reach the disk together, at the end.
        bool read = false;
        WriteTogether([&] { read = reader.Read(); });
        // A block that turns out not to be in form in this pass falls through to the undo, just
        // like an exception.
        if (read) {
            batches.Commit();
            return true;
        }
    } catch (...) {
    }
    // Declared after batches, so it is destroyed first and the inner batch ends before the outer
    // one.
    Batches undoBatches;
    if (written) {
        // What the file holds is put back, in one commit.
        batches = Batches();
        undoBatches.Open(*this, false);
        undo.Run(reader.addedOperations);
        try {
            undoBatches.Commit();
        } catch (...) {
        }
    } else {
        // Joins the open batch and dooms it: nothing is written.
        undoBatches.Open(*this, false);
        // Run here as well, although nothing was written, because the account's objects in memory
        // have changed and must match the file again.
        undo.Run(reader.addedOperations);
    }
    return false;
}

// False covers a file that cannot be opened, a bad header, wrong content and a refused block. Only
// some of these show an alert, so the caller cannot tell them apart by the result.
bool QLMCompte::ImportXMD(const CPFileSpec& spec)
{
    CPFileStream file(spec);
    try {
        file.Open(1);
    } catch (...) {
        return false;
    }
    Str255 creator, contentType, contentVersion;
    uint8_t charset = 1;
    CPDate date = 0;
    if (!CPReadXMDHeader(file, creator, contentType, contentVersion, charset, date))
        return false;
    const std::string_view version = CPPStringView(contentVersion);
    // Accepts the same content type and the same two versions that ExportXMD writes.
    if (CPPStringView(contentType) != "COMPTE" || (version != "3" && version != "2")) {
        CPShowAlertFromList(kXMDTextsList, kXMDRefused);
        return false;
    }
    // A file cut short is refused before anything is read into the account.
    if (!CPAcceptXMDContent(file))
        return false;
    return ReadXMD(file, charset, version == "2");
}
