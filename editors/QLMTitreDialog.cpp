/*
 * Edits one Titre record, with its codes, initial position, prices and up to eight splits, in a
 * window that grows and shrinks with the split rows. The loop adjusts the rows first and then
 * waits for a hit, so a date typed or cleared takes effect on the next pass. used counts the rows
 * up to the last one in use, and shownRows those on screen: used plus one, capped at eight. After
 * a validated OK the fields are written back and the splits are compacted, sorted and padded to
 * eight.
 */
#include "editors/QLMTitreDialog.h"

#include "core/CPArray_T.h"
#include "core/CPDate.h"
#include "core/CPPString.h"
#include "core/CPStringLists.h"
#include "editors/QLMEntryGroup.h"
#include "editors/QLMEntryRules.h"
#include "records/OperationAutoRecords.h"
#include "ui/CPDialogTextItem.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int32_t kTitreDialog = 1209;
constexpr int16_t kSplitRows = 8;
constexpr int16_t kUpdatedOpen = 15, kUpdatedClose = 16; // list 443: " (au ", ")"

// Rows count from 1 and take six items each: row 1 covers 22 to 27 and row 8 covers 64 to 69.
int16_t RowFirst(int16_t row) { return int16_t(22 + 6 * (row - 1)); }

} // namespace

QLMTitreDialog::QLMTitreDialog(QLMEntryGroup& group) : CPDialog(kTitreDialog, 0, nullptr, 1, 2), fGroup(group) {}

QLMTitreDialog::~QLMTitreDialog() = default;

bool QLMRunTitreDialog(QLMEntryGroup& group, StringPtr name, Titre& record, bool fromPortfolio)
{
    QLMTitreDialog dialog(group);
    return dialog.Run(name, record, fromPortfolio);
}

