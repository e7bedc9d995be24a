/*
 * Keeps an account's downloaded statement lines in a tab-separated list file and in memory, and
 * picks and sorts those to show. fLines is ordered by date and id, and fShown holds indexes into
 * it, so whatever moves a line must also correct fShown. An id is the byte offset at which the
 * line starts in the list file; RewriteList uses it to find the item whose flags and amount it
 * writes back. An import rewrites the file, appends the new lines, saves, then reads everything
 * again so that ids match the saved text. Removing a line only sets a flag, and lines marked done
 * leave the file at a rewrite.
 */
#include "statements/import/QLMCompteTelBase.h"

#include "core/CPAlerts.h"
#include "core/CPAtomicFile.h"
#include "core/CPException.h"
#include "core/CPPString.h"
#include "core/CPPlatformUtils.h"
#include "documents/QLM3Compte.h"
#include "documents/QLMCompteModesSet.h"
#include "net/script/CPAccountAccess.h"
#include "statements/readers/QLMStatementReader.h"
#include "statements/reconcile/QLMStatementMatching.h"
#include "storage/CPHandleStream.h"
#include "storage/CPTabCrStream.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int16_t kAskBalanceList = 353, kAskBalanceItem = 54;
// An archived card line is done 60 days after its date.
constexpr int64_t kArchivedLife = 5184000;

// Ids are file offsets, so lines of equal date stay in the order of the list file.
bool ByDateThenId(const QLMInternetDataItem& a, const QLMInternetDataItem& b)
{
    return a.date != b.date ? a.date < b.date : a.id < b.id;
}

bool Wrapped(ConstStringPtr text, unsigned char open, unsigned char close)
{
    // Two characters at least, so that a single one can't serve as both ends.
    return text[0] > 1 && text[1] == open && text[text[0]] == close;
}

// Call it only on a text that Wrapped accepted: the length must be 2 or more. For "(abc)" three
// bytes move down and the length goes from 5 to 3.
void Unwrap(StringPtr text)
{
    std::memmove(text + 1, text + 2, size_t(text[0] - 2));
    text[0] = uint8_t(text[0] - 2);
}

// Both characters when they fit, the opening one alone when one more fits.
void Wrap(StringPtr text, unsigned char open, unsigned char close)
{
    if (text[0] >= 255)
        return;
    const bool both = text[0] <= 253;
    std::memmove(text + 2, text + 1, text[0]);
    text[1] = open;
    text[0] = uint8_t(text[0] + 1);
    if (both)
        text[++text[0]] = close;
}

// The destination needs max + 1 bytes, one of them for the length; longer text is cut without
// notice.
void Copy(ConstStringPtr from, unsigned char* to, uint8_t max)
{
    const uint8_t n = std::min<uint8_t>(from[0], max);
    to[0] = n;
    std::memcpy(to + 1, from + 1, n);
}

void AppendField(std::string& out, ConstStringPtr text, bool last)
{
    out += QLMListFieldText(text);
    out += last ? '\r' : '\t';
}

// TAB, CR and LF of a text become blanks in the list file.
char ListChar(char c) { return c == '\t' || c == '\r' || c == '\n' ? ' ' : c; }

// Two spellings are read for each kind, but RewriteList writes back only OPER and ECCB.
bool IsOperationTag(std::string_view tag) { return tag == "OPER" || tag == "REPO"; }
bool IsCardTag(std::string_view tag) { return tag == "ECCB" || tag == "BCCE"; }

} // namespace

std::string QLMListFieldText(ConstStringPtr text)
{
    std::string out(CPPStringView(text));
    for (char& c : out)
        c = ListChar(c);
    return out;
}

// Blanks are dropped first, then the lengths must agree, and a character that is not a digit on
// either side matches anything. So "1234 XXXX" equals "12345678", while "1234" does not.
bool QLMEqualCardNumbers(ConstStringPtr a, ConstStringPtr b)
{
    auto squeeze = [](ConstStringPtr t) {
        std::string s;
        for (char c : CPPStringView(t))
            if (c != ' ')
                s += c;
        return s;
    };
    std::string x = squeeze(a), y = squeeze(b);
    if (x.size() != y.size())
        return false;
    for (size_t i = 0; i < x.size(); ++i) {
        const bool wild = x[i] < '0' || x[i] > '9' || y[i] < '0' || y[i] > '9';
        if (!wild && x[i] != y[i])
            return false;
    }
    return true;
}

QLMCompteTelBase::QLMCompteTelBase(QLM3Compte& compte)
    : fCompte(compte),
      fCartes(std::make_unique<QLMCartesResourceSet>(compte.GetModesSet())),
      fCartesSeparees(std::make_unique<QLMCartesSepareesResourceSet>(compte.GetModesSet()))
{
}

