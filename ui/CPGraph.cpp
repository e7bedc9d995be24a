/*
 * Keeps chart series as separately allocated item arrays, with a parallel array of names,
 * subtitles and colours that must have the same length and order. Setters change the data first
 * and broadcast afterwards, so a listener that reads back during the message sees the new state.
 * Extremes and scale are cached: edits clear their valid flags and the getters recompute on
 * demand, the scale going through the extremes. Message data points at local variables of the
 * sender, so a listener must copy what it wants to keep.
 */
#include "ui/CPGraph.h"

#include <algorithm>
#include <cmath>
#include <cstring>

// Byte 0 of a text is its length. A text of 40 characters is stored as 32, and null gives length
// 0; bytes after the stored length are left as they were.
void CPCopyGraphText(ConstStringPtr text, unsigned char (&out)[kCPGraphTextLength + 1])
{
    const uint8_t length = text ? std::min<uint8_t>(text[0], kCPGraphTextLength) : 0;
    out[0] = length;
    if (length)
        std::memcpy(out + 1, text + 1, length);
}

CPGraph::CPGraph(int16_t seriesCount) : fSeries(5), fInfos(5), fLabels(5)
{
    SetSeriesCount(seriesCount);
}

CPGraph::~CPGraph()
{
    RemoveAllSeries();
    fLabels.RemoveAllItems();
}

void CPGraph::Clear()
{
    RemoveAllSeries();
    fLabels.RemoveAllItems();
    fItemCount = 0;
    fMinValue = fMaxValue = 0;
    fExtremesValid = fScaleValid = true;
}

// The graph owns its series, so each is deleted before its pointer leaves the array. Entry 1 is
// the next one every time because the rest move down.
void CPGraph::RemoveAllSeries()
{
    while (fSeries.GetCount() > 0) {
        delete fSeries.GetObject(1);
        fSeries.RemoveObjectAt(1);
    }
    fInfos.RemoveAllItems();
}

void CPGraph::SetSeriesCount(int16_t count)
{
    while (int32_t(fSeries.GetCount()) < count) {
        fSeries.AddObject(new CPGraphSerie(5));
        fInfos.AddItem(CPGraphSerieInfos{});
    }
    while (int32_t(fSeries.GetCount()) > std::max<int16_t>(count, 0)) {
        // The index stays put while later series move down into it: going from 5 to 3 removes
        // entry 4 twice. A negative count acts as 0.
        const uint32_t index = uint32_t(std::max<int16_t>(count, 0)) + 1;
        delete fSeries.GetObject(index);
        fSeries.RemoveObjectAt(index);
        fInfos.RemoveItemAt(index);
    }
    BroadcastMessage(kCPGraphMessage, 1, &count);
}

int16_t CPGraph::GetSeriesCount() const
{
    return int16_t(fSeries.GetCount());
}

void CPGraph::SetSerieInfo(int16_t serie, ConstStringPtr name, const RGBColor& color)
{
    if (HasSerie(serie)) {
        // The whole record is read before writing so that the subtitle survives.
        CPGraphSerieInfos infos;
        fInfos.GetItem(uint32_t(serie), infos);
        CPCopyGraphText(name, infos.name);
        infos.color = color;
        fInfos.SetItem(uint32_t(serie), infos);
    }
    BroadcastMessage(kCPGraphMessage, 2, &serie);
    BroadcastMessage(kCPGraphMessage, 3, &serie);
}

void CPGraph::GetSerieName(int16_t serie, StringPtr out) const
{
    if (!HasSerie(serie))
        return;
    CPGraphSerieInfos infos;
    fInfos.GetItem(uint32_t(serie), infos);
    std::memcpy(out, infos.name, size_t(infos.name[0]) + 1);
}

void CPGraph::SetSerieSubtitle(int16_t serie, ConstStringPtr text)
{
    if (HasSerie(serie)) {
        CPGraphSerieInfos infos;
        fInfos.GetItem(uint32_t(serie), infos);
        CPCopyGraphText(text, infos.subtitle);
        fInfos.SetItem(uint32_t(serie), infos);
    }
    BroadcastMessage(kCPGraphMessage, 2, &serie);
}

