// Files beside the group and its accounts: the documents of sales documents,
// templates, statement folders and balance files; the small notes; the search.
#include "group/QLMUserPreferences.h"

#include "account/QLMCompte.h"
#include "account/QLMDocTemplateChooser.h"
#include "core/CPAlerts.h"
#include "core/CPArray_T.h"
#include "core/CPAtomicFile.h"
#include "core/CPDate.h"
#include "core/CPDocVariablesProvider.h"
#include "core/CPFileUtils.h"
#include "core/CPPlatformUtils.h"
#include "core/CPStringLists.h"
#include "core/CPUnicode.h"
#include "records/CategorieRecords.h"
#include "records/QLMSelectionMask.h"
#include "storage/CPResourceSet.h"
#include "ui/CPChooseItemDialog.h"
#include "ui/CPDocMaker.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// Copying into a std::string matters here: the text buffer ends with this call, so a returned view
// of it would dangle.
std::string ListText(int16_t list, int16_t index)
{
    Str255 text;
    return std::string(CPPStringView(GetAppListString(list, index, text)));
}

// A Mac Roman name as UTF-8, for the file system calls.
std::string Utf8(std::string_view macRoman)
{
    // A Str255 has one length byte, so 255 characters is its ceiling and longer input is cut. Mac
    // Roman uses one byte per character, so the cut cannot split one, as it could once the text is
    // UTF-8.
    Str255 p;
    CPSetPString(p, macRoman.substr(0, 255));
    return CPPStringToUTF8String(p);
}

// A base name is one path component: no separator, not "." or "..".
bool IsSinglePathComponent(std::string_view base)
{
    // The NUL test is there because a C path ends at the first NUL: "F1", NUL, "x" would reach the
    // file system as "F1".
    return !base.empty() && base != "." && base != ".." && base.find('/') == std::string_view::npos &&
           base.find('\0') == std::string_view::npos;
}

// The caller passes the name it has already read. The empty test comes first so that name[0] is a
// real character; a leading dot marks a hidden item on Unix systems.
bool ItemIsVisible(const CPFileSpec& spec, const std::string& name)
{
    return !name.empty() && name[0] != '.' && CPIsFileVisible(spec);
}

// Indexed by template kind, 0 to 24. A nullptr entry is a kind without a folder, which
// GetTemplateFolder refuses. Positions carry meaning: 18, 19 and 20 are "Devis", "Bons de
// livraison" and "Factures", reached elsewhere as 18 + index, so inserting an entry in the middle
// would shift the sales templates.
constexpr const char* kTemplateFolders[] = {
    nullptr, "Devises", "Catégories", "Familles", nullptr, "Modes", "Opérations automatiques",
    "Opérations prédéfinies", "Remises", "Rudavar", nullptr, nullptr, "Courriers", "Documents", "RIBs",
    "Taux de TVA", "Tiers", "Articles", "Devis", "Bons de livraison", "Factures", "Relances",
    "Emails de règlement", "Emails d'envoi de documents", "Emails tiers",
};

} // namespace

// The folder sits next to the group's own file and takes its name from the application's string
// list. Asking for it creates it when it is missing, so even a plain lookup through this method
// can leave a new folder on disk.
bool QLMUserPreferences::GetDocumentsFolder(CPFileSpec& out)
{
    CPFileSpec file, parent;
    GetFileSpec(file);
    if (!CPGetParentFolder(file, parent))
        return false;
    return CPGetOrCreateSubfolderUTF8(parent, Utf8(ListText(602, 18)), out);
}

bool QLMUserPreferences::GetTemplatesFolder(CPFileSpec& out)
{
    CPFileSpec documents;
    return GetDocumentsFolder(documents) && CPGetOrCreateSubfolderUTF8(documents, Utf8(ListText(602, 19)), out);
}

// Index picks both the cache slot and the folder name: 0, 1 and 2 read items 20, 21 and 22 of list
// 602. It is not range-checked here, so callers must pass a valid position in fSalesFolders.
bool QLMUserPreferences::GetSalesFolder(int index, CPFileSpec& out)
{
    SalesFolder& folder = fSalesFolders[index];
    // A remembered folder is checked on disk at each call, because it may have been moved or
    // deleted since. If it is gone, the code below finds or creates it again and refreshes the
    // slot.
    if (folder.known && CPFolderExists(folder.spec)) {
        out = folder.spec;
        return true;
    }
    CPFileSpec documents;
    if (!GetDocumentsFolder(documents) ||
        !CPGetOrCreateSubfolderUTF8(documents, Utf8(ListText(602, int16_t(20 + index))), folder.spec))
        return false;
    folder.known = true;
    out = folder.spec;
    return true;
}

bool QLMUserPreferences::MakeOpeningEntriesFileSpec(CPDate date, CPFileSpec& out)
{
    CPFileSpec folder;
    if (!GetOpeningEntriesFolder(folder))
        return false;
    // Month and day are written without leading zeros: 5 March 2024 gives "AN 2024-3-5.txt". Code
    // that looks for such a file by name has to build it the same way.
    const std::string name = "AN " + std::to_string(CPGetYear(date)) + "-" + std::to_string(CPGetMonth(date)) + "-" +
                             std::to_string(CPGetDay(date)) + ".txt";
    CPMakeFileSpecInFolderUTF8(folder, name, out);
    // The file need not exist yet, so the result of the call above is ignored and an empty spec is
    // the one sign of failure.
    return !CPFileSpecIsEmpty(out);
}

