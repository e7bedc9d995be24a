// The data of one chart: series of numeric items addressed from 1, a colour
// and two short texts per series, one label per item index, the extremes of
// all values and the value scale derived from them. Every change is
// broadcast with the class 'GRAF'; the model draws nothing.
#pragma once

#include "core/CPArray_T.h"
#include "core/CPBroadcaster.h"
#include "ui/CPGeometry.h"

constexpr OSType kCPGraphMessage = CPFourCC("GRAF");
// Texts of the model keep at most this many characters.
constexpr uint8_t kCPGraphTextLength = 32;

struct CPGraphItem {
    double value = 0;
    RGBColor color;
};

struct CPGraphSerieInfos {
    unsigned char name[kCPGraphTextLength + 1] = {0};
    unsigned char subtitle[kCPGraphTextLength + 1] = {0};
    RGBColor color;
};

struct CPGraphLabel {
    unsigned char text[kCPGraphTextLength + 1] = {0};
};

using CPGraphSerie = CPArray_T<CPGraphItem>;

class CPGraph : public CPBroadcaster {
public:
    explicit CPGraph(int16_t seriesCount);
    ~CPGraph() override;
    CPGraph(const CPGraph&) = delete;
    CPGraph& operator=(const CPGraph&) = delete;

    // Neither broadcasts.
    virtual void Clear();
    virtual void RemoveAllSeries();
    // Message 1, also when the count does not change.
    virtual void SetSeriesCount(int16_t count);
    virtual int16_t GetSeriesCount() const;
    // Messages 2 then 3, also for a series that does not exist.
    virtual void SetSerieInfo(int16_t serie, ConstStringPtr name, const RGBColor& color);
    // out (33 bytes) stays untouched for a missing series.
    virtual void GetSerieName(int16_t serie, StringPtr out) const;
    virtual void SetSerieSubtitle(int16_t serie, ConstStringPtr text);
    virtual void GetSerieSubtitle(int16_t serie, StringPtr out) const;
    virtual void GetSerieColor(int16_t serie, RGBColor& out) const;
    virtual double GetSerieTotal(int16_t serie, bool absolute);
    // Over items 1 .. last, clipped to the series.
    virtual double GetSerieSubtotal(int16_t serie, int16_t last, bool absolute);
    virtual void ClearAllValues();
    // Keeps the item count.
    virtual void ClearSerieValues(int16_t serie);
    virtual int16_t GetItemCount() const;
    virtual void SetLabel(int16_t index, ConstStringPtr text);
    // out (33 bytes) empty when there is no such label.
    virtual void GetLabel(int16_t index, StringPtr out) const;
    // Appending past the end fills the gap with zero items.
    virtual double SetItem(int16_t serie, int16_t index, const RGBColor& color, double value);
    virtual void SetValue(int16_t serie, int16_t index, double value);
    virtual bool GetItem(int16_t serie, int16_t index, double& value, RGBColor& color) const;
    virtual bool GetValue(int16_t serie, int16_t index, double& value) const;
    virtual double GetMinValue();
    virtual double GetMaxValue();
    // mantissa x 10^power.
    virtual double GetScaleMin(int16_t& mantissa, int16_t& power);
    virtual double GetScaleMax(int16_t& mantissa, int16_t& power);
    // A data source shows the detail behind one value.
    virtual void OpenItem(int16_t /*serie*/, int16_t /*item*/) {}
    virtual void ComputeMinMax();
    virtual void ComputeScale();

private:
    bool HasSerie(int16_t serie) const { return serie >= 1 && serie <= GetSeriesCount(); }
    double SumItems(int16_t serie, uint32_t last, bool absolute) const;

    CPObjectArray_T<CPGraphSerie> fSeries;
    CPArray_T<CPGraphSerieInfos> fInfos;
    int32_t fItemCount = 0;
    CPArray_T<CPGraphLabel> fLabels;
    double fMinValue = -1.0;
    double fMaxValue = 1.0;
    bool fExtremesValid = true;
    int16_t fScaleMinMantissa = 0;
    int16_t fScaleMaxMantissa = 0;
    int16_t fScalePower = 0;
    bool fScaleValid = true;
};

// Copies a text cut to the model's length into a 33-byte buffer.
void CPCopyGraphText(ConstStringPtr text, unsigned char (&out)[kCPGraphTextLength + 1]);
