/*
 * Tests statement fields against the title tables. One routine converts and compares a single
 * field; the others apply it to a whole list, either looking for the first title that fits a text
 * or reading one field per title from the stream. The stream tests consume fields as they go and
 * stop at the first mismatch, so rewinding is left to the caller.
 */
#include "statements/readers/QLMStatementTitles.h"

#include "core/CPCharset.h"
#include "core/CPPString.h"

bool QLMTitleMatches(ConstStringPtr text, const QLMStatementTitle& title)
{
    if (title.conversion == QLMTitleConversion::kWindowsOrRaw) {
        // Both readings are tried by recursion on a copy that carries a definite conversion, so it
        // goes one level deep and the kWindowsOrRaw case of the switch below is not reached from
        // here.
        QLMStatementTitle each = title;
        each.conversion = QLMTitleConversion::kRaw;
        if (QLMTitleMatches(text, each))
            return true;
        each.conversion = QLMTitleConversion::kWindows;
        return QLMTitleMatches(text, each);
    }
    // The conversions work in place, hence a copy of the caller's text.
    Str255 field;
    CPCopyPString(text, field);
    switch (title.conversion) {
    case QLMTitleConversion::kRaw: break;
    case QLMTitleConversion::kTrim: QLMTrimBlanks(field); break;
    case QLMTitleConversion::kWindows: QLMWindowsText(field); break;
    case QLMTitleConversion::kWindowsTrim: QLMTrimBlanks(QLMWindowsText(field)); break;
    case QLMTitleConversion::kUTF16: QLMTrimBlanks(CPUTF16ToMacPString(field)); break;
    case QLMTitleConversion::kUTF8Trim: QLMTrimBlanks(CPUTF8ToMacPString(field)); break;
    case QLMTitleConversion::kWindowsOrRaw: break;
    }
    Str255 wanted;
    CPSetPString(wanted, std::string_view(title.bytes, title.length));
    switch (title.match) {
    case QLMTitleMatch::kExact: return CPEqualPStrings(field, wanted, true);
    case QLMTitleMatch::kLoose: return CPEqualPStrings(field, wanted, false);
    case QLMTitleMatch::kPrefix: return CPPStringBeginsWith(field, wanted, true);
    case QLMTitleMatch::kLoosePrefix: return CPPStringBeginsWith(field, wanted, false);
    }
    return false;
}

int QLMTitleFound(ConstStringPtr text, QLMTitleList list)
{
    int place = 0;
    for (const QLMStatementTitle& title : QLMStatementTitles(list)) {
        ++place;
        if (QLMTitleMatches(text, title))
            return place;
    }
    return 0;
}

bool QLMInnerTitles(CPFormattedStream& stream, QLMTitleList list)
{
    for (const QLMStatementTitle& title : QLMStatementTitles(list)) {
        QLMStatementField field;
        field.Read(stream);
        if (!field.Inner() || !QLMTitleMatches(field.text, title))
            return false;
    }
    return true;
}

bool QLMTitleRecord(CPFormattedStream& stream, QLMTitleList list, bool lastNotAtEnd)
{
    const auto titles = QLMStatementTitles(list);
    for (size_t i = 0; i < titles.size(); ++i) {
        QLMStatementField field;
        field.Read(stream);
        const bool last = i + 1 == titles.size();
        // Only the last title may end the record. With lastNotAtEnd, a title line that also ends
        // the file fails too, since no statement line could follow it.
        const bool shape = last ? field.endsRecord && !(lastNotAtEnd && field.atEnd) : field.Inner();
        if (!shape || !QLMTitleMatches(field.text, titles[i]))
            return false;
    }
    return true;
}