// Looks up a document by its name without extension. The fixed extensions are tried first and in
// order, so with both "F1.doc" and "F1.pdf" present the .doc wins; the folder scan runs only when
// none of them is there. On failure out is left untouched.
bool QLMUserPreferences::FindDocumentFile(const CPFileSpec& folder, ConstStringPtr basePtr, CPFileSpec& out)
{
    const std::string base = Utf8(CPPStringView(basePtr));
    if (!IsSinglePathComponent(CPPStringView(basePtr)))
        return false;
    CPFileSpec spec;
    for (const char* ext : {"", ".doc", ".xls", ".pdf"})
        if (CPMakeFileSpecInFolderUTF8(folder, base + ext, spec) && CPIsFileVisible(spec)) {
            out = spec;
            return true;
        }
    // Any other extension: "base.ext" exactly, a file or a package, never a
    // longer base (F10 is not a document of F1).
    CPFileSpec item;
    bool isFolder = false;
    for (int32_t n = 1; CPGetFolderItem(folder, n, item, isFolder); ++n) {
        const std::string name = CPGetUTF8FileName(item, true);
        // The name must be longer than the base plus a dot, which also keeps the index
        // name[base.size()] below in range. For base "F1", "F1." has 3 characters and is skipped.
        if (!ItemIsVisible(item, name) || name.size() <= base.size() + 1)
            continue;
        // With base "F1", "F1.pages" has a dot at position 2 and matches, while "F10.pages" has a
        // '0' there and does not.
        if (name.compare(0, base.size(), base) == 0 && name[base.size()] == '.') {
            out = item;
            return true;
        }
    }
    return false;
}

// Refuses when the new base already names a document, whatever its extension, since
// FindDocumentFile could not tell the two apart afterwards. The old base is validated inside
// FindDocumentFile, the new one here.
bool QLMUserPreferences::RenameDocumentFile(const CPFileSpec& folder, ConstStringPtr oldBase, ConstStringPtr newBase,
                                            CPFileSpec& out)
{
    CPFileSpec found, existing;
    if (!IsSinglePathComponent(CPPStringView(newBase)) || !FindDocumentFile(folder, oldBase, found) ||
        FindDocumentFile(folder, newBase, existing))
        return false;
    const std::string name = CPGetUTF8FileName(found, true);
    // Both lengths are counted in UTF-8 bytes, so accented letters do not shift the cut. Renaming
    // F1 to F2 with "F1.pages" on disk leaves ".pages" as the rest and gives "F2.pages".
    const std::string rest = name.substr(Utf8(CPPStringView(oldBase)).size());
    const std::string newName = Utf8(CPPStringView(newBase)) + rest;
    Str255 text;
    CPUTF8StringToPString(newName, text);
    const bool renamed = CPFolderExists(found) ? CPRenameFolder(found, text) : CPRenameFile(found, text);
    // The document is looked up again under its new base, so out describes what is now on disk and
    // success means it can really be found there.
    return renamed && FindDocumentFile(folder, newBase, out);
}

bool QLMUserPreferences::IsInsideDocumentsFolder(const CPFileSpec& spec)
{
    CPFileSpec documents;
    if (!GetDocumentsFolder(documents))
        return false;
    // The closing slash makes the comparison stop at a folder boundary: without it, a sibling
    // whose name merely starts with the documents folder's name would match. It also means the
    // documents folder itself does not count as inside.
    const std::string root = CPFileSpecToUTF8Path(documents) + "/";
    const std::string path = CPFileSpecToUTF8Path(spec);
    return path.compare(0, root.size(), root) == 0 && path.find("/../") == std::string::npos;
}

bool QLMUserPreferences::DeleteDocumentFile(const CPFileSpec& folder, ConstStringPtr base)
{
    CPFileSpec found;
    if (!FindDocumentFile(folder, base, found))
        return false;
    // A document may be a package, which is a folder on disk. Such a folder is deleted only if its
    // path lies under the documents folder; otherwise the method returns false and leaves it.
    if (CPFolderExists(found))
        return IsInsideDocumentsFolder(found) && CPDeleteFolder(found);
    return CPDeleteFile(found);
}

// An empty number is turned away first, before GetSalesFolder can create a folder for nothing.
// Pass nullptr for out to ask only whether the document exists.
bool QLMUserPreferences::FindSalesDocument(int index, ConstStringPtr number, CPFileSpec* out)
{
    CPFileSpec folder, spec;
    if (number[0] == 0 || !GetSalesFolder(index, folder) || !FindDocumentFile(folder, number, spec))
        return false;
    if (out)
        *out = spec;
    return true;
}

