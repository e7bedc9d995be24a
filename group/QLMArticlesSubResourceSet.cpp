/*
 * Gives filtered or relabelled views of the group's articles, VAT rates and currencies without
 * changing the source sets. Membership is decided from a record's fields, while labels start from
 * the inherited name and are completed with fields read from the source by id. Labels grow in a
 * std::string through AppendCut, which keeps them short enough for the Pascal string returned. For
 * currencies, one test on the code, HasEuroRate, drives both the label and the colour.
 */
#include "group/QLMArticlesSubResourceSet.h"

#include "core/CPStringLists.h"
#include "storage/CPAccountingHelpers.h"

#include <string>

namespace {

constexpr int16_t kDeviseLabels = 425, kZoneEuroLabel = 42, kMainDeviseLabel = 43;

// As much of the piece as the 255 characters of the label allow.
void AppendCut(std::string& label, std::string_view piece)
{
    // The test also keeps 255 - size from wrapping. A label of 250 characters given a piece of 10
    // takes the first 5.
    if (label.size() < 255)
        label.append(piece.substr(0, 255 - label.size()));
}

bool HasEuroRate(ConstStringPtr code)
{
    // Spaces pad a short code, so "FRF" is looked up as the four characters "FRF " with the F in
    // the top byte. Characters after the fourth are ignored.
    unsigned char bytes[4] = {' ', ' ', ' ', ' '};
    for (int i = 0; i < 4 && i < code[0]; ++i)
        bytes[i] = code[i + 1];
    const OSType type = OSType(bytes[0]) << 24 | OSType(bytes[1]) << 16 | OSType(bytes[2]) << 8 | bytes[3];
    double rate = 0.0;
    // Only the existence of a fixed rate matters here; the rate itself is dropped.
    return CPGetEuroFixedRate(type, rate);
}

} // namespace

QLMArticlesSubResourceSet::QLMArticlesSubResourceSet(CPResourceSet* articles, bool catalogueOnly, bool byReference,
                                                     bool bothLabels, ConstStringPtr prefix)
    : CPSubResourceSet_T<Article>(articles), fCatalogueOnly(catalogueOnly), fByReference(byReference),
      fBothLabels(bothLabels)
{
    // A null prefix leaves fPrefix empty, which IsMemberRecord takes as no filter.
    if (prefix)
        fPrefix = CPPString(prefix);
}

bool QLMArticlesSubResourceSet::IsMemberRecord(ConstStringPtr name, const Article& record)
{
    // Comes before the prefix tests, so an empty prefix does not let in articles outside the
    // catalogue.
    if (fCatalogueOnly && !record.Get(Article::catalogue))
        return false;
    if (fPrefix.GetLength() == 0)
        return true;
    if (!fByReference)
        return CPPStringBeginsWith(name, fPrefix.GetPtr(), false);
    // When choosing by reference, a typed or scanned bar code finds the article too.
    return CPPStringBeginsWith(record.Text(Article::reference), fPrefix.GetPtr(), false) ||
           CPPStringBeginsWith(record.Text(Article::codeBarre), fPrefix.GetPtr(), false);
}

StringPtr QLMArticlesSubResourceSet::GetResourceName(ResID id, StringPtr outName)
{
    Str255 designation;
    CPSubResourceSet_T<Article>::GetResourceName(id, designation);
    Article article;
    // The result of the read below is not checked, so the record gets its defaults first.
    InitArticle(article);
    GetSource()->TryReadResource(id, &article, int32_t(sizeof article));
    const std::string_view reference = CPPStringView(article.Text(Article::reference));
    // For designation "Chaise" and reference "C12", both labels by reference give "C12 [Chaise]",
    // and by designation "Chaise [C12]".
    std::string label(fByReference ? reference : CPPStringView(designation));
    if (fBothLabels) {
        AppendCut(label, " [");
        AppendCut(label, fByReference ? CPPStringView(designation) : reference);
        AppendCut(label, "]");
    }
    return CPSetPString(outName, label);
}

bool QLMVenteTauxTVASubResourceSet::IsMemberRecord(ConstStringPtr, const TauxTVA& record)
{
    // The byte after the rate and its 16-bit companion.
    const uint8_t type = record.Get(TauxTVA::affectation);
    return type >= 1 && type <= 3;
}

StringPtr QLMDevisesCustomResourceSet::GetResourceName(ResID id, StringPtr outName)
{
    Str255 code;
    CPSubResourceSet_T<Devise>::GetResourceName(id, code);
    std::string label(CPPStringView(code));
    Devise devise;
    // Without a readable record the label stays the bare code, with no suffix at all.
    if (GetSource()->HasResource(id) && GetSource()->TryReadResource(id, &devise, int32_t(sizeof devise))) {
        Str255 text;
        AppendCut(label, " (");
        AppendCut(label, CPPStringView(devise.Text(Devise::monnaie)));
        AppendCut(label, ")");
        if (HasEuroRate(code))
            AppendCut(label, CPPStringView(CPGetIndString(kDeviseLabels, kZoneEuroLabel, text)));
        // Separate from the euro test, so a main currency with a fixed rate gets both suffixes,
        // the zone first.
        if (id == 1)
            AppendCut(label, CPPStringView(CPGetIndString(kDeviseLabels, kMainDeviseLabel, text)));
    }
    return CPSetPString(outName, label);
}

bool QLMDevisesCustomResourceSet::GetResourceColor(ResID id, CPRGBColor& outColor)
{
    Str255 code;
    CPSubResourceSet_T<Devise>::GetResourceName(id, code);
    // Tested before the rate: the main currency is red even when it also has a fixed euro rate.
    if (id == 1) {
        outColor = CPRGBColor{0xDD6B, 0x08C2, 0x06A2};
        return true;
    }
    if (HasEuroRate(code)) {
        outColor = CPRGBColor{0x0000, 0x0000, 0xD400};
        return true;
    }
    return false;
}
