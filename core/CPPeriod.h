// Periods between two dates, and periods of whole months.
#pragma once

#include "core/CPPersistent.h"
#include "core/CPTypes.h"

#include <cstdint>

class CPPeriod : public CPPersistent {
public:
    // Both ends now.
    CPPeriod();
    CPPeriod(CPDate start, CPDate end);
    // Through the other period's GetStart and GetEnd.
    CPPeriod(const CPPeriod& other);
    CPPeriod& operator=(const CPPeriod& other) = default;
    ~CPPeriod() override;

    // Start and end, each in the format's date base and byte order.
    void ReadFromStream(CPStream& stream, const CPDataFormat* format) override;
    void WriteToStream(CPStream& stream, const CPDataFormat* format) override;

    virtual void SetStart(CPDate date);
    virtual CPDate GetStart() const;
    virtual void SetEnd(CPDate date);
    virtual CPDate GetEnd() const;
    // Calendar days from the start's day to the end's day.
    virtual int32_t GetDayCount() const;
    // By calendar day, both ends included.
    virtual bool Contains(CPDate date) const;
    virtual bool IsBefore(CPDate date) const;
    virtual bool IsAfter(CPDate date) const;

    // Equal to the second.
    bool operator==(const CPPeriod& other) const;

protected:
    CPDate fStart;
    CPDate fEnd;
};

class CPMonthPeriod : public CPPeriod {
public:
    CPMonthPeriod();
    explicit CPMonthPeriod(const CPPeriod& other);
    CPMonthPeriod(const CPMonthPeriod& other);
    CPMonthPeriod& operator=(const CPMonthPeriod& other) = default;
    CPMonthPeriod(CPDate start, CPDate end);
    CPMonthPeriod(uint16_t startMonth, uint16_t startYear, uint16_t endMonth, uint16_t endYear);

    void SetStart(CPDate date) override;
    void SetEnd(CPDate date) override;

    // Start: the 1st of the month; end: the month's last day.
    virtual void SetStartMonth(uint16_t month, uint16_t year);
    virtual void GetStartMonth(uint16_t& month, uint16_t& year) const;
    virtual void SetEndMonth(uint16_t month, uint16_t year);
    virtual void GetEndMonth(uint16_t& month, uint16_t& year) const;
    virtual bool ContainsMonth(uint16_t month, uint16_t year) const;
    // At or before the start month / at or after the end month.
    virtual bool IsMonthBefore(uint16_t month, uint16_t year) const;
    virtual bool IsMonthAfter(uint16_t month, uint16_t year) const;

    // Both months included.
    int32_t GetMonthCount() const;
    // n >= 1 months from the start month.
    void SetMonthCount(int32_t n);

private:
    uint16_t fStartMonth = 1;
    uint16_t fStartYear = 1904;
    uint16_t fEndMonth = 1;
    uint16_t fEndYear = 1904;
};
