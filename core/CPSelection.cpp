#include "core/CPSelection.h"

#include "core/CPFormula.h"
#include "core/CPPString.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint32_t BlockSize(Handle h) { return h ? CPGetHandleSize(h) : 0; }

bool Fits(Handle h, uint32_t pos, uint32_t count)
{
    const uint32_t size = BlockSize(h);
    return pos <= size && count <= size - pos;
}

uint8_t Get8(Handle h, uint32_t pos) { return Fits(h, pos, 1) ? uint8_t((*h)[pos]) : 0; }

uint16_t Get16(Handle h, uint32_t pos, const CPDataFormat& format)
{
    uint16_t v = 0;
    if (Fits(h, pos, 2))
        std::memcpy(&v, *h + pos, 2);
    return CPDataFormatNeedsSwap(&format) ? CPSwap16(v) : v;
}

uint32_t Get32(Handle h, uint32_t pos, const CPDataFormat& format)
{
    uint32_t v = 0;
    if (Fits(h, pos, 4))
        std::memcpy(&v, *h + pos, 4);
    return CPDataFormatNeedsSwap(&format) ? CPSwap32(v) : v;
}

void Put16(unsigned char* p, uint16_t v, const CPDataFormat& format)
{
    if (CPDataFormatNeedsSwap(&format))
        v = CPSwap16(v);
    std::memcpy(p, &v, 2);
}

void Put32(unsigned char* p, uint32_t v, const CPDataFormat& format)
{
    if (CPDataFormatNeedsSwap(&format))
        v = CPSwap32(v);
    std::memcpy(p, &v, 4);
}

unsigned char* Bytes(Handle h) { return reinterpret_cast<unsigned char*>(*h); }

// The parameter block's size field grows by the bytes appended after it.
void GrowParam(const CPDataFormat& format, Handle param, Handle item)
{
    const uint32_t added = CPGetHandleSize(item);
    CPAppendHandleToHandle(param, item);
    const uint32_t size = Get32(param, 2, format) + added;
    Put32(Bytes(param) + 2, size, format);
}

// One parameter at pos, whose data must end by limit; depth counts the
// lists, ranges and selections it sits in.
bool CheckParam(Handle h, const CPDataFormat& format, uint32_t& pos, uint32_t limit, int depth);

// The header and the criteria of a selection lying in [pos, limit).
bool CheckSelection(Handle h, const CPDataFormat& format, uint32_t pos, uint32_t limit, int depth)
{
    if (depth > CPSelection::kMaxDepth || limit - pos < CPSelection::kBytes || Get8(h, pos) != 0)
        return false;
    const int16_t count = int16_t(Get16(h, pos + 2, format));
    pos += CPSelection::kBytes;
    for (int16_t i = 0; i < count; ++i) {
        if (limit - pos < CPSelectionCriteria::kBytes - CPSelectionParam::kBytes || Get8(h, pos) != 0)
            return false;
        pos += CPSelectionCriteria::kBytes - CPSelectionParam::kBytes;
        if (!CheckParam(h, format, pos, limit, depth))
            return false;
    }
    return true;
}

bool CheckParam(Handle h, const CPDataFormat& format, uint32_t& pos, uint32_t limit, int depth)
{
    if (pos > limit || limit - pos < CPSelectionParam::kBytes || Get8(h, pos) != 0)
        return false;
    const uint8_t type = Get8(h, pos + 1);
    const int32_t size = int32_t(Get32(h, pos + 2, format));
    pos += CPSelectionParam::kBytes;
    if (size < 0 || uint32_t(size) > limit - pos)
        return false;
    const uint32_t data = pos, end = pos + uint32_t(size);
    pos = end;
    switch (type) {
    case kCPSelParamBoolean:
    case kCPSelParamByte:
        return size == 1;
    case kCPSelParamShort:
    case kCPSelParamResID:
        return size == 2;
    case kCPSelParamLong:
        return size == 4;
    case kCPSelParamWide:
    case kCPSelParamDouble:
        return size == 8;
    case kCPSelParamText:
        return size >= 1 && uint32_t(Get8(h, data)) + 1 <= uint32_t(size);
    case kCPSelParamSelection:
        return CheckSelection(h, format, data, end, depth + 1);
    case kCPSelParamList: {
        if (depth >= CPSelection::kMaxDepth || size < int32_t(CPSelectionListHeader::kBytes) || Get8(h, data) != 0)
            return false;
        const int16_t count = int16_t(Get16(h, data + 2, format));
        if (count < 0)
            return false;
        uint32_t item = data + CPSelectionListHeader::kBytes;
        for (int16_t i = 0; i < count; ++i)
            if (!CheckParam(h, format, item, end, depth + 1))
                return false;
        return true;
    }
    case kCPSelParamRange: {
        if (depth >= CPSelection::kMaxDepth || size < int32_t(CPSelectionRangeHeader::kBytes) || Get8(h, data) != 0)
            return false;
        uint32_t bound = data + CPSelectionRangeHeader::kBytes;
        return CheckParam(h, format, bound, end, depth + 1) && CheckParam(h, format, bound, end, depth + 1);
    }
    default:
        return true; // a type of another writer: skipped by its size
    }
}