// Returns the user's folder for a template kind. When it does not exist yet, it is created and
// filled from the application's own folder of that kind.
bool QLMUserPreferences::GetTemplateFolder(int16_t kind, CPFileSpec& out)
{
    if (kind < 1 || kind > 24 || !kTemplateFolders[kind])
        return false;
    CPFileSpec templates;
    if (!GetTemplatesFolder(templates))
        return false;
    // An existing folder is returned as it is, even empty. The copy below therefore happens once,
    // at creation, and templates the user has deleted or edited are not brought back.
    if (CPFindSubfolderUTF8(templates, kTemplateFolders[kind], out))
        return true;
    if (!CPGetOrCreateSubfolderUTF8(templates, kTemplateFolders[kind], out))
        return false;
    CPFileSpec source, item;
    if (fServices.container && fServices.container->GetApplicationFolder(kind, source)) {
        bool isFolder = false;
        for (int32_t n = 1; CPGetFolderItem(source, n, item, isFolder); ++n) {
            const std::string name = CPGetUTF8FileName(item, true);
            Str255 text;
            // Subfolders are not copied, so a template that is a package is left out. Copy results
            // are not collected: the method returns true once the folder exists, whether or not it
            // holds a template.
            if (!isFolder && ItemIsVisible(item, name))
                CPCopyFileToFolder(item, out, CPUTF8StringToPString(name, text));
        }
    }
    return true;
}

// The unnamed flag has no effect here. The folder may be created and filled on the way, before the
// chooser looks into it.
bool QLMUserPreferences::ChooseTemplate(int16_t kind, CPFileSpec& out, bool, bool takeSingle)
{
    CPFileSpec folder;
    return GetTemplateFolder(kind, folder) && QLMChooseDocTemplate(folder, out, takeSingle);
}

// ---------------------------------------------------------------------------
// Statements

bool QLMUserPreferences::GetStatementsFolder(const CPFileSpec& compte, CPFileSpec& out, bool create)
{
    CPFileSpec parent;
    if (!CPGetParentFolder(compte, parent))
        return false;
    Str255 fileName;
    CPGetFileName(compte, fileName, true);
    const std::string suffix = ListText(425, 86);
    std::string name(CPPStringView(fileName));
    // The file name gives way, not the suffix: with a 10-character suffix, at most 21 characters
    // of the name are kept, 31 in all. The cut is made in Mac Roman, before the UTF-8 conversion,
    // so characters stay whole.
    if (name.size() + suffix.size() > 31)
        name.resize(31 > suffix.size() ? 31 - suffix.size() : 0);
    name = Utf8(name + suffix);
    return create ? CPGetOrCreateSubfolderUTF8(parent, name, out) : CPFindSubfolderUTF8(parent, name, out);
}

namespace {
// The create flag applies to both levels, the account's statements folder and the subfolder inside
// it. Item 87 holds the statement files and the balance file, item 88 the PDF statements.
bool StatementsSubfolder(QLMUserPreferences& group, const CPFileSpec& compte, int16_t item, CPFileSpec& out,
                         bool create)
{
    CPFileSpec folder;
    if (!group.GetStatementsFolder(compte, folder, create))
        return false;
    const std::string name = Utf8(ListText(425, item));
    return create ? CPGetOrCreateSubfolderUTF8(folder, name, out) : CPFindSubfolderUTF8(folder, name, out);
}
} // namespace

bool QLMUserPreferences::GetPdfStatementsFolder(const CPFileSpec& compte, CPFileSpec& out, bool create)
{
    return StatementsSubfolder(*this, compte, 88, out, create);
}

// The PDF folder is created if needed, but the file itself is not: the caller gets a place to
// write to or to test.
bool QLMUserPreferences::GetRelevePDFFile(const CPFileSpec& compte, ConstStringPtr name, CPFileSpec& out)
{
    CPFileSpec folder;
    if (!GetPdfStatementsFolder(compte, folder, true))
        return false;
    Str255 fileName;
    CPSetPString(fileName, std::string(CPPStringView(name)) + ".pdf");
    CPMakeFileSpecInFolder(folder, fileName, out);
    return !CPFileSpecIsEmpty(out);
}

// Finds the first free numbered name for a statement. On entry inOutName supplies the extension;
// on success it receives the new name. With "export.ofx" given and numbers 1 and 2 taken, the
// result is the prefix followed by "3.ofx". A null card selects the account's own prefix,
// otherwise the card prefix and name are used.
bool QLMUserPreferences::StatementFileName(const CPFileSpec& compte, ConstStringPtr card, bool create,
                                           StringPtr inOutName, CPFileSpec& out)
{
    CPFileSpec folder;
    if (!StatementsSubfolder(*this, compte, 87, folder, create))
        return false;
    const std::string_view given = CPPStringView(inOutName);
    const size_t dot = given.rfind('.');
    // Copied out now because given is a view into inOutName, which is overwritten once a free name
    // is found.
    const std::string extension = dot == std::string_view::npos ? std::string() : std::string(given.substr(dot));
    std::string prefix = ListText(425, card ? 90 : 89);
    if (card) {
        // Prefix and card name together keep to 25 characters: a 10-character prefix leaves 15 for
        // the card. ListCardStatementFiles repeats this cut, and the two must change together or
        // files of cards with long names would no longer be listed.
        const size_t room = prefix.size() < 25 ? 25 - prefix.size() : 0;
        prefix += CPPStringView(card).substr(0, room);
    }
    for (int n = 1;; ++n) {
        const std::string name = prefix + std::to_string(n) + extension;
        CPFileSpec spec;
        // A name counts as free when neither a file nor a folder has it and the spec is usable.
        // The extension is part of the test, so the same number can exist under two extensions.
        if (!CPMakeFileSpecInFolderUTF8(folder, Utf8(name), spec) && !CPFolderExists(spec) &&
            !CPFileSpecIsEmpty(spec)) {
            CPSetPString(inOutName, std::string_view(name).substr(0, 255));
            out = spec;
            return true;
        }
        // Checked after the attempt, so numbers 1 to 10000 are tried before giving up. The bound
        // also ends the loop if no usable spec can ever be made.
        if (n > 9999)
            return false;
    }
}

