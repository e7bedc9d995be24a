/*
 * Reads two semicolon layouts from an in-memory copy of the file in which runs of spaces are
 * reduced to one. Detection looks at the source stream itself and makes no copy; ReadHeader makes
 * it on its first call and rewinds it on later ones, and the lines are then read from it. In the
 * movement layout the titles also settle fKind, on which ReadLine bases its columns, so the header
 * has to be read before the lines.
 */
#include "statements/readers/QLMMouvementReaders.h"

#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <string>

namespace {

// The non-breaking space of Mac Roman, a thousands separator in these files.
constexpr char kMacNonBreakingSpace = '\xCA';
// An array of three bytes with no closing zero, hence the length given where it is made into a
// view.
constexpr char kCounterValueRemoved[] = {'.', ' ', kMacNonBreakingSpace};

double AmountWithout(StringPtr text, std::string_view removed)
{
    return QLMReadStatementAmount(QLMRemoveBytes(text, removed));
}

} // namespace

// Reads the whole source into memory, folds it and writes the result to the copy. Tabs and line
// ends are kept; "a   b" becomes "a b".
void QLMFoldedCopy::Make()
{
    source.SetMarker(0, kCPFromStart);
    std::string bytes(source.GetLength(), '\0');
    // Read takes count by reference, and the text is then cut to it, so that a short read leaves
    // no zero bytes at its end.
    uint32_t count = uint32_t(bytes.size());
    source.Read(bytes.data(), count);
    bytes.resize(count);
    std::string folded;
    folded.reserve(bytes.size());
    for (char c : bytes) {
        if (!(c == ' ' && !folded.empty() && folded.back() == ' '))
            folded += c;
    }
    uint32_t written = uint32_t(folded.size());
    copy.Write(folded.data(), written);
    csv.SetSeparator(';');
    // Set last, so that a copy whose making raised is not taken for a finished one.
    made = true;
}

bool QLMMouvementReaderBase::DetectFirstTitle(bool windows)
{
    try {
        source.SetSeparator(';');
        source.SetMarker(0, kCPFromStart);
        QLMStatementField f;
        f.Read(source);
        source.SetMarker(0, kCPFromStart);
        if (!f.Inner())
            return false;
        return QLMTitleFound(f.text, windows ? QLMTitleList::kPartieAdverseFirst : QLMTitleList::kMouvementFirst) != 0;
    } catch (...) {
        // The rewind can raise as well; caught here, it still ends in a plain false.
        try {
            source.SetMarker(0, kCPFromStart);
        } catch (...) {
        }
        return false;
    }
}

void QLMMouvementReaderBase::StartCopy()
{
    if (!made)
        Make();
    csv.SetMarker(0, kCPFromStart);
}

// ---------------------------------------------------------------- movement number (20)

bool QLMMouvementReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    StartCopy();
    fKind = 1;
    return TestTitles();
}

// Finds the kind while it checks the titles. The first title separates kind 1 from the two that
// start with the account, and the title after the dates separates kind 3 from kind 2.
bool QLMMouvementReader::TestTitles()
{
    QLMStatementField f;
    if (!ReadInner(f))
        return false;
    if (QLMTitleMatches(f.text, QLMStatementTitles(QLMTitleList::kMouvementFirst)[0])) {
        fKind = 2;
        if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kMouvementName) == 0 || !ReadInner(f))
            return false;
    }
    // On both paths f now holds the field to compare with the first of these titles: the row's
    // first for kind 1, its third otherwise.
    const auto dates = QLMStatementTitles(QLMTitleList::kMouvementDates);
    if (!QLMTitleMatches(f.text, dates[0]))
        return false;
    for (size_t i = 1; i < dates.size(); ++i) {
        if (!ReadInner(f) || !QLMTitleMatches(f.text, dates[i]))
            return false;
    }
    if (!ReadInner(f))
        return false;
    if (QLMTitleFound(f.text, QLMTitleList::kMouvementKind3) != 0) {
        fKind = 3;
        return QLMTitleRecord(csv, QLMTitleList::kMouvementKind3Rest, false);
    }
    if (fKind == 1) {
        const auto titles = QLMStatementTitles(QLMTitleList::kMouvementKind1);
        return QLMTitleMatches(f.text, titles[0]) && ReadLast(f) && QLMTitleMatches(f.text, titles[1]);
    }
    return QLMTitleFound(f.text, QLMTitleList::kMouvementKind2) != 0 &&
           QLMTitleRecord(csv, QLMTitleList::kMouvementKind2Rest, false);
}

// Kind 1 has five columns: date second, label fourth, amount last. Kinds 2 and 3 have fourteen,
// with the date fourth, the amount sixth and the currency seventh; their label parts are columns 9
// and 10 for kind 2, 11 and 12 for kind 3.
bool QLMMouvementReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    if (CopyAtEnd())
        return false;
    QLMStatementField f;
    if (fKind != 1 && !SkipInner(2))
        return false;
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    if (!SkipInner(1))
        return false;
    if (fKind != 1) {
        if (!ReadInner(f))
            return false;
        // Thousands separators go before the number is read: "1.234,56" becomes "1234,56". Kind 3
        // may also group its digits with blanks.
        line.amount = fKind == 2 ? AmountWithout(f.text, ".")
                                 : AmountWithout(f.text, std::string_view(kCounterValueRemoved, 3));
        if (!ReadInner(f))
            return false;
        line.currency = CPPStringToOSType(f.text);
        if (!SkipInner(fKind == 2 ? 1 : 3) || !ReadInner(f))
            return false;
        CPCopyPString(f.text, line.label);
    }
    if (!ReadInner(f))
        return false;
    // The second part of the label for kinds 2 and 3. For kind 1 the label is still empty, and
    // this field is the whole of it.
    QLMAppendPart(line.label, " ", f.text);
    switch (fKind) {
    case 1:
        if (!ReadLast(f))
            return false;
        line.amount = AmountWithout(f.text, ".");
        return true;
    // The remaining columns are read though unused, so that the next call starts on a new record
    // and a row of another width is refused.
    case 2: return SkipInner(3) && ReadLast(f);
    default: return SkipInner(1) && ReadLast(f);
    }
}

// ---------------------------------------------------------------- counterparty (21)

bool QLMPartieAdverseReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    StartCopy();
    return QLMTitleRecord(csv, QLMTitleList::kPartieAdverse, false);
}

bool QLMPartieAdverseReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    if (CopyAtEnd())
        return false;
    QLMStatementField f;
    // Date, amount, currency and the first label part are columns 5, 7, 8 and 9.
    if (!SkipInner(4) || !ReadInner(f))
        return false;
    line.date = QLMReadStatementDate(f.text);
    if (!SkipInner(1) || !ReadInner(f))
        return false;
    line.amount = AmountWithout(f.text, ".");
    if (!ReadInner(f))
        return false;
    line.currency = CPPStringToOSType(f.text);
    if (!ReadInner(f))
        return false;
    CPCopyPString(QLMTrimBlanks(QLMWindowsText(f.text)), line.label);
    // Every further field after one blank, even an empty one.
    for (;;) {
        f.Read(csv);
        // A full label takes no blank; the fields are still read up to the record's end, where the
        // next call has to start.
        if (line.label[0] < 255)
            QLMAppendText(line.label, " ");
        QLMAppendText(line.label, CPPStringView(QLMTrimBlanks(QLMWindowsText(f.text))));
        if (f.endsRecord)
            return true;
    }
}