// Copies one parameter at pos (checked) into the target format.
Handle CopyParam(Handle h, const CPDataFormat& from, const CPDataFormat& to, uint32_t& pos);

Handle CopySelectionAt(Handle h, const CPDataFormat& from, const CPDataFormat& to, uint32_t pos)
{
    CPStackHandle out(CPSelection::Create(to));
    const int16_t count = int16_t(Get16(h, pos + 2, from));
    pos += CPSelection::kBytes;
    for (int16_t i = 0; i < count; ++i) {
        const uint8_t op = Get8(h, pos + 1);
        const int16_t subject = int16_t(Get16(h, pos + 2, from));
        const bool negative = Get8(h, pos + 4) != 0;
        const uint8_t comparator = Get8(h, pos + 5);
        pos += CPSelectionCriteria::kBytes - CPSelectionParam::kBytes;
        CPStackHandle param(CopyParam(h, from, to, pos));
        CPStackHandle criteria(CPSelection::NewCriteria(to, op, subject, negative, comparator, param.GetHandle()));
        CPSelection::AddCriteria(to, out.GetHandle(), criteria.GetHandle());
    }
    return out.Detach();
}

Handle CopyParam(Handle h, const CPDataFormat& from, const CPDataFormat& to, uint32_t& pos)
{
    CPSelectionParam param;
    CPSelection::ReadParam(h, from, param, pos);
    const uint32_t data = pos;
    CPSelection::SkipParamData(param, pos);
    switch (param.pType) {
    case kCPSelParamList: {
        CPStackHandle list(CPSelection::NewList(to, Get8(h, data + 1)));
        const int16_t count = int16_t(Get16(h, data + 2, from));
        uint32_t item = data + CPSelectionListHeader::kBytes;
        for (int16_t i = 0; i < count; ++i) {
            CPStackHandle copy(CopyParam(h, from, to, item));
            CPSelection::AddListItem(to, list.GetHandle(), copy.GetHandle());
        }
        return list.Detach();
    }
    case kCPSelParamRange: {
        CPStackHandle range(CPSelection::NewRange(to, Get8(h, data + 1) != 0));
        uint32_t bound = data + CPSelectionRangeHeader::kBytes;
        for (int i = 0; i < 2; ++i) {
            CPStackHandle copy(CopyParam(h, from, to, bound));
            CPSelection::AddRangeItem(to, range.GetHandle(), copy.GetHandle());
        }
        return range.Detach();
    }
    case kCPSelParamSelection: {
        CPStackHandle nested(CopySelectionAt(h, from, to, data));
        return CPSelection::NewParamFromHandle(to, kCPSelParamSelection, nested.GetHandle());
    }
    case kCPSelParamShort:
    case kCPSelParamResID: {
        unsigned char b[2];
        Put16(b, Get16(h, data, from), to);
        return CPSelection::NewParam(to, param.pType, b, 2);
    }
    case kCPSelParamLong: {
        unsigned char b[4];
        Put32(b, CPConvertDateBetweenFormats(Get32(h, data, from), &from, &to), to);
        return CPSelection::NewParam(to, param.pType, b, 4);
    }
    case kCPSelParamWide: {
        unsigned char b[8];
        Put32(b, Get32(h, data, from), to);
        Put32(b + 4, Get32(h, data + 4, from), to);
        return CPSelection::NewParam(to, param.pType, b, 8);
    }
    case kCPSelParamDouble: {
        uint64_t v;
        std::memcpy(&v, *h + data, 8);
        if (CPDataFormatNeedsSwap(&from) != CPDataFormatNeedsSwap(&to))
            v = CPSwap64(v);
        return CPSelection::NewParam(to, param.pType, &v, 8);
    }
    case kCPSelParamText: {
        Str255 text;
        std::memcpy(text, *h + data, Get8(h, data) + 1u);
        CPConvertPStringBetweenFormats(text, &from, &to);
        // The field keeps its size when the converted text still fits.
        const int32_t size = std::max<int32_t>(param.size, text[0] + 1);
        CPStackHandle out(CPSelection::NewParam(to, param.pType, nullptr, size));
        std::memset(Bytes(out.GetHandle()) + CPSelectionParam::kBytes, 0, uint32_t(size));
        std::memcpy(Bytes(out.GetHandle()) + CPSelectionParam::kBytes, text, text[0] + 1u);
        return out.Detach();
    }
    default:
        return CPSelection::NewParam(to, param.pType, *h + data, param.size);
    }
}

} // namespace