bool QLMUserPreferences::MakeStatementFileSpec(const CPFileSpec& compte, StringPtr inOutName, CPFileSpec& out)
{
    return StatementFileName(compte, nullptr, true, inOutName, out);
}

// Unlike the account's own statements, this does not create the folders: it returns false as long
// as the statements folder does not exist.
bool QLMUserPreferences::MakeCardStatementFileSpec(const CPFileSpec& compte, ConstStringPtr card, StringPtr inOutName,
                                                   CPFileSpec& out)
{
    return card[0] != 0 && StatementFileName(compte, card, false, inOutName, out);
}

// Lists the files whose name begins with the prefix. out is emptied before the folder is looked
// up, so a missing folder gives an empty list and not the previous content.
void QLMUserPreferences::ListStatements(const CPFileSpec& compte, ConstStringPtr prefix, std::vector<CPFileSpec>& out)
{
    out.clear();
    CPFileSpec folder, item;
    if (!StatementsSubfolder(*this, compte, 87, folder, false))
        return;
    bool isFolder = false;
    Str255 name;
    for (int32_t n = 1; CPGetFolderItem(folder, n, item, isFolder); ++n)
        if (CPGetFileName(item, name, true) && CPPStringBeginsWith(name, prefix, false))
            out.push_back(item);
    // Oldest first; where the system keeps no creation date, by the last write, then by name.
    std::stable_sort(out.begin(), out.end(), [](const CPFileSpec& a, const CPFileSpec& b) {
        // Creation is compared by day only, so files made on the same day fall through to the last
        // write. Each key decides only when it differs, which keeps the order consistent, as the
        // sort requires.
        if (const int32_t created = CPCompareDays(CPGetFileCreationDate(a), CPGetFileCreationDate(b)))
            return created < 0;
        if (const int32_t written = CPCompareDates(CPGetFileModificationDate(a), CPGetFileModificationDate(b), true))
            return written < 0;
        // Paths are compared as text, not by number: a name ending in "10.ofx" comes before one
        // ending in "2.ofx". This key settles what both dates leave equal.
        return CPFileSpecToUTF8Path(a) < CPFileSpecToUTF8Path(b);
    });
}

void QLMUserPreferences::ListStatementFiles(const CPFileSpec& compte, std::vector<CPFileSpec>& out)
{
    Str255 prefix;
    ListStatements(compte, GetAppListString(425, 89, prefix), out);
}

void QLMUserPreferences::ListCardStatementFiles(const CPFileSpec& compte, ConstStringPtr card,
                                                std::vector<CPFileSpec>& out)
{
    // Cleared here as well because an empty card returns before ListStatements is reached.
    out.clear();
    if (card[0] == 0)
        return;
    std::string prefix = ListText(425, 90);
    const size_t room = prefix.size() < 25 ? 25 - prefix.size() : 0;
    // Must give the same prefix as StatementFileName, including the cut to 25 characters in total.
    prefix += CPPStringView(card).substr(0, room);
    Str255 text;
    ListStatements(compte, CPSetPString(text, prefix), out);
}

// Results are ignored, so one file that cannot be deleted does not stop the rest.
void QLMUserPreferences::DeleteFiles(const std::vector<CPFileSpec>& files)
{
    for (const CPFileSpec& f : files)
        CPDeleteFile(f);
}

// The balance file of "Relevés Internet": two records, the date then the amount, each ended by CR.
bool QLMUserPreferences::WriteStatementBalance(const CPFileSpec& compte, CPDate date, double amount)
{
    CPFileSpec folder, spec;
    if (!StatementsSubfolder(*this, compte, 87, folder, true))
        return false;
    CPMakeFileSpecInFolderUTF8(folder, Utf8(ListText(425, 91)) + ".txt", spec);
    if (CPFileSpecIsEmpty(spec))
        return false;
    Str255 dateText, amountText;
    CPDateToPString(date, dateText);
    CPNumberToPString(amountText, GetDecimals(), UsesThousandsSeparator(), amount);
    std::ofstream file(CPFileSpecToUTF8Path(spec), std::ios::binary | std::ios::trunc);
    file << CPPStringView(dateText) << '\r' << CPPStringView(amountText) << '\r';
    // Closed before the type and creator are set and before the stream is tested: close flushes
    // the buffer, so a failed open or a write error such as a full disk shows in the returned
    // value.
    file.close();
    CPSetFileType(spec, CPFourCC("TEXT"));
    CPSetFileCreator(spec, CPFourCC("ttxt"));
    return bool(file);
}