void CPGraph::GetSerieSubtitle(int16_t serie, StringPtr out) const
{
    if (!HasSerie(serie))
        return;
    CPGraphSerieInfos infos;
    fInfos.GetItem(uint32_t(serie), infos);
    std::memcpy(out, infos.subtitle, size_t(infos.subtitle[0]) + 1);
}

void CPGraph::GetSerieColor(int16_t serie, RGBColor& out) const
{
    if (!HasSerie(serie))
        return;
    CPGraphSerieInfos infos;
    fInfos.GetItem(uint32_t(serie), infos);
    out = infos.color;
}

// The series must exist, which both callers check. UINT32_MAX as last means the whole series,
// because it is clipped to the item count. Items 5 and -3 sum to 2, or to 8 with absolute.
double CPGraph::SumItems(int16_t serie, uint32_t last, bool absolute) const
{
    const CPGraphSerie& items = *fSeries.GetObject(uint32_t(serie));
    double sum = 0;
    last = std::min(last, items.GetCount());
    for (uint32_t i = 1; i <= last; ++i) {
        CPGraphItem item;
        items.GetItem(i, item);
        sum += absolute ? std::fabs(item.value) : item.value;
    }
    return sum;
}

double CPGraph::GetSerieTotal(int16_t serie, bool absolute)
{
    return HasSerie(serie) ? SumItems(serie, UINT32_MAX, absolute) : 0;
}

double CPGraph::GetSerieSubtotal(int16_t serie, int16_t last, bool absolute)
{
    // A negative last must stop here: cast to unsigned it would become huge and sum the whole
    // series.
    return HasSerie(serie) && last > 0 ? SumItems(serie, uint32_t(last), absolute) : 0;
}

void CPGraph::ClearAllValues()
{
    for (uint32_t i = 1; i <= fSeries.GetCount(); ++i)
        fSeries.GetObject(i)->RemoveAllItems();
    fItemCount = 0;
    fMinValue = fMaxValue = 0;
    fExtremesValid = fScaleValid = true;
    int16_t count = 0;
    BroadcastMessage(kCPGraphMessage, 4, &count);
}

void CPGraph::ClearSerieValues(int16_t serie)
{
    if (HasSerie(serie)) {
        fSeries.GetObject(uint32_t(serie))->RemoveAllItems();
        // Other series may still hold the extremes, so these are searched again on the next
        // request rather than set to 0.
        fExtremesValid = fScaleValid = false;
    }
    int16_t data[2] = {serie, 0};
    BroadcastMessage(kCPGraphMessage, 6, data);
}

int16_t CPGraph::GetItemCount() const
{
    return int16_t(fItemCount);
}

void CPGraph::SetLabel(int16_t index, ConstStringPtr text)
{
    CPGraphLabel label;
    CPCopyGraphText(text, label.text);
    // With two labels and index 5, empty labels fill 3 and 4 before the text goes in at 5.
    if (index > int32_t(fLabels.GetCount())) {
        while (int32_t(fLabels.GetCount()) < index - 1)
            fLabels.AddItem(CPGraphLabel{});
        fLabels.AddItem(label);
    } else {
        fLabels.SetItem(uint32_t(index), label);
    }
    BroadcastMessage(kCPGraphMessage, 5, label.text);
}

void CPGraph::GetLabel(int16_t index, StringPtr out) const
{
    out[0] = 0;
    if (index > int32_t(fLabels.GetCount()))
        return;
    CPGraphLabel label;
    fLabels.GetItem(uint32_t(index), label);
    std::memcpy(out, label.text, size_t(label.text[0]) + 1);
}