Handle CPSelection::Create(const CPDataFormat& format)
{
    Handle h = CPNewHandle(kBytes);
    std::memset(*h, 0, kBytes);
    (void)format; // a count of 0 reads the same in either byte order
    return h;
}

Handle CPSelection::NewParam(const CPDataFormat& format, uint8_t pType, const void* data, int32_t size)
{
    if (size < 0)
        size = 0;
    Handle h = CPNewHandle(CPSelectionParam::kBytes + uint32_t(size));
    unsigned char* p = Bytes(h);
    p[0] = 0;
    p[1] = pType;
    Put32(p + 2, uint32_t(size), format);
    if (data && size > 0)
        std::memcpy(p + CPSelectionParam::kBytes, data, uint32_t(size));
    return h;
}

Handle CPSelection::NewParamFromHandle(const CPDataFormat& format, uint8_t pType, Handle block)
{
    const uint32_t size = BlockSize(block);
    CPHandleLock lock(block);
    return NewParam(format, pType, block ? *block : nullptr, int32_t(size));
}

Handle CPSelection::NewList(const CPDataFormat& format, uint8_t listOp)
{
    const unsigned char header[CPSelectionListHeader::kBytes] = {0, listOp, 0, 0};
    return NewParam(format, kCPSelParamList, header, sizeof(header));
}

void CPSelection::AddListItem(const CPDataFormat& format, Handle list, Handle item)
{
    GrowParam(format, list, item);
    const uint32_t countPos = CPSelectionParam::kBytes + 2;
    Put16(Bytes(list) + countPos, uint16_t(Get16(list, countPos, format) + 1), format);
}

Handle CPSelection::NewRange(const CPDataFormat& format, bool includeLimits)
{
    const unsigned char header[CPSelectionRangeHeader::kBytes] = {0, uint8_t(includeLimits ? 1 : 0)};
    return NewParam(format, kCPSelParamRange, header, sizeof(header));
}

void CPSelection::AddRangeItem(const CPDataFormat& format, Handle range, Handle bound)
{
    GrowParam(format, range, bound);
}

Handle CPSelection::NewCriteria(const CPDataFormat& format, uint8_t op, int16_t subject, bool negative,
                                uint8_t comparator, Handle param)
{
    unsigned char head[6] = {0, op, 0, 0, uint8_t(negative ? 1 : 0), comparator};
    Put16(head + 2, uint16_t(subject), format);
    Handle h = CPNewHandleWithData(head, sizeof(head));
    CPStackHandle holder(h);
    CPAppendHandleToHandle(h, param);
    return holder.Detach();
}

void CPSelection::AddCriteria(const CPDataFormat& format, Handle selection, Handle criteria)
{
    CPAppendHandleToHandle(selection, criteria);
    Put16(Bytes(selection) + 2, uint16_t(Get16(selection, 2, format) + 1), format);
}

bool CPSelection::ReadHeader(Handle block, const CPDataFormat& format, CPSelection& out, uint32_t& pos)
{
    if (!block)
        return false;
    pos = 0;
    ReadHeaderAt(block, format, out, pos);
    return true;
}

void CPSelection::ReadHeaderAt(Handle block, const CPDataFormat& format, CPSelection& out, uint32_t& pos)
{
    out.version = Get8(block, pos);
    out.reserved = Get8(block, pos + 1);
    out.count = int16_t(Get16(block, pos + 2, format));
    pos += kBytes;
}