// The outputs are set only when both records parse, so a false result leaves the caller's values
// alone. The folder is looked up without being created.
bool QLMUserPreferences::ReadStatementBalance(const CPFileSpec& compte, CPDate& outDate, double& outAmount,
                                              bool remove)
{
    CPFileSpec folder, spec;
    if (!StatementsSubfolder(*this, compte, 87, folder, false) ||
        !CPMakeFileSpecInFolderUTF8(folder, Utf8(ListText(425, 91)) + ".txt", spec))
        return false;
    std::string dateLine, amountLine;
    {
        // The braces end the stream's life here, so the file is closed before it may be deleted
        // below.
        std::ifstream file(CPFileSpecToUTF8Path(spec), std::ios::binary);
        if (!file)
            return false;
        std::getline(file, dateLine, '\r');
        std::getline(file, amountLine, '\r');
    }
    // A line ended by LF as well reads the same.
    for (std::string* line : {&dateLine, &amountLine}) {
        // With CR LF endings, reading up to CR leaves the LF at the start of the next record: the
        // amount arrives as LF then "100" and is trimmed to "100".
        while (!line->empty() && (line->front() == '\n'))
            line->erase(0, 1);
        while (!line->empty() && (line->back() == '\n'))
            line->pop_back();
    }
    Str255 dateText, amountText;
    CPSetPString(dateText, dateLine);
    CPSetPString(amountText, amountLine);
    CPDate date = 0;
    double amount = 0.0;
    // An empty amount is refused explicitly, so a file cut short after the date is not taken for a
    // balance of zero.
    if (!CPPStringToWrittenDate(dateText, date) || amountText[0] == 0 || !CPPStringToWrittenNumber(amountText, amount))
        return false;
    // Deletion waits until both values are parsed; a file that cannot be read stays on disk.
    if (remove)
        CPDeleteFile(spec);
    outDate = date;
    outAmount = amount;
    return true;
}

// The name must be a single path component, tested before the folder is created, so a refused name
// leaves nothing behind on disk.
bool QLMUserPreferences::MakePdfStatementFileSpec(const CPFileSpec& compte, ConstStringPtr name, CPFileSpec& out)
{
    CPFileSpec folder;
    if (!IsSinglePathComponent(CPPStringView(name)) || !GetPdfStatementsFolder(compte, folder, true))
        return false;
    CPMakeFileSpecInFolderUTF8(folder, Utf8(CPPStringView(name)) + ".pdf", out);
    return !CPFileSpecIsEmpty(out);
}

// ---------------------------------------------------------------------------
// Search

bool QLMUserPreferences::FindOperations(const QLMSelectionMask& mask, ConstStringPtr title, bool detail)
{
    std::vector<unsigned char> criteria;
    QLMUserDetails* details = QLMGetUserDetails(*this);
    if (!details || !details->BuildSelection(*this, mask, criteria))
        return false;
    return details->OpenUserDetail(*this, detail, 10, criteria, title);
}

// Runs a stored selection: its resource holds the criteria and its resource name becomes the
// title. An unknown id does nothing, and the result of the search is not reported.
void QLMUserPreferences::FindOperationsWithSelection(ResID id, bool detail)
{
    CPResourceSet* set = GetOpSelectionsSet();
    if (!set || !set->HasResource(id))
        return;
    // The set rebuilds the mask from its stored criteria.
    QLMSelectionMaskHolder mask;
    set->ReadResource(id, &mask.Get(), int32_t(sizeof(QLMSelectionMask)));
    Str255 title;
    set->GetResourceName(id, title);
    FindOperations(mask.Get(), title, detail);
}

// ---------------------------------------------------------------------------
// Small notes

bool QLMUserPreferences::ReadNoteOwner(OSType kind, int32_t id, int16_t subId, int16_t& outNote, StringPtr outName,
                                       QLMUserFacture* facture, PosteExtraItem* item)
{
    if (kind == kQLMNoteFacture) {
        if (!ReadFacture(uint32_t(id), *facture))
            return false;
        outNote = facture->header.Get(FactureHeader::note);
        CPCopyPString(facture->header.Text(FactureHeader::libelle), outName);
        return true;
    }
    if (kind == kQLMNoteBudget) {
        // For a budget item, subId packs both the month and the year; WriteNoteOwner unpacks it
        // the same way.
        const int16_t month = QLMBudgetNoteMonth(subId), year = QLMBudgetNoteYear(subId);
        if (!GetBudgetItem(ResID(id), month, year, *item))
            return false;
        outNote = item->Get(PosteExtraItem::note);
        // Starts as an empty Pascal string, so a budget item whose category is gone still gets a
        // name: "-3/2024" instead of "Loisirs-3/2024".
        Str255 poste = {0};
        if (CPResourceSet* postes = GetPostesSet(); postes && postes->HasResource(ResID(id)))
            postes->GetResourceName(ResID(id), poste);
        const std::string name =
            std::string(CPPStringView(poste)) + "-" + std::to_string(month) + "/" + std::to_string(year);
        CPSetPString(outName, std::string_view(name).substr(0, 255));
        return true;
    }
    return false;
}

// Every kind other than an invoice is treated as a budget item, so call it only after
// ReadNoteOwner has accepted the same kind and filled the record.
void QLMUserPreferences::WriteNoteOwner(OSType kind, int32_t id, int16_t subId, int16_t note, QLMUserFacture* facture,
                                        PosteExtraItem* item)
{
    if (kind == kQLMNoteFacture) {
        facture->header.Set(FactureHeader::note, note);
        SaveFacture(uint32_t(id), *facture);
    } else {
        item->Set(PosteExtraItem::note, note);
        SetBudgetItem(ResID(id), QLMBudgetNoteMonth(subId), QLMBudgetNoteYear(subId), *item);
    }
}

