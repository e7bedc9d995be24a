/*
 * Recognises a PayPal activity export by its titles and turns its records into statement lines.
 * TestTitles settles fLayout, and ReadLine picks its sequence of fields by it, so the titles have
 * to be read before the first line. Fields are consumed strictly in order from the CSV stream:
 * changing one skip count shifts every field after it. Texts are UTF-8 until FromUTF8 converts
 * them in place on their way into the label.
 */
#include "statements/readers/QLMPayPalReader.h"

#include "core/CPCharset.h"
#include "core/CPPString.h"
#include "statements/readers/QLMStatementTitles.h"

#include <array>

namespace {

StringPtr FromUTF8(StringPtr text) { return CPUTF8ToMacPString(text); }

// " - " and the part as UTF-8, when the part is not empty.
void AppendDashed(StringPtr label, StringPtr part)
{
    if (part[0] != 0)
        QLMAppendPart(label, " - ", FromUTF8(part));
}

} // namespace

bool QLMPayPalReader::Detect()
{
    // Forgets the layout of an earlier run, because TestTitles lets an unrecognised layout title
    // pass when fLayout is already set.
    fLayout = kUnknown;
    return QLMCSVLayoutReader::Detect();
}

bool QLMPayPalReader::ReadHeader(QLMStatementHeader& header)
{
    header.Clear();
    CSV().SetMarker(0, kCPFromStart);
    return TestTitles();
}

bool QLMPayPalReader::TestTitles()
{
    QLMStatementField f;
    if (!QLMInnerTitles(CSV(), QLMTitleList::kPaypalFirst) || !SkipInner(1) ||
        !QLMInnerTitles(CSV(), QLMTitleList::kPaypalDevise) || !ReadInner(f))
        return false;
    switch (QLMTitleFound(f.text, QLMTitleList::kPaypalLayout)) {
    case 1: fLayout = kDetailed; break;
    case 2: fLayout = kShort; break;
    default:
        // With a layout known from before, the title may differ; the titles after it are still
        // compared for that layout.
        if (fLayout == kUnknown)
            return false;
    }
    if (fLayout == kShort) {
        if (!ReadInner(f) || QLMTitleFound(f.text, QLMTitleList::kPaypalShort) == 0)
            return false;
        f.Read(CSV());
        if (QLMTitleFound(f.text, QLMTitleList::kPaypalShortBalance) == 0)
            return false;
        // One title more may follow.
        if (!f.endsRecord)
            f.Read(CSV());
        return true;
    }
    // Detailed: fields 9 to 29, three titles not compared, 33 to 35, a last one.
    const auto titles = QLMStatementTitles(QLMTitleList::kPaypalDetailed);
    for (size_t i = 0; i < titles.size(); ++i) {
        // Indexes 0 to 20 are fields 9 to 29 and index 21 is field 33, so the three between are
        // passed over here.
        if (i == 21 && !SkipInner(3))
            return false;
        if (!ReadInner(f) || !QLMTitleMatches(f.text, titles[i]))
            return false;
    }
    return ReadLast(f);
}

bool QLMPayPalReader::ReadLine(QLMStatementLine& line)
{
    line.Clear();
    QLMStatementField first;
    first.Read(CSV());
    if (first.atEnd)
        return false;
    if (first.text[0] == 0) {
        // A line with an empty first field goes whole.
        SkipRecord(first);
        // One such record is passed over, not a run of them: the next is taken as it comes.
        first = QLMStatementField();
        first.Read(CSV());
        if (first.atEnd)
            return false;
    }
    if (!first.Inner())
        return false;
    line.date = QLMReadStatementDate(first.text);
    QLMStatementField name, type, f;
    if (!SkipInner(2) || !ReadInner(name) || !ReadInner(type) || !SkipInner(1) || !ReadInner(f))
        return false;
    QLMTrimBlanks(name.text);
    // The copy is converted, not name.text, which the detailed layout appends further down through
    // AppendDashed and which must still be UTF-8 then.
    CPCopyPString(name.text, line.label);
    FromUTF8(line.label);
    line.currency = CPPStringToOSType(f.text);
    if (!ReadInner(f))
        return false;
    line.amount = QLMReadDigitsAmount(f.text);
    // The short layout gives a label like "Name (Type)" and leaves fee and balance as Clear set
    // them.
    if (fLayout == kShort) {
        Str255 kind;
        CPCopyPString(type.text, kind);
        QLMAppendText(line.label, " (");
        QLMAppendText(line.label, CPPStringView(FromUTF8(QLMTrimBlanks(kind))));
        QLMAppendText(line.label, ")");
        SkipRecord(f);
        return true;
    }
    if (!ReadInner(f))
        return false;
    // Most records take no commission: a blank one is none.
    line.fee = QLMIsBlank(f.text) ? 0 : QLMReadDigitsAmount(f.text);
    // With the date as field 1, the fee is field 9, this text 17, site and nickname 26 and 27, the
    // balance 34.
    if (!SkipInner(7) || !ReadInner(f))
        return false;
    // Overwrites the name stored above; type and name come back at the end of the label.
    CPCopyPString(FromUTF8(f.text), line.label);
    if (!SkipInner(8))
        return false;
    // The auction site and the buyer's nickname.
    for (int i = 0; i < 2; ++i) {
        if (!ReadInner(f))
            return false;
        AppendDashed(line.label, f.text);
    }
    if (!SkipInner(6) || !ReadInner(f))
        return false;
    line.balance = QLMReadDigitsAmount(f.text);
    if (!ReadInner(f))
        return false;
    SkipRecord(f);
    AppendDashed(line.label, type.text);
    AppendDashed(line.label, name.text);
    return true;
}