QLMCompteTelBase::~QLMCompteTelBase() = default;

void QLMCompteTelBase::GetListFileSpec(CPFileSpec& out) const { fCompte.GetTelFileSpec(out); }

void QLMCompteTelBase::ReadInternetPrefs(QLMCompteInternetPrefs& out) const { fCompte.GetInternetPrefs(out); }

void QLMCompteTelBase::WriteInternetPrefs(const QLMCompteInternetPrefs& prefs) { fCompte.SetInternetPrefs(prefs); }

void QLMCompteTelBase::SetInternetBalance(CPDate date, double amount)
{
    // The whole set is read, changed in two places and written back, so the other preferences
    // survive. The message goes out last, when listeners can already read the new balance.
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    prefs.Set(QLMCompteInternetPrefs::solde, amount);
    prefs.Set(QLMCompteInternetPrefs::date, date);
    WriteInternetPrefs(prefs);
    BroadcastMessage(kQLMInternetMessage, kQLMInternetBalanceStored, nullptr);
}

int16_t QLMCompteTelBase::GetDecimals() const
{
    return fCompte.GetGroup() != nullptr ? fCompte.GetGroup()->GetDecimals() : 2;
}

void QLMCompteTelBase::AskInternetBalance()
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    Str255 answer;
    CPNumberToPString(answer, GetDecimals(), false, prefs.Get(QLMCompteInternetPrefs::solde));
    // Text that is no number gives a beep and the question again with that text; a cancel leaves
    // the stored balance alone. An accepted balance is dated today.
    while (CPAskTextFromList(kAskBalanceList, kAskBalanceItem, answer)) {
        double amount = 0;
        if (CPPStringToNumber(answer, amount)) {
            SetInternetBalance(CPGetCurrentDate(), amount);
            return;
        }
        CPBeep();
    }
}

ResID QLMCompteTelBase::GetOutstandingCard()
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    const ResID chosen = prefs.Get(QLMCompteInternetPrefs::encoursMode);
    // The preference may name a card that no longer exists; the first card then stands in, and 0
    // means that there is none.
    if (chosen != 0 && fCartes->HasResource(chosen))
        return chosen;
    return fCartes->CountResources() > 0 ? fCartes->GetIdAtIndex(1) : 0;
}

// True means that a card exists, not that it has a number: the text may still be empty, which
// BuildShownLines checks for. The buffer needs 21 bytes.
bool QLMCompteTelBase::GetOutstandingCardNumber(StringPtr out)
{
    out[0] = 0;
    const ResID id = GetOutstandingCard();
    if (id == 0)
        return false;
    Mode mode;
    fCartes->ReadResource(id, &mode, sizeof mode);
    Copy(mode.Text(Mode::noCarte), out, 20);
    return true;
}