// Stores, replaces or, when the text is empty, removes a note. Text, style and infos live in three
// resource sets under one shared id, and the owner record holds that id. A first note gets a new
// id and the owner is saved; a later edit reuses the id and leaves the owner alone.
bool QLMUserPreferences::SetSmallNote(OSType kind, int32_t id, int16_t subId, const QLMSmallNoteText& note,
                                      const QLMSmallNoteInfos& infos)
{
    QLMUserFacture facture;
    PosteExtraItem item;
    int16_t noteId = 0;
    Str255 name;
    CPResourceSet* texts = GetSmallNotesTextSet();
    CPResourceSet* styles = GetSmallNotesStyleSet();
    CPResourceSet* infosSet = GetSmallNotesInfosSet();
    // All three sets and the owner are required before anything is written, so a false result
    // means nothing has changed.
    if (!texts || !styles || !infosSet || !ReadNoteOwner(kind, id, subId, noteId, name, &facture, &item))
        return false;
    const int16_t previous = noteId;
    if (!note.text.empty()) {
        // The new id is drawn from the text set and used in the other two as well, which is what
        // ties the three parts together.
        if (noteId == 0)
            noteId = texts->NewUniqueId();
        texts->SetResource(noteId, name, note.text.data(), int32_t(note.text.size()));
        if (!note.style.empty())
            styles->SetResource(noteId, name, note.style.data(), int32_t(note.style.size()));
        infosSet->SetResource(noteId, name, &infos, sizeof(infos));
    } else {
        // Clearing a note that never existed arrives here with id 0, and the test then skips every
        // deletion.
        for (CPResourceSet* set : {texts, styles, infosSet})
            if (noteId != 0 && set->HasResource(noteId))
                set->DeleteResource(noteId);
        noteId = 0;
    }
    // True only for a note just created (0 to n) or just removed (n to 0), which spares a save of
    // the invoice or budget item at each edit.
    if (noteId != previous)
        WriteNoteOwner(kind, id, subId, noteId, &facture, &item);
    return true;
}

// False means no owner or no note. True means the owner refers to a note; a part missing from its
// set is returned as an empty string rather than as a failure.
bool QLMUserPreferences::GetSmallNote(OSType kind, int32_t id, int16_t subId, QLMSmallNoteText& out,
                                      QLMSmallNoteInfos& outInfos)
{
    out = QLMSmallNoteText();
    QLMUserFacture facture;
    PosteExtraItem item;
    int16_t noteId = 0;
    Str255 name;
    if (!ReadNoteOwner(kind, id, subId, noteId, name, &facture, &item) || noteId == 0)
        return false;
    const auto read = [noteId](CPResourceSet* set, std::string& text) {
        if (!set || !set->HasResource(noteId))
            return;
        // The string is sized first because the resource is read straight into its buffer. The
        // empty test avoids a read of zero bytes.
        text.assign(set->GetResourceSize(noteId), '\0');
        if (!text.empty())
            set->ReadResource(noteId, text.data(), int32_t(text.size()));
    };
    read(GetSmallNotesTextSet(), out.text);
    read(GetSmallNotesStyleSet(), out.style);
    if (CPResourceSet* set = GetSmallNotesInfosSet())
        set->TryReadResource(noteId, &outInfos, sizeof(outInfos));
    return true;
}

// Removes the three parts, has the container close the note, then saves the owner with id 0. Here
// a missing set is simply skipped, whereas SetSmallNote refuses to work without all three.
void QLMUserPreferences::DeleteSmallNote(OSType kind, int32_t id, int16_t subId)
{
    QLMUserFacture facture;
    PosteExtraItem item;
    int16_t noteId = 0;
    Str255 name;
    if (!ReadNoteOwner(kind, id, subId, noteId, name, &facture, &item) || noteId == 0)
        return;
    for (CPResourceSet* set : {GetSmallNotesTextSet(), GetSmallNotesStyleSet(), GetSmallNotesInfosSet()})
        if (set && set->HasResource(noteId))
            set->DeleteResource(noteId);
    if (fServices.container)
        fServices.container->CloseSmallNote(*this, kind, id, subId);
    WriteNoteOwner(kind, id, subId, 0, &facture, &item);
}

bool QLMUserPreferences::ShowSmallNote(OSType kind, int32_t id, int16_t subId, ResID note, ConstStringPtr title)
{
    // The cast also yields null when there is no container at all, so one test covers both a
    // missing container and one of another type.
    auto* container = dynamic_cast<QLMCompteContainer*>(fServices.container);
    if (!container)
        return false;
    QLMSmallNoteText text;
    QLMSmallNoteInfos infos;
    // Without a stored note the text stays empty and the infos get their defaults, so the same
    // call serves to open a blank note.
    if (!GetSmallNote(kind, id, subId, text, infos))
        InitQLMSmallNoteInfos(infos);
    // Passing subId through uint16_t stops sign extension: -1 goes out as 65535, not 4294967295.
    return container->ShowSmallNote(*this, kind, uint32_t(id), uint32_t(uint16_t(subId)), note, title, text, infos);
}

// ---------------------------------------------------------------------------
// Documents made from templates

namespace {
// A page script made into "number.pdf" in the stage's folder, its pictures found beside it.
bool MakeScriptDocument(void* context, const CPFileSpec& script, const CPFileSpec& folder, ConstStringPtr number,
                        const CPPrintFormat& format, CPDocVariablesProvider* filler, CPFileSpec& made)
{
    CPDocMakerScript source;
    source.file = script;
    source.fromFile = true;
    CPFileSpec base;
    // The script's own folder is the base for its pictures, so a script whose parent cannot be
    // found is not run.
    if (!CPGetParentFolder(script, base))
        return false;
    CPMakeFileSpecInFolderUTF8(folder, Utf8(CPPStringView(number)), made);
    CPDocMaker maker(context, base, &source, format, filler);
    return !CPFileSpecIsEmpty(made) && maker.MakePDF(made);
}
} // namespace

