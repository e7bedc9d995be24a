// The schedule items that the automatic operation and treasury simulation
// dialogs share: the next date, the period and its unit, the twelve month
// boxes, the limits by date and by count, and what a loan calculation sets
// in them (a monthly period, as many occurrences as the loan's months, the
// side and the instalment).
#pragma once

#include "core/CPDate.h"
#include "records/OperationAutoRecords.h"
#include "ui/CPDialogControlItem.h"
#include "ui/CPDialogPopUpItem.h"
#include "ui/CPDialogTextItem.h"

#include <array>
#include <memory>

class QLMDepRecComboItem;
class QLMEntryGroup;

// Item indexes; the month boxes follow firstMonth.
struct QLMScheduleLayout {
    int16_t next;
    int16_t periode;
    int16_t unit;
    int16_t firstMonth;
    int16_t dateBox;
    int16_t dateLimit;
    int16_t countBox;
    int16_t countLimit;
};

class QLMScheduleItems {
public:
    template <class R>
    QLMScheduleItems(CPDialog& dialog, const QLMScheduleLayout& layout, const R& record)
        : fLayout(layout), fFilter(record.Get(R::monthFilter)), fNext(dialog, layout.next, record.Get(R::next), false),
          fPeriode(dialog, layout.periode, record.Get(R::periode), 1, 32000, false),
          fUnit(dialog, layout.unit, kTimeUnitsMenu, record.Get(R::periodeUnit) - 2),
          fDateBox(dialog, layout.dateBox, record.Get(R::hasDateLimit) != 0),
          fDateLimit(dialog, layout.dateLimit, record.Get(R::dateLimit), false),
          fCountBox(dialog, layout.countBox, record.Get(R::hasNbrLimit) != 0),
          fCountLimit(dialog, layout.countLimit, record.Get(R::numberLimit), 0, 32000, false)
    {
        for (int16_t m = 0; m < 12; ++m)
            fMonths[size_t(m)] =
                std::make_unique<CPDialogCheckBox>(dialog, int16_t(layout.firstMonth + m), ((fFilter >> m) & 1) != 0);
    }

    // The limit date is checked, and not before the next date, only while its box is ticked.
    void BeforeWait();
    // After the limit box's hit: the focus goes to the date when ticked.
    void DateBoxHit();
    void SelectNext() { fNext.SelectText(); }
    // A confirmed loan calculation: monthly, its months counted, its side and instalment.
    void ApplyLoan(const PlacementEmprunt& pe, QLMDepRecComboItem& type, CPDialogTextItem& amount,
                   const QLMEntryGroup& group);

    // nextDay follows next; month bits other than the twelve are kept.
    template <class R>
    void Write(R& record) const
    {
        const CPDate next = fNext.GetDate(false);
        record.Set(R::next, next);
        record.Set(R::nextDay, uint16_t(next != 0 ? CPGetDay(next) : 0));
        record.Set(R::periode, int16_t(fPeriode.GetValue()));
        record.Set(R::periodeUnit, uint8_t(fUnit.GetValue() + 2));
        record.Set(R::monthFilter, MonthFilter());
        record.Set(R::hasDateLimit, uint8_t(fDateBox.GetValue()));
        record.Set(R::dateLimit, fDateLimit.GetDate(false));
        record.Set(R::hasNbrLimit, uint8_t(fCountBox.GetValue()));
        record.Set(R::numberLimit, int16_t(fCountLimit.GetValue()));
    }

private:
    static constexpr int16_t kTimeUnitsMenu = 19;
    int32_t MonthFilter() const;

    QLMScheduleLayout fLayout;
    int32_t fFilter;
    CPDialogDateTextItem fNext;
    CPDialogMinMaxLongTextItem fPeriode;
    CPDialogPopUpItem fUnit;
    std::array<std::unique_ptr<CPDialogCheckBox>, 12> fMonths;
    CPDialogCheckBox fDateBox;
    CPDialogDateTextItem fDateLimit;
    CPDialogCheckBox fCountBox;
    CPDialogMinMaxLongTextItem fCountLimit;
};