bool QLMTitreDialog::Run(StringPtr name, Titre& record, bool fromPortfolio)
{
    using R = Titre;
    CPDialog& d = *this;
    const int16_t decimals = fGroup.GetDecimals();
    const bool grouping = fGroup.UsesThousandsSeparator();
    CPDialogTextItem nameItem(d, 4, name, !fromPortfolio, true, 255);
    CPDialogTextItem isin(d, 6, record.Text(R::codeISIN), false, 12);
    CPDialogTextItem sicovam(d, 8, record.Text(R::codeSICOVAM), false, 10);
    CPDialogNumTextItem quantity(d, 11, fGroup.GetTitreQuantityDecimals(), grouping, false,
                                 record.Get(R::initialQuantity));
    CPDialogNumTextItem pamp(d, 13, decimals, grouping, false, record.Get(R::initialPAMP));
    CPDialogNumTextItem solde(d, 15, decimals, grouping, false, record.Get(R::initialSolde));
    CPDialogPosNumTextItem achat(d, 18, decimals, grouping, false, record.Get(R::coursAchat));
    CPDialogPosNumTextItem vente(d, 20, decimals, grouping, fromPortfolio, record.Get(R::coursVente));
    struct Row {
        std::unique_ptr<CPDialogDateTextItem> date;
        std::unique_ptr<CPDialogMinMaxLongTextItem> from, to;
    };
    std::array<Row, kSplitRows> rows;
    // The stored count is forced into 0 to 8, so an odd value can't make the loop count rows that
    // don't exist.
    const int16_t filled = std::clamp<int16_t>(record.Get(R::nbOfSplits), 0, kSplitRows);
    for (int16_t k = 1; k <= kSplitRows; ++k) {
        Row& row = rows[size_t(k - 1)];
        const bool used = k <= filled;
        const TitreSplit split = record.Get(R::splits[size_t(k - 1)]);
        row.date = std::make_unique<CPDialogDateTextItem>(d, int16_t(RowFirst(k) + 1),
                                                          used ? split.Get(TitreSplit::date) : CPDate(0), false);
        // Unused slots are saved with from and to at 0, outside the items' range of 1 to 1000, so
        // such rows start at 1 and 1 instead of the stored values.
        row.from = std::make_unique<CPDialogMinMaxLongTextItem>(d, int16_t(RowFirst(k) + 2),
                                                                used ? split.Get(TitreSplit::from) : 1, 1, 1000, false);
        row.to = std::make_unique<CPDialogMinMaxLongTextItem>(d, int16_t(RowFirst(k) + 4),
                                                              used ? split.Get(TitreSplit::to) : 1, 1, 1000, false);
    }
    auto dateOf = [&](int16_t k) { return rows[size_t(k - 1)].date->GetDate(false); };

    if (record.Get(R::dateMAJ) != 0) {
        Str255 title, text;
        GetTitle(title);
        // Each piece is copied into shown at once, because the next call reuses text and title
        // later receives the result.
        std::string shown(CPPStringView(title));
        shown += CPPStringView(CPGetIndString(kQLMEntryTitles, kUpdatedOpen, text));
        shown += CPPStringView(CPDateToPString(record.Get(R::dateMAJ), text));
        shown += CPPStringView(CPGetIndString(kQLMEntryTitles, kUpdatedClose, text));
        SetTitle(CPSetPString(title, shown));
    }
    // The filled rows and one empty row; the window ends below the last one shown.
    const int16_t rowHeight = GetItemVOffset(RowFirst(1) + 1, RowFirst(2) + 1);
    // Three splits give 4 shown rows and 4 hidden ones; eight give 8 shown and no empty row.
    int16_t shownRows = std::min<int16_t>(int16_t(filled + 1), kSplitRows);
    int16_t used = filled;
    for (int16_t k = int16_t(shownRows + 1); k <= kSplitRows; ++k)
        ShowItems(RowFirst(k), int16_t(RowFirst(k) + 5), false);
    const int16_t hidden = int16_t(kSplitRows - shownRows);
    MoveItems(1, 2, 0, int16_t(-rowHeight * hidden));
    GrowBy(0, int16_t(-rowHeight * hidden));

    d.Show();
    int16_t previous = -1;
    for (;;) {
        // At most one row is added or removed per pass. Going from 7 to 8 used changes no layout,
        // as the eighth row is already shown.
        if (used < kSplitRows && dateOf(int16_t(used + 1)) != 0) {
            // A date typed in the empty row: it counts, and a new empty row follows while there is room.
            ++used;
            if (shownRows < kSplitRows) {
                ++shownRows;
                ShowItems(RowFirst(shownRows), int16_t(RowFirst(shownRows) + 5), true);
                MoveItems(1, 2, 0, rowHeight);
                GrowBy(0, rowHeight);
            }
        } else if (used >= 1 && dateOf(used) == 0) {
            // Only the last used row is tested: with 3 used, clearing row 3 leaves 2 used and
            // hides row 4, while clearing row 2 keeps the count at 3 and the gap is skipped on
            // saving.
            --used;
            if (shownRows > used + 1) {
                ShowItems(RowFirst(shownRows), int16_t(RowFirst(shownRows) + 5), false);
                MoveItems(1, 2, 0, int16_t(-rowHeight));
                GrowBy(0, int16_t(-rowHeight));
                --shownRows;
            }
        }
        const int16_t hit = d.WaitForAction();
        if (hit == -1)
            continue;
        // Entering item 15 with a balance near zero proposes quantity times pamp, so 10 and 12.5
        // give 125. The test on previous keeps a zero typed there from being replaced while hits
        // stay on the item; a hit of -1 doesn't reset it, since that pass never reaches the
        // assignment below.
        if (hit == 15 && previous != 15 && std::fabs(solde.GetValue()) < kQLMZeroAmount) {
            solde.SetValue(quantity.GetValue() * pamp.GetValue());
            solde.SelectText();
        }
        previous = hit;
        if (hit == 1) {
            // The rows past the used ones never hold up the confirmation.
            for (int16_t k = int16_t(used + 1); k <= kSplitRows; ++k) {
                Row& row = rows[size_t(k - 1)];
                row.date->SetDate(0);
                row.from->SetValue(1);
                row.to->SetValue(1);
            }
            if (!d.Validate())
                continue;
            break;
        }
        if (d.DoItemHit(hit))
            return false;
    }

    nameItem.GetText(name);
    Str255 text;
    isin.GetText(text);
    record.SetText(R::codeISIN, text);
    sicovam.GetText(text);
    record.SetText(R::codeSICOVAM, text);
    record.Set(R::initialQuantity, quantity.GetValue());
    record.Set(R::initialPAMP, pamp.GetValue());
    record.Set(R::initialSolde, solde.GetValue());
    record.Set(R::coursAchat, achat.GetValue());
    record.Set(R::coursVente, vente.GetValue());
    // Stamped on each confirmation, even with nothing changed, and shown in the title when the
    // record is next opened.
    record.Set(R::dateMAJ, CPGetCurrentDate());
    CPArray_T<TitreSplit> splits;
    for (int16_t k = 1; k <= used; ++k) {
        const Row& row = rows[size_t(k - 1)];
        if (row.date->GetDate(false) == 0)
            continue;
        TitreSplit split;
        InitTitreSplit(split);
        split.Set(TitreSplit::date, row.date->GetDate(false));
        split.Set(TitreSplit::from, int16_t(row.from->GetValue()));
        split.Set(TitreSplit::to, int16_t(row.to->GetValue()));
        splits.AddItem(split);
    }
    splits.Sort(nullptr, [](const TitreSplit& a, const TitreSplit& b, uint32_t, void*) {
        return CPCompareDays(a.Get(TitreSplit::date), b.Get(TitreSplit::date));
    });
    // All eight slots are rewritten so that splits from an earlier save don't linger. The array
    // counts from 1, hence i + 1.
    for (uint32_t i = 0; i < uint32_t(kSplitRows); ++i) {
        TitreSplit split;
        InitTitreSplit(split);
        if (i < splits.GetCount()) {
            splits.GetItem(i + 1, split);
        } else {
            split.Set(TitreSplit::from, int16_t(0));
            split.Set(TitreSplit::to, int16_t(0));
        }
        record.Set(R::splits[i], split);
    }
    // The count comes from the compacted list, not from used, which may include blank rows.
    record.Set(R::nbOfSplits, int16_t(splits.GetCount()));
    return true;
}