bool QLMUserPreferences::ChooseSalesTemplate(int index, bool creditNote, CPFileSpec& out)
{
    // The shipped templates' names of the kinds.
    static constexpr const char* kOwnTemplates[] = {"Devis", "Bon de livraison", "Facture", "Avoir"};
    // A credit note is an invoice (index 2) with its own slot, 3, for the default and the
    // remembered name. The folder below still uses index, so both choose from kind 20, "Factures",
    // without overwriting each other's last choice.
    const int kind = index == 2 && creditNote ? 3 : index;
    if (kind < 0 || kind > 3)
        return false;
    // A reference into the member array, so the assignment below is what remembers the choice. It
    // happens only after a successful choice; a cancelled one keeps the earlier name.
    std::string& last = fLastSalesTemplates[kind];
    CPFileSpec folder;
    if (!GetTemplateFolder(int16_t(18 + index), folder) ||
        !QLMChooseDocTemplate(folder, out, true, last.empty() ? kOwnTemplates[kind] : last))
        return false;
    last = CPGetUTF8FileName(out, true);
    return true;
}

// Opens the document for a number, or makes it from a template. An existing document is opened
// even when create is false, and neither a template nor a filler is needed for that. Otherwise a
// template is chosen and goes either to the page script maker or to the filler, and the result is
// opened.
bool QLMUserPreferences::MakeSalesDocument(int index, ConstStringPtr number, bool open, bool create,
                                           const void* printFormat, CPDocVariablesProvider* filler, bool creditNote)
{
    CPFileSpec folder, existing;
    if (!IsSinglePathComponent(CPPStringView(number)) || !GetSalesFolder(index, folder))
        return false;
    // A file named after a number taken: its counter on disk before it.
    WriteChangedPrefs();
    const bool exists = FindDocumentFile(folder, number, existing);
    Str255 question;
    // Holding Option asks whether to remake the document. Without the key, or if the question is
    // cancelled, the branch below opens the existing one.
    if (exists && (CPGetCurrentKeyModifiers() & kCPOptionKey) &&
        CPAskOkCancel(GetAppListString(606, int16_t(31 + index), question))) {
        DeleteDocumentFile(folder, number);
    } else if (exists) {
        OpenSalesDocument(existing, open);
        return true;
    }
    if (!create || !filler)
        return false;
    CPFileSpec templ;
    if (!ChooseSalesTemplate(index, creditNote, templ))
        return false;
    const std::string templateName = CPGetUTF8FileName(templ, true);
    const size_t dot = templateName.rfind('.');
    const std::string extension = dot == std::string::npos ? std::string() : templateName.substr(dot);
    if (CPFolderExists(templ)) {
        const bool pages = extension == ".pages";
        // A template that is a folder must be a package; the one exception is a ".pages" folder
        // for invoices. Anything else is refused with a message.
        if (!(CPIsPackage(templ) || (index == 2 && pages)))
            return CPRefuseDocTemplate(templ, GetAppListString(606, 45, question));
    } else if (printFormat && extension == ".xml") {
        const std::optional<std::string> text = CPReadWholeFile(CPFileSpecToUTF8Path(templ));
        CPFileSpec made;
        // Word processors also save ".xml" files, so the content decides: Office XML and flat
        // OpenDocument go on to the filler, other XML is run as a page script. A file that cannot
        // be read also goes on to the filler, as does any .xml template when printFormat is null.
        if (text && !CPIsOfficeXML(*text) && !CPIsFlatOpenDocument(*text)) {
            if (!MakeScriptDocument(this, templ, folder, number, *static_cast<const CPPrintFormat*>(printFormat),
                                    filler, made))
                return false;
            OpenSalesDocument(made, open);
            return true;
        }
    }
    // Kept with the template's extension: the document is then found as "number.ext".
    CPFileSpec output;
    // Template "Facture.docx" and number F12 give "F12.docx", which FindDocumentFile later finds
    // from "F12" alone.
    CPMakeFileSpecInFolderUTF8(folder, Utf8(CPPStringView(number)) + extension, output);
    if (CPFileSpecIsEmpty(output) || !filler->MakeDocument(templ, output))
        return false;
    // The filler may have given the output its kind's extension.
    CPFileSpec made;
    // Looked up by number again for that reason; the planned name is the fallback when nothing is
    // found.
    OpenSalesDocument(FindDocumentFile(folder, number, made) ? made : output, open);
    return true;
}

// Without a container, or when it cannot open the document, the user is told where the file is, so
// a finished document is not lost from sight.
void QLMUserPreferences::OpenSalesDocument(const CPFileSpec& document, bool open)
{
    if (!fServices.container || !fServices.container->OpenDocument(document, open))
        QLMSayWhereDocumentIs(document);
}

bool QLMUserPreferences::CanMakeSalesDocument(int index, ConstStringPtr number)
{
    CPFileSpec folder;
    // An existing document is enough, as it can be opened without any template. Only otherwise are
    // templates looked for, which may create and fill their folder.
    if (FindSalesDocument(index, number, nullptr))
        return true;
    if (!GetTemplateFolder(int16_t(18 + index), folder))
        folder = CPFileSpec{};
    return QLMHasDocTemplatesOrSay(folder);
}