// The first match in the set's order wins, masked digits included; with no match, out and id are
// not touched.
bool QLMCompteTelBase::FindCardModeByNumber(ConstStringPtr number, Mode& out, ResID& id)
{
    for (int16_t i = 1; i <= fCartes->CountResources(); ++i) {
        const ResID candidate = fCartes->GetIdAtIndex(i);
        Mode mode;
        fCartes->ReadResource(candidate, &mode, sizeof mode);
        if (QLMEqualCardNumbers(mode.Text(Mode::noCarte), number)) {
            out = mode;
            id = candidate;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- reading

void QLMCompteTelBase::LoadList(const CPFileSpec& listFile)
{
    // An error ends the load without a message, and the lines read until then remain.
    try {
        const auto bytes = CPReadWholeFile(CPFileSpecToUTF8Path(listFile));
        // With no content to read, an empty list file is written and the lines in memory are
        // dropped with it.
        if (!bytes) {
            CPWriteFileAtomically(CPFileSpecToUTF8Path(listFile), {});
            fShown.clear();
            fLines.clear();
            return;
        }
        CPHandleStream stream;
        stream.WriteBytes(bytes->data(), uint32_t(bytes->size()));
        ReadList(stream);
    } catch (...) {
    }
}

void QLMCompteTelBase::ReadList(CPStream& stream)
{
    // The shown lines stood for the lines read before.
    fShown.clear();
    fLines.clear();
    // A list line takes at least this many bytes: room taken once.
    constexpr uint32_t kShortestListLine = 16;
    // A list of 1600 bytes reserves 100 lines; the cap of 2^21 bounds the memory taken in advance
    // for a huge file.
    fLines.reserve(std::min<uint32_t>(stream.GetLength() / kShortestListLine, uint32_t(1) << 21));
    // Lines are pushed in file order and sorted once, when the batch is destroyed on leaving this
    // method. Until then positions in fLines are provisional, so the code below goes by id.
    LineBatch batch(*this);
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream tab(stream);
    // Set only when the end of the list is reached without a malformed line. Otherwise reading
    // stops there, the lines before it are kept and the pending ids wait for a later read.
    bool complete = false;
    for (;;) {
        // Taken before the tag is read, because this offset becomes the line's id.
        const uint32_t start = stream.GetMarker();
        if (start >= stream.GetLength()) {
            complete = true;
            break;
        }
        QLMStatementField tag;
        tag.Read(tab);
        if (tag.endsRecord)
            break;
        const std::string_view kind = tag.View();
        if (kind == "SOLD") {
            QLMStatementField date, amount;
            date.Read(tab);
            if (!date.Inner())
                break;
            amount.Read(tab);
            if (!amount.Last())
                break;
            CPDate d = 0;
            double a = 0;
            CPPStringToDate(date.text, d, false);
            CPPStringToNumber(amount.text, a);
            // Applied at once, so with several balance lines the last one in the file stays.
            SetInternetBalance(d, a);
            if (amount.atEnd) {
                complete = true;
                break;
            }
            continue;
        }
        if (IsOperationTag(kind) || IsCardTag(kind)) {
            // In order: date, label, amount, reference and a second text. The first four must be
            // followed by another field and the fifth must end the line.
            QLMStatementField f[5];
            bool shaped = true;
            for (int i = 0; i < 4 && shaped; ++i) {
                f[i].Read(tab);
                shaped = f[i].Inner();
            }
            if (!shaped)
                break;
            f[4].Read(tab);
            if (!f[4].Last())
                break;
            QLMInternetDataItem item;
            item.id = int32_t(start);
            item.kind = IsCardTag(kind) ? kQLMCardLine : kQLMOperationLine;
            CPPStringToDate(f[0].text, item.date, false);
            CPPStringToNumber(f[2].text, item.amount);
            StringPtr label = f[1].text;
            // The file has no column for the flags, so marks around the label carry them: braces
            // for markedAdded on a card line, parentheses for noMatch. They are taken off here and
            // put back by RewriteList.
            if (item.kind == kQLMCardLine && Wrapped(label, '{', '}')) {
                Unwrap(label);
                item.markedAdded = 1;
            } else if (Wrapped(label, '(', ')')) {
                Unwrap(label);
                item.noMatch = 1;
            }
            item.label.Assign(label);
            Copy(f[3].text, item.reference, 20);
            item.text2.Assign(f[4].text);
            // Brackets around the reference carry the archived flag in the same way.
            if (item.kind == kQLMCardLine && Wrapped(item.reference, '[', ']')) {
                Unwrap(item.reference);
                item.archived = 1;
                const CPDate now = CPGetCurrentDate();
                // Both dates are widened before the subtraction so that it can't wrap. A line
                // exactly 60 days old is still kept; one second more and it is done, hence dropped
                // at a rewrite.
                if (item.date < now && int64_t(now) - int64_t(item.date) > kArchivedLife)
                    item.done = 1;
            }
            // The label is searched before the second text. A number found this way lives in
            // memory only, as RewriteList writes the reference field from the file, so each read
            // derives it anew.
            if (item.reference[0] == 0) {
                Str255 number;
                if (FindChequeNumber(item.label, number) || FindChequeNumber(item.text2, number))
                    Copy(number, item.reference, 20);
            }
            InsertLine(std::move(item));
            if (f[4].atEnd) {
                complete = true;
                break;
            }
            continue;
        }
        // A line of another kind is passed over up to its end and doesn't make the list
        // incomplete.
        QLMStatementField rest = tag;
        while (!rest.endsRecord)
            rest.Read(tab);
        if (rest.atEnd) {
            complete = true;
            break;
        }
    }
    if (complete) {
        // Ids noted by DiscardCardLines take effect here, once, and are then forgotten.
        ApplyPendingIds();
        fPending.clear();
    }
}

void QLMCompteTelBase::ApplyPendingIds()
{
    const std::unordered_set<int32_t> pending(fPending.begin(), fPending.end());
    for (QLMInternetDataItem& item : fLines)
        if (pending.count(item.id) != 0)
            item.done = 1;
}

void QLMCompteTelBase::InsertLine(QLMInternetDataItem item)
{
    // Inside a batch the line is just appended, and the batch's end sorts it in and corrects
    // fShown.
    if (fBatchFrom) {
        fLines.push_back(std::move(item));
        return;
    }
    // Placed after its equals. An insertion at position 2 turns shown index 2 into 3 and leaves 1
    // alone.
    const auto at = std::upper_bound(fLines.begin(), fLines.end(), item, ByDateThenId);
    const int32_t position = int32_t(at - fLines.begin());
    fLines.insert(at, std::move(item));
    // The shown lines keep standing for the same lines.
    for (int32_t& shown : fShown)
        if (shown >= position)
            ++shown;
}

// fBatchFrom is both the sign that a batch is open and the count of lines already in order. A
// nested batch leaves it alone, so only the outermost one settles the lines.
QLMCompteTelBase::LineBatch::LineBatch(QLMCompteTelBase& module) : fModule(module), fOuter(!module.fBatchFrom)
{
    if (fOuter)
        fModule.fBatchFrom = fModule.fLines.size();
}

QLMCompteTelBase::LineBatch::~LineBatch()
{
    if (!fOuter)
        return;
    // Lines may have been removed during the batch, so the count is held to what is there. Being a
    // destructor, this also runs when an exception ends the batch.
    const size_t settled = *fModule.fBatchFrom;
    fModule.fBatchFrom.reset();
    fModule.SettleLines(std::min(settled, fModule.fLines.size()));
}

void QLMCompteTelBase::SettleLines(size_t settled)
{
    // Stable, and the earlier lines first among equals: the order that
    // inserting each line after its equals gives. Statements mostly come in
    // date order: then neither sorting nor merging moves a line.
    const auto from = fLines.begin() + std::ptrdiff_t(settled);
    if (!std::is_sorted(from, fLines.end(), ByDateThenId))
        std::stable_sort(from, fLines.end(), ByDateThenId);
    // Nothing to merge when either part is empty or the first new line doesn't belong before the
    // last settled one.
    if (settled == 0 || settled == fLines.size() || !ByDateThenId(*from, *(from - 1)))
        return;
    // Maps each settled index to its place after the merge. With settled dates 10 and 30 and a new
    // 20, it holds 0 and 2, so a shown index of 1 becomes 2.
    std::vector<int32_t> moved(settled);
    std::vector<QLMInternetDataItem> merged;
    merged.reserve(fLines.size());
    size_t a = 0;
    size_t b = settled;
    while (a < settled || b < fLines.size()) {
        // On a tie the settled line goes first, which keeps the merge stable.
        if (b == fLines.size() || (a < settled && !ByDateThenId(fLines[b], fLines[a]))) {
            moved[a] = int32_t(merged.size());
            merged.push_back(std::move(fLines[a++]));
        } else {
            merged.push_back(std::move(fLines[b++]));
        }
    }
    fLines.swap(merged);
    for (int32_t& shown : fShown)
        if (shown >= 0 && size_t(shown) < settled)
            shown = moved[size_t(shown)];
}

// ---------------------------------------------------------------- rewriting

void QLMCompteTelBase::RewriteListFile(const CPFileSpec& listFile)
{
    try {
        const std::string path = CPFileSpecToUTF8Path(listFile);
        const auto bytes = CPReadWholeFile(path);
        if (!bytes)
            return;
        CPHandleStream stream;
        stream.WriteBytes(bytes->data(), uint32_t(bytes->size()));
        std::string out;
        // The file is written only when the whole list was well formed and its text really
        // changed; any failure before that leaves it untouched.
        if (RewriteList(stream, out) && out != *bytes)
            CPWriteFileAtomically(path, out);
    } catch (...) {
    }
}

// Builds the new text from the file itself and takes only flags and amounts from fLines. Returns
// false at the first malformed balance, operation or card line, with result unchanged.
bool QLMCompteTelBase::RewriteList(CPStream& stream, std::string& result)
{
    stream.SetMarker(0, kCPFromStart);
    CPTabCrStream tab(stream);
    std::string out;
    const int16_t decimals = GetDecimals();
    // Looks items up by offset, so the stream must hold the very text from which the ids were
    // taken.
    std::unordered_map<int32_t, const QLMInternetDataItem*> byId;
    byId.reserve(fLines.size());
    for (const QLMInternetDataItem& line : fLines)
        byId.emplace(line.id, &line);
    for (;;) {
        const uint32_t start = stream.GetMarker();
        if (start >= stream.GetLength())
            break;
        QLMStatementField tag;
        tag.Read(tab);
        const std::string_view kind = tag.View();
        // Balance lines are checked for shape but not copied to the new text.
        if (kind == "SOLD" || kind == "DLOS") {
            if (tag.endsRecord)
                return false;
            QLMStatementField date, amount;
            date.Read(tab);
            if (!date.Inner())
                return false;
            amount.Read(tab);
            if (!amount.Last())
                return false;
            if (amount.atEnd)
                break;
            continue;
        }
        if (IsOperationTag(kind) || IsCardTag(kind)) {
            if (tag.endsRecord)
                return false;
            QLMStatementField f[5];
            for (int i = 0; i < 4; ++i) {
                f[i].Read(tab);
                if (!f[i].Inner())
                    return false;
            }
            f[4].Read(tab);
            if (!f[4].Last())
                return false;
            const bool card = IsCardTag(kind);
            const auto found = byId.find(int32_t(start));
            // A line with no item in memory is still kept, with its amount as the file has it and
            // without label marks.
            const QLMInternetDataItem* item = found != byId.end() ? found->second : nullptr;
            const bool done = item != nullptr && item->done;
            // Lines marked done are left out, which is how they disappear from the list file.
            if (!done) {
                StringPtr label = f[1].text;
                if (card) {
                    if (item != nullptr && item->markedAdded) {
                        // Marks are added only when neither end has one yet and the label has at
                        // least two characters, so repeated rewrites don't pile them up. "{abc}"
                        // stays as it is, "abc" becomes "{abc}".
                        if (!(label[0] > 0 && (label[1] == '{' || label[label[0]] == '}')) && label[0] > 1)
                            Wrap(label, '{', '}');
                    } else if (Wrapped(label, '{', '}')) {
                        Unwrap(label);
                    }
                }
                if (item != nullptr && item->noMatch) {
                    if (!(label[0] > 0 && (label[1] == '(' || label[label[0]] == ')')) && label[0] > 1)
                        Wrap(label, '(', ')');
                } else if (Wrapped(label, '(', ')')) {
                    Unwrap(label);
                }
                // Wrapped is tested first so that an archived line gets its brackets once.
                if (card && item != nullptr && item->archived && !Wrapped(f[3].text, '[', ']'))
                    Wrap(f[3].text, '[', ']');
                // The amount comes from memory, which brings the effects of SetLineAmount and
                // SwapDebitsAndCredits into the file.
                if (item != nullptr)
                    CPNumberToPString(f[2].text, decimals, false, item->amount);
                out += card ? "ECCB" : "OPER";
                out += '\t';
                AppendField(out, f[0].text, false);
                AppendField(out, label, false);
                AppendField(out, f[2].text, false);
                AppendField(out, f[3].text, false);
                AppendField(out, f[4].text, true);
            }
            if (f[4].atEnd)
                break;
            continue;
        }
        // Kept as it is, field by field.
        QLMStatementField field = tag;
        for (;;) {
            // A last line that had no CR gets one here, so that lines appended later start on
            // their own.
            AppendField(out, field.text, field.endsRecord);
            if (field.endsRecord)
                break;
            field.Read(tab);
        }
        if (field.atEnd)
            break;
    }
    result = std::move(out);
    return true;
}

// ---------------------------------------------------------------- appending

void QLMCompteTelBase::AppendListLine(CPStream& list, QLMInternetDataItem& item) const
{
    // The item holds what the file will hold.
    const auto blank = [](unsigned char c) -> unsigned char { return c == '\t' || c == '\r' || c == '\n' ? ' ' : c; };
    item.label.Transform(blank);
    for (int i = 1; i <= item.reference[0]; ++i)
        item.reference[i] = blank(item.reference[i]);
    list.SetMarker(0, kCPFromEnd);
    // The length before writing is the offset at which this line will start. It must be set before
    // InsertLine, which orders equal dates by id.
    item.id = int32_t(list.GetLength());
    Str255 date, amount;
    CPDateToPString(item.date, date);
    CPNumberToPString(amount, GetDecimals(), false, item.amount);
    // One buffer on the stack: four fields of at most 255 bytes, their tabs and the tag.
    char line[5 + 4 * 256 + 1];
    std::memcpy(line, item.kind == kQLMCardLine ? "ECCB\t" : "OPER\t", 5);
    size_t n = 5;
    for (ConstStringPtr field : {ConstStringPtr(date), ConstStringPtr(item.label), ConstStringPtr(amount),
                                 ConstStringPtr(item.reference)}) {
        for (int i = 1; i <= field[0]; ++i) {
            line[n++] = ListChar(char(field[i]));
        }
        line[n++] = '\t';
    }
    // After the reference's tab this leaves an empty fifth field, which ReadList needs to accept
    // the line.
    line[n++] = '\r';
    list.WriteBytes(line, uint32_t(n));
}

void QLMCompteTelBase::AppendScriptLines(CPStream& list, const std::vector<CPComptaReleveItem>& items)
{
    QLMCompteInternetPrefs prefs;
    ReadInternetPrefs(prefs);
    // The filter date is read once before the loop, so items of this import don't filter out one
    // another.
    const CPDate importDate = prefs.Get(QLMCompteInternetPrefs::importDate);
    CPDate latest = 0;
    bool discarded = false;
    Str255 card = {0};
    LineBatch batch(*this);
    for (const CPComptaReleveItem& source : items) {
        // Kind 1 is a balance, 2 an operation and 3 a card line; in outstanding mode kind 2 is
        // taken as a card line too. Other kinds are ignored.
        if (source.kind == 1) {
            list.SetMarker(0, kCPFromEnd);
            Str255 date, amount;
            CPDateToPString(source.date, date);
            CPNumberToPString(amount, GetDecimals(), false, source.amount);
            const std::string line = "SOLD\t" + QLMListFieldText(date) + "\t" + QLMListFieldText(amount) + "\r";
            list.WriteBytes(line.data(), uint32_t(line.size()));
            SetInternetBalance(source.date, source.amount);
            continue;
        }
        QLMInternetDataItem item;
        item.date = source.date;
        item.amount = source.amount;
        item.label.Assign(source.label);
        if (source.kind == 2 && !IsInOutstandingMode()) {
            // With an import date of 10 May, an operation of 10 May is skipped and one of 11 May
            // is taken. A date of 0 means no filter.
            if (importDate != 0 && CPCompareDates(source.date, importDate, false) <= 0)
                continue;
            item.kind = kQLMOperationLine;
            Copy(source.pieceNumber, item.reference, 7);
            AppendListLine(list, item);
            // Done after the line is written, so the file keeps the bank's own empty reference and
            // the derived number stays in memory.
            if (item.reference[0] == 0) {
                Str255 number;
                if (FindChequeNumber(item.label, number))
                    Copy(number, item.reference, 20);
            }
            InsertLine(std::move(item));
            latest = std::max(latest, source.date);
            continue;
        }
        if (source.kind != 2 && source.kind != 3)
            continue;
        // Done once, before the first card line goes in, so that the lines added by this import
        // are not among those discarded.
        if (!discarded) {
            DiscardCardLines(nullptr);
            GetOutstandingCardNumber(card);
            discarded = true;
        }
        item.kind = kQLMCardLine;
        Copy(card, item.reference, 20);
        if (!IsNewCardLine(item))
            continue;
        AppendListLine(list, item);
        InsertLine(std::move(item));
    }
    // Read again because SetInternetBalance may have stored a new balance since the first read;
    // writing the earlier copy would undo it. The import date only moves forward.
    ReadInternetPrefs(prefs);
    if (latest > prefs.Get(QLMCompteInternetPrefs::importDate))
        prefs.Set(QLMCompteInternetPrefs::importDate, latest);
    WriteInternetPrefs(prefs);
}

void QLMCompteTelBase::ImportScriptLines(const CPFileSpec& listFile, const std::vector<CPComptaReleveItem>& items)
{
    const std::string path = CPFileSpecToUTF8Path(listFile);
    CPHandleStream list;
    // The balances and the filter date reach the account's file after the lines reach the list file.
    QLMCompteSettingsHold settings(fCompte);
    try {
        // The rewrite comes before the appending, so that the new lines' offsets count from the
        // final text.
        RewriteListFile(listFile);
        const std::string before = CPReadWholeFile(path).value_or(std::string());
        list.WriteBytes(before.data(), uint32_t(before.size()));
        AppendScriptLines(list, items);
    } catch (const CPException& e) {
        // An exception with code 0 ends the import without an alert; as after other errors, the
        // save and reload below still take place.
        if (e.GetCode() != 0)
            CPShowErrorAlert(e.GetCode(), e.GetMessage());
    } catch (const CPErrorCode& code) {
        if (code != 0)
            CPShowErrorAlertFromList(code, kQLMLibErrorsList, 1);
    } catch (...) {
        CPShowAlertFromList(kQLMLibErrorsList, 1);
    }
    // The lines appended before an error stay.
    Handle h = list.GetHandle();
    const uint32_t n = list.GetLength();
    CPWriteFileAtomically(path, h != nullptr && n > 0 ? std::string_view(*h, n) : std::string_view());
    settings.Release();
    // Replaces the lines in memory by those of the saved file. Reading empties fShown, so the
    // shown lines must be built afterwards.
    LoadList(listFile);
    BuildShownLines();
}

// ---------------------------------------------------------------- shown lines

void QLMCompteTelBase::BuildShownLines()
{
    fShown.clear();
    fShown.reserve(fLines.size());
    const bool outstanding = IsInOutstandingMode();
    Str255 cardNumber = {0};
    const bool knownCard = outstanding && GetOutstandingCardNumber(cardNumber) && cardNumber[0] > 0;
    // With a single card its number is not compared, so lines under another number are shown as
    // well.
    const bool severalCards = fCartes->CountResources() > 1;
    for (size_t i = 0; i < fLines.size(); ++i) {
        const QLMInternetDataItem& item = fLines[i];
        if (item.done)
            continue;
        if (!outstanding) {
            if (item.kind == kQLMOperationLine)
                fShown.push_back(int32_t(i));
            continue;
        }
        if (item.kind != kQLMCardLine || item.archived)
            continue;
        // A line without a reference can't be told apart by card and is therefore shown for
        // whichever card is chosen.
        if (severalCards && knownCard && item.reference[0] > 0 && !QLMEqualCardNumbers(item.reference, cardNumber))
            continue;
        fShown.push_back(int32_t(i));
    }
    SortShownLines();
}

void QLMCompteTelBase::SortShownLines()
{
    std::stable_sort(fShown.begin(), fShown.end(), [this](int32_t a, int32_t b) {
        return CompareShownLines(fLines[size_t(a)], fLines[size_t(b)]) < 0;
    });
}

int QLMCompteTelBase::CompareShownLines(const QLMInternetDataItem& a, const QLMInternetDataItem& b) const
{
    auto byKey = [&](int16_t key) -> int {
        switch (key) {
        // Key 1 compares days, 2 the reference, 3 the label and 4 to 6 the amount. An unknown key
        // finds everything equal and leaves the choice to the next criterion.
        case 1: return CPCompareDays(a.date, b.date);
        case 2: return CPComparePStrings(a.reference, b.reference);
        case 3: return CPComparePStrings(a.label, b.label);
        case 4:
        case 5:
        case 6: return a.amount < b.amount ? -1 : a.amount > b.amount ? 1 : 0;
        default: return 0;
        }
    };
    if (const int first = byKey(fLineSort.key1))
        return fLineSort.ascending1 ? first : -first;
    if (const int second = byKey(fLineSort.key2))
        return fLineSort.ascending2 ? second : -second;
    // Ids settle the remaining ties, always ascending, so the order is fully determined and
    // RestoreLine puts a line back where the sort would.
    return a.id < b.id ? -1 : a.id > b.id ? 1 : 0;
}

void QLMCompteTelBase::SetLineSort(const LineSort& sort)
{
    fLineSort = sort;
    SortShownLines();
}

bool QLMCompteTelBase::GetShownLine(int32_t index, QLMInternetDataItem& out) const
{
    // Shown indexes count from 1, while fShown and its contents count from 0.
    if (index < 1 || index > CountShownLines())
        return false;
    out = fLines[size_t(fShown[size_t(index - 1)])];
    return true;
}

int32_t QLMCompteTelBase::RemoveLine(const QLMInternetDataItem& item)
{
    for (size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].id == item.id) {
            // The line stays in fLines so that other positions remain valid. In outstanding mode
            // it becomes archived and is kept in the file in brackets; otherwise it is done and
            // goes at a rewrite. The result, counted from 1, can be handed to RestoreLine, and 0
            // means not found.
            std::erase(fShown, int32_t(i));
            (IsInOutstandingMode() ? fLines[i].archived : fLines[i].done) = 1;
            return int32_t(i + 1);
        }
    return 0;
}

int32_t QLMCompteTelBase::RestoreLine(int32_t position)
{
    if (position < 1 || position > int32_t(fLines.size()))
        return 0;
    QLMInternetDataItem& item = fLines[size_t(position - 1)];
    // The mode must be the one in which the line was removed, since it decides which flag is
    // looked at. A flag that is not set gives 0, which keeps a shown line from being added twice.
    uint8_t& flag = IsInOutstandingMode() ? item.archived : item.done;
    if (!flag)
        return 0;
    flag = 0;
    // The binary search relies on fShown being sorted by the current fLineSort. The result is the
    // line's new shown index, counted from 1.
    const auto at = std::upper_bound(fShown.begin(), fShown.end(), item, [this](const auto& a, int32_t b) {
        return CompareShownLines(a, fLines[size_t(b)]) < 0;
    });
    const int32_t index = int32_t(at - fShown.begin()) + 1;
    fShown.insert(at, position - 1);
    return index;
}

int32_t QLMCompteTelBase::FindLinePosition(int32_t id) const
{
    for (size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].id == id)
            return int32_t(i + 1);
    return 0;
}

void QLMCompteTelBase::SetLineAmount(int32_t position, double amount)
{
    if (position < 1 || position > int32_t(fLines.size()))
        return;
    // Changes memory only and leaves the shown order alone; the file gets the amount at a rewrite.
    fLines[size_t(position - 1)].amount = amount;
}

void QLMCompteTelBase::SetLineDone(int32_t position)
{
    if (position < 1 || position > int32_t(fLines.size()))
        return;
    // Marks the line done in either mode, unlike RemoveLine, which archives in outstanding mode.
    fLines[size_t(position - 1)].done = 1;
    std::erase(fShown, position - 1);
}

// The member pointer lets one search serve several flags. Lines are found by id since the caller
// holds a copy; the result is the position from 1, or 0.
int32_t QLMCompteTelBase::SetFlagById(const QLMInternetDataItem& item, uint8_t QLMInternetDataItem::*flag, bool value)
{
    for (size_t i = 0; i < fLines.size(); ++i)
        if (fLines[i].id == item.id) {
            fLines[i].*flag = value ? 1 : 0;
            return int32_t(i + 1);
        }
    return 0;
}

int32_t QLMCompteTelBase::SetNoMatchById(const QLMInternetDataItem& item, bool value)
{
    return SetFlagById(item, &QLMInternetDataItem::noMatch, value);
}

int32_t QLMCompteTelBase::SetMarkedAddedById(const QLMInternetDataItem& item, bool value)
{
    return SetFlagById(item, &QLMInternetDataItem::markedAdded, value);
}

void QLMCompteTelBase::SwapDebitsAndCredits(const std::vector<int32_t>& shownIndexes)
{
    std::vector<int32_t> indexes = shownIndexes;
    // An empty selection stands for every shown line. An index given twice would turn the sign
    // twice and so change nothing.
    if (indexes.empty())
        for (int32_t i = 1; i <= CountShownLines(); ++i)
            indexes.push_back(i);
    for (int32_t index : indexes) {
        if (index < 1 || index > CountShownLines())
            continue;
        QLMInternetDataItem& line = fLines[size_t(fShown[size_t(index - 1)])];
        line.amount = -line.amount;
    }
}

// ---------------------------------------------------------------- card lines

bool QLMCompteTelBase::IsNewCardLine(const QLMInternetDataItem& item) const
{
    const bool severalCards = fCartes->CountResources() > 1;
    for (const QLMInternetDataItem& line : fLines) {
        // Done and archived lines are compared too, so a card line the user has put away doesn't
        // come back while it is still in memory.
        if (line.kind != kQLMCardLine || CPCompareDates(line.date, item.date, false) != 0)
            continue;
        // Either sign counts as the same amount, so 25.00 matches -25.00, as SwapDebitsAndCredits
        // may have turned it. The tolerance absorbs the rounding of decimal text.
        if (std::fabs(line.amount - item.amount) >= 0.0001 && std::fabs(line.amount + item.amount) >= 0.0001)
            continue;
        if (CPPStringView(line.label) != CPPStringView(item.label))
            continue;
        if (severalCards && !QLMEqualCardNumbers(line.reference, item.reference))
            continue;
        return false;
    }
    return true;
}

void QLMCompteTelBase::DiscardCardLines(ConstStringPtr cardNumber)
{
    Mode mode;
    ResID id = 0;
    const bool byNumber = cardNumber != nullptr && cardNumber[0] > 0;
    // Without a number, or with one that fits no card, the outstanding card decides.
    if (!(byNumber && FindCardModeByNumber(cardNumber, mode, id))) {
        id = GetOutstandingCard();
        if (id == 0)
            return;
        fCartes->ReadResource(id, &mode, sizeof mode);
    }
    // A card with this setting keeps its lines: nothing is discarded.
    if (mode.Get(Mode::releveSepare) != 0)
        return;
    const bool oneCard = fCartes->CountResources() == 1;
    // Filled with the ids already noted, so repeated calls add none twice to fPending.
    std::unordered_set<int32_t> pending(fPending.begin(), fPending.end());
    for (QLMInternetDataItem& line : fLines) {
        if (line.kind != kQLMCardLine || line.done)
            continue;
        // Compared only when a number was given and there is more than one card; otherwise all
        // card lines not yet done are taken.
        if (byNumber && !oneCard && !QLMEqualCardNumbers(line.reference, cardNumber))
            continue;
        // Only noted here: the lines stay as they are until ReadList gets through a whole list and
        // marks them done.
        if (pending.insert(line.id).second)
            fPending.push_back(line.id);
    }
}

bool QLMCompteTelBase::FindChequeNumber(ConstStringPtr text, StringPtr out) { return QLMFindChequeNumber(text, out); }