void CPSelection::ReadCriteria(Handle block, const CPDataFormat& format, CPSelectionCriteria& out, uint32_t& pos)
{
    out.version = Get8(block, pos);
    out.op = Get8(block, pos + 1);
    out.subject = int16_t(Get16(block, pos + 2, format));
    out.negative = Get8(block, pos + 4) != 0;
    out.comparator = Get8(block, pos + 5);
    pos += 6;
    ReadParam(block, format, out.param, pos);
}

void CPSelection::ReadParam(Handle block, const CPDataFormat& format, CPSelectionParam& out, uint32_t& pos)
{
    out.version = Get8(block, pos);
    out.pType = Get8(block, pos + 1);
    out.size = int32_t(Get32(block, pos + 2, format));
    pos += CPSelectionParam::kBytes;
}

void CPSelection::ReadListHeader(Handle block, const CPDataFormat& format, CPSelectionListHeader& out,
                                 uint32_t& pos)
{
    out.version = Get8(block, pos);
    out.op = Get8(block, pos + 1);
    out.count = int16_t(Get16(block, pos + 2, format));
    pos += CPSelectionListHeader::kBytes;
}

void CPSelection::ReadRangeHeader(Handle block, CPSelectionRangeHeader& out, uint32_t& pos)
{
    out.version = Get8(block, pos);
    out.includeLimits = Get8(block, pos + 1) != 0;
    pos += CPSelectionRangeHeader::kBytes;
}

void CPSelection::ReadParamData(Handle block, const CPSelectionParam& param, uint8_t wanted, void* destination,
                                uint32_t capacity, uint32_t& pos)
{
    const uint32_t size = param.size > 0 ? uint32_t(param.size) : 0;
    if (destination && param.pType == wanted) {
        const uint32_t n = std::min(capacity, size);
        if (Fits(block, pos, n))
            std::memcpy(destination, *block + pos, n);
    }
    pos += size;
}

void CPSelection::ReadText(Handle block, const CPDataFormat& format, const CPSelectionParam& param,
                           StringPtr destination, uint32_t& pos)
{
    destination[0] = 0;
    ReadParamData(block, param, kCPSelParamText, destination, 256, pos);
    if (param.pType == kCPSelParamText && param.size < int32_t(destination[0]) + 1)
        destination[0] = uint8_t(param.size > 0 ? param.size - 1 : 0);
    CPConvertStringFromFormat(destination, &format);
}

double CPSelection::ReadAmount(Handle block, const CPDataFormat& format, const CPSelectionParam& param,
                               uint32_t& pos)
{
    double cents = 0.0;
    if (param.pType == kCPSelParamDouble && param.size >= 8) {
        uint64_t v = 0;
        if (Fits(block, pos, 8))
            std::memcpy(&v, *block + pos, 8);
        if (CPDataFormatNeedsSwap(&format))
            v = CPSwap64(v);
        std::memcpy(&cents, &v, 8);
    } else if (param.pType == kCPSelParamWide && param.size >= 8) {
        const uint64_t high = Get32(block, pos, format), low = Get32(block, pos + 4, format);
        cents = double(int64_t(high << 32 | low));
    }
    SkipParamData(param, pos);
    if (!std::isfinite(cents))
        return 0.0;
    return std::round(cents) / 100.0;
}

CPDate CPSelection::ReadLong(Handle block, const CPDataFormat& format, const CPSelectionParam& param, uint32_t& pos)
{
    if (param.pType == kCPSelParamLong && param.size >= 4) {
        const CPDate date = CPDateFromFormat(Get32(block, pos, format), &format);
        SkipParamData(param, pos);
        return date;
    }
    if (param.pType == kCPSelParamText) {
        Str255 text;
        ReadText(block, format, param, text, pos);
        return CPEvaluateDateFormula(text);
    }
    SkipParamData(param, pos);
    return 0;
}

Handle CPSelection::ReadParamHandle(Handle block, const CPSelectionParam& param, uint32_t& pos)
{
    const uint32_t size = param.size > 0 ? uint32_t(param.size) : 0;
    Handle h = CPNewHandle(size);
    if (Fits(block, pos, size))
        std::memcpy(*h, *block + pos, size);
    pos += size;
    return h;
}

void CPSelection::SkipParam(Handle block, const CPDataFormat& format, uint32_t& pos)
{
    CPSelectionParam param;
    ReadParam(block, format, param, pos);
    SkipParamData(param, pos);
}