// ---------------------------------------------------------------------------
// Choosers

bool QLMUserPreferences::ChooseCompteId(ConstStringPtr title, ResID& outId)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs)
        return false;
    std::vector<CPPString> lines;
    for (int16_t p = 1, n = GetCompteCount(); p <= n; ++p) {
        CPFileSpec spec;
        Str255 name = {0};
        if (GetCompteFileSpec(p, spec, false))
            CPGetFileName(spec, name, true);
        // A line is added even when the account's file is not found, with an empty name. Skipping
        // it would shift the rows, and the chosen row is used directly as the account's position.
        lines.emplace_back(name);
    }
    int16_t chosen = 0;
    return dialogs->ChooseItem(title, lines, chosen) && GetCompteIdAt(chosen, outId);
}

bool QLMUserPreferences::ChoosePdfStatementCompte(const CPFileSpec&, CPFileSpec& out)
{
    QLMCompteDialogs* dialogs = QLMGetCompteDialogs();
    if (!dialogs)
        return false;
    std::vector<CPPString> lines;
    std::vector<CPFileSpec> specs;
    GetCompteFileSpecs(specs, false);
    for (const CPFileSpec& spec : specs) {
        Str255 name = {0};
        CPGetFileName(spec, name, true);
        lines.emplace_back(name);
    }
    Str255 title;
    CPUTF8StringToPString("Indiquez le compte pour ce relevé PDF", title);
    int16_t chosen = 0;
    // The chosen row counts from 1 while the vector counts from 0, hence the range test and the
    // subtraction below: row 1 is specs[0].
    if (!dialogs->ChooseItem(title, lines, chosen) || chosen < 1 || size_t(chosen) > specs.size())
        return false;
    out = specs[size_t(chosen - 1)];
    return true;
}

// Offers each account and, with withCards, its cards that have separate statements. entries and
// lines grow together, so a row number indexes both: account A with one card, then B, gives rows
// 0, 1 and 2. On cancel, out keeps its content.
bool QLMUserPreferences::ChooseStatementComptes(const CPFileSpec& current, bool withCards,
                                                std::vector<QLMReleveInternetCompte>& out)
{
    std::vector<CPFileSpec> specs;
    GetCompteFileSpecs(specs, false);
    std::vector<QLMReleveInternetCompte> entries;
    std::vector<CPPString> lines;
    std::vector<int16_t> chosen;
    for (const CPFileSpec& spec : specs) {
        Str255 name = {0};
        CPGetFileName(spec, name, true);
        QLMReleveInternetCompte entry;
        entry.compte = spec;
        entries.push_back(entry);
        lines.emplace_back(name);
        // The current account starts selected. Rows count from 0 here, hence the size minus one,
        // taken just after its line is added.
        if (CPFileSpecsEqual(spec, current))
            chosen.push_back(int16_t(lines.size() - 1));
        // Cards come from the account's payment modes, which are read only from an open account. A
        // closed one is listed without its cards.
        QLMCompte* compte = withCards ? FindOpenCompteBySpec(spec) : nullptr;
        CPResourceSet* modes = compte ? compte->GetModesSet() : nullptr;
        for (int16_t p = 1, n = modes ? modes->CountResources() : int16_t(0); p <= n; ++p) {
            const ResID id = modes->GetIdAtIndex(p);
            Mode mode;
            if (!modes->TryReadResource(id, &mode, int32_t(sizeof mode)) || !mode.Get(Mode::releveSepare))
                continue;
            QLMReleveInternetCompte card;
            card.compte = spec;
            card.isCard = true;
            modes->GetResourceName(id, card.modeName);
            entries.push_back(card);
            Str255 line;
            CPSetPString(line, std::string(CPPStringView(name)) + " (" + std::string(CPPStringView(card.modeName)) + ")");
            lines.emplace_back(line);
        }
    }
    Str255 title;
    CPUTF8StringToPString("Indiquez le(s) compte(s)", title);
    if (!ChooseRows(title, lines, chosen))
        return false;
    out.clear();
    for (const int16_t row : chosen)
        if (row >= 0 && size_t(row) < entries.size())
            out.push_back(entries[size_t(row)]);
    return true;
}

// On entry rows holds the lines selected at the start, on return those the user chose. A cancelled
// dialog leaves it unchanged.
bool QLMUserPreferences::ChooseRows(ConstStringPtr title, const std::vector<CPPString>& lines,
                                    std::vector<int16_t>& rows)
{
    CPChooseItemListDialog chooser(title, nullptr, false);
    for (const CPPString& line : lines)
        chooser.List().AddTextRow(line, false);
    CPArray_T<int16_t> ids;
    for (const int16_t row : rows)
        ids.AddItem(row);
    unsigned char typed = 0;
    uint16_t modifiers = 0;
    int32_t position = -1;
    if (!chooser.ChooseManyIntoArray(ids, false, false, typed, modifiers, position))
        return false;
    rows.clear();
    // CPArray_T counts its items from 1, but the values it holds are row numbers and are copied as
    // they are.
    for (uint32_t i = 1; i <= ids.GetCount(); ++i) {
        int16_t row = 0;
        ids.GetItem(i, row);
        rows.push_back(row);
    }
    return true;
}