double CPGraph::SetItem(int16_t serie, int16_t index, const RGBColor& color, double value)
{
    if (HasSerie(serie)) {
        CPGraphSerie& items = *fSeries.GetObject(uint32_t(serie));
        const int32_t count = int32_t(items.GetCount());
        // A new item can only widen the extremes, so they are updated in place. The zero padding
        // needs no check, since the range includes 0 from the start.
        if (count < index) {
            for (int32_t i = count; i < index - 1; ++i)
                items.AddItem(CPGraphItem{});
            items.AddItem(CPGraphItem{value, color});
            fItemCount = std::max<int32_t>(fItemCount, index);
            fMinValue = std::min(fMinValue, value);
            fMaxValue = std::max(fMaxValue, value);
        } else {
            items.SetItem(uint32_t(int32_t(index)), CPGraphItem{value, color});
            // The replaced value may have been the minimum or maximum, which only a rescan can
            // tell.
            fExtremesValid = false;
        }
        fScaleValid = false;
    }
    int16_t data[2] = {serie, index};
    BroadcastMessage(kCPGraphMessage, 6, data);
    return value;
}

void CPGraph::SetValue(int16_t serie, int16_t index, double value)
{
    // GetItem leaves color alone when there is no such item, so a new item gets the default
    // colour.
    double present = 0;
    RGBColor color;
    GetItem(serie, index, present, color);
    SetItem(serie, index, color, value);
}

bool CPGraph::GetItem(int16_t serie, int16_t index, double& value, RGBColor& color) const
{
    if (!HasSerie(serie))
        return false;
    const CPGraphSerie& items = *fSeries.GetObject(uint32_t(serie));
    if (index > int32_t(items.GetCount()))
        return false;
    CPGraphItem item;
    items.GetItem(uint32_t(int32_t(index)), item);
    value = item.value;
    color = item.color;
    return true;
}

bool CPGraph::GetValue(int16_t serie, int16_t index, double& value) const
{
    RGBColor color;
    return GetItem(serie, index, value, color);
}

double CPGraph::GetMinValue()
{
    ComputeMinMax();
    return fMinValue;
}

double CPGraph::GetMaxValue()
{
    ComputeMinMax();
    return fMaxValue;
}

double CPGraph::GetScaleMin(int16_t& mantissa, int16_t& power)
{
    ComputeScale();
    mantissa = fScaleMinMantissa;
    power = fScalePower;
    return mantissa * std::pow(10.0, power);
}

double CPGraph::GetScaleMax(int16_t& mantissa, int16_t& power)
{
    ComputeScale();
    mantissa = fScaleMaxMantissa;
    power = fScalePower;
    return mantissa * std::pow(10.0, power);
}

void CPGraph::ComputeMinMax()
{
    if (fExtremesValid)
        return;
    // Starting from 0 keeps zero in the range: values 5 and 9 give 0 to 9.
    fMinValue = fMaxValue = 0;
    for (uint32_t s = 1; s <= fSeries.GetCount(); ++s) {
        const CPGraphSerie& items = *fSeries.GetObject(s);
        for (uint32_t i = 1; i <= items.GetCount(); ++i) {
            CPGraphItem item;
            items.GetItem(i, item);
            fMaxValue = std::max(fMaxValue, item.value);
            fMinValue = std::min(fMinValue, item.value);
        }
    }
    fExtremesValid = true;
}

// Finds one power of ten for both ends of the scale, with whole mantissas rounded outwards. With a
// minimum of 0, a maximum of 95 is divided to 9.5 and rounded up, giving 10 x 10^1. The power
// never goes below 0, so 0.3 gives 1 x 10^0.
void CPGraph::ComputeScale()
{
    if (fScaleValid)
        return;
    double mn = GetMinValue();
    double mx = GetMaxValue();
    int16_t p = 0;
    while (mn <= -10) {
        mn /= 10;
        ++p;
    }
    int16_t q = 0;
    while (mx >= 10) {
        mx /= 10;
        ++q;
    }
    fScaleMinMantissa = int16_t(std::floor(mn));
    fScaleMaxMantissa = int16_t(std::ceil(mx));
    // The larger power wins and the other end becomes one unit of it, which is enough because that
    // end is smaller than the unit: -30 and 250 give p = 1, q = 2 and a scale from -100 to 300.
    if (p == q) {
        fScalePower = p;
    } else if (p < q) {
        fScalePower = q;
        fScaleMinMantissa = -1;
    } else {
        fScalePower = p;
        fScaleMaxMantissa = 1;
    }
    fScaleValid = true;
}