void CPSelection::SkipParamData(const CPSelectionParam& param, uint32_t& pos)
{
    pos += param.size > 0 ? uint32_t(param.size) : 0;
}

bool CPSelection::FindCriteria(Handle block, const CPDataFormat& format, int16_t subject, CPSelectionCriteria& out,
                               uint32_t& pos)
{
    CPSelection header;
    if (!ReadHeader(block, format, header, pos))
        return false;
    for (int16_t i = 0; i < header.count; ++i) {
        ReadCriteria(block, format, out, pos);
        if (out.subject == subject)
            return true;
        SkipParamData(out.param, pos);
    }
    return false;
}

void CPSelection::RemoveCriteria(Handle block, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                                 uint32_t pos)
{
    const uint32_t size = criteria.param.size > 0 ? uint32_t(criteria.param.size) : 0;
    const uint32_t total = BlockSize(block);
    if (pos < CPSelectionCriteria::kBytes || pos > total || size > total - pos)
        return;
    const uint32_t after = pos + size;
    std::memmove(*block + pos - CPSelectionCriteria::kBytes, *block + after, total - after);
    CPSetHandleSize(block, total - CPSelectionCriteria::kBytes - size);
    Put16(Bytes(block) + 2, uint16_t(Get16(block, 2, format) - 1), format);
}

bool CPSelection::Check(Handle block, const CPDataFormat& format)
{
    const uint32_t size = BlockSize(block);
    return block && CheckSelection(block, format, 0, size, 0);
}

bool CPSelection::Evaluate(void* context1, void* context2, Handle block, const CPDataFormat& format,
                           const CPSelection& header, uint32_t pos, CPSelectionCompareProc compare)
{
    if (header.count < 1)
        return true;
    bool running = true;
    for (int16_t i = 1; i <= header.count; ++i) {
        CPSelectionCriteria c;
        ReadCriteria(block, format, c, pos);
        const uint32_t end = pos + (c.param.size > 0 ? uint32_t(c.param.size) : 0);
        bool result = false;
        const bool settled = i > 1 && (((c.op == kCPSelectionAnd || c.op == kCPSelectionAndNot) && !running) ||
                                       (c.op == kCPSelectionOr && running));
        if (settled) {
            result = c.op == kCPSelectionOr;
        } else if (c.param.pType == kCPSelParamRange) {
            CPSelectionRangeHeader range;
            ReadRangeHeader(block, range, pos);
            CPSelectionParam bound;
            uint32_t at = pos;
            ReadParam(block, format, bound, at);
            uint32_t next = at + (bound.size > 0 ? uint32_t(bound.size) : 0);
            result = compare(context1, context2, block, format, c.subject, false,
                             range.includeLimits ? kCPSelGreaterOrEqual : kCPSelGreater, bound, at);
            if (result) {
                at = next;
                ReadParam(block, format, bound, at);
                result = compare(context1, context2, block, format, c.subject, true,
                                 range.includeLimits ? kCPSelGreater : kCPSelGreaterOrEqual, bound, at);
            }
            if (c.negative)
                result = !result;
        } else if (c.param.pType == kCPSelParamList) {
            CPSelectionListHeader list;
            ReadListHeader(block, format, list, pos);
            // An empty list: nothing is any of no items, everything is all of them.
            result = list.op == 0;
            for (int16_t k = 0; k < list.count; ++k) {
                CPSelectionParam item;
                ReadParam(block, format, item, pos);
                const uint32_t next = pos + (item.size > 0 ? uint32_t(item.size) : 0);
                uint32_t at = pos;
                result = compare(context1, context2, block, format, c.subject, c.negative, c.comparator, item, at);
                pos = next;
                if (list.op == 0 ? !result : result)
                    break;
            }
        } else {
            uint32_t at = pos;
            result = compare(context1, context2, block, format, c.subject, c.negative, c.comparator, c.param, at);
        }
        pos = end;
        switch (c.op) {
        case kCPSelectionAnd:
            running = i == 1 ? result : running && result;
            break;
        case kCPSelectionOr:
            running = i == 1 ? result : running || result;
            break;
        case kCPSelectionAndNot:
            running = i == 1 ? true : running && !result;
            break;
        default:
            if (i == 1)
                running = false;
            break;
        }
    }
    return running;
}

Handle CPSelection::CopyToFormat(Handle block, const CPDataFormat& from, const CPDataFormat& to)
{
    return CopySelectionAt(block, from, to, 0);
}
