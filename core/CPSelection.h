// A stored selection: one handle holding a header and criteria, each a
// subject, an operator, a comparator and a typed parameter, written in the
// byte order of a data format. The application gives the subjects their
// meaning and compares through a callback; this class only builds, walks,
// checks and evaluates the block.
#pragma once

#include "core/CPDataFormat.h"
#include "core/CPHandle.h"

#include <cstdint>

enum : uint8_t {
    kCPSelectionAnd = 0,
    kCPSelectionOr = 1,
    kCPSelectionAndNot = 2,
};

enum : uint8_t {
    kCPSelParamList = 1,
    kCPSelParamRange = 2,
    kCPSelParamSelection = 3,
    kCPSelParamBoolean = 4,
    kCPSelParamByte = 5,
    kCPSelParamShort = 6,
    kCPSelParamLong = 7,
    kCPSelParamWide = 8,
    kCPSelParamText = 9,
    kCPSelParamResID = 10,
    kCPSelParamDouble = 11,
};

// Comparators fixed by the range evaluation.
enum : uint8_t {
    kCPSelGreater = 2,
    kCPSelGreaterOrEqual = 3,
};

// The six-byte head of every parameter block.
struct CPSelectionParam {
    uint8_t version = 0;
    uint8_t pType = 0;
    int32_t size = 0;
    static constexpr uint32_t kBytes = 6;
};

// The twelve bytes read at a criterion: its head and its parameter's head.
struct CPSelectionCriteria {
    uint8_t version = 0;
    uint8_t op = 0;
    int16_t subject = 0;
    bool negative = false;
    uint8_t comparator = 0;
    CPSelectionParam param;
    static constexpr uint32_t kBytes = 12;
};

struct CPSelectionListHeader {
    uint8_t version = 0;
    uint8_t op = 0; // 0: every item must match; any other: one item must
    int16_t count = 0;
    static constexpr uint32_t kBytes = 4;
};

struct CPSelectionRangeHeader {
    uint8_t version = 0;
    bool includeLimits = false;
    static constexpr uint32_t kBytes = 2;
};

// Answers one comparison with the negative flag applied; it may read the
// parameter's data from pos (the evaluator moves past it in any case).
using CPSelectionCompareProc = bool (*)(void* context1, void* context2, Handle block, const CPDataFormat& format,
                                        int16_t subject, bool negative, uint8_t comparator,
                                        const CPSelectionParam& param, uint32_t& pos);

// The header record and the operations on whole blocks. Building raises
// CPException when memory runs out; the blocks returned belong to the caller.
struct CPSelection {
    uint8_t version = 0;
    uint8_t reserved = 0;
    int16_t count = 0;
    static constexpr uint32_t kBytes = 4;

    // Nested selections and lists deeper than this fail Check.
    static constexpr int kMaxDepth = 16;

    static void Clear(CPSelection& header) { header = CPSelection(); }

    // Building.
    static Handle Create(const CPDataFormat& format);
    static Handle NewParam(const CPDataFormat& format, uint8_t pType, const void* data, int32_t size);
    static Handle NewParamFromHandle(const CPDataFormat& format, uint8_t pType, Handle block);
    static Handle NewList(const CPDataFormat& format, uint8_t listOp);
    static void AddListItem(const CPDataFormat& format, Handle list, Handle item);
    static Handle NewRange(const CPDataFormat& format, bool includeLimits);
    static void AddRangeItem(const CPDataFormat& format, Handle range, Handle bound);
    static Handle NewCriteria(const CPDataFormat& format, uint8_t op, int16_t subject, bool negative,
                              uint8_t comparator, Handle param);
    static void AddCriteria(const CPDataFormat& format, Handle selection, Handle criteria);

    // Reading: each advances pos. Positions and sizes are trusted only in
    // that no byte outside the block is ever read: a block from storage
    // goes through Check first.
    static bool ReadHeader(Handle block, const CPDataFormat& format, CPSelection& out, uint32_t& pos);
    // The header of a selection nested at pos, which it advances.
    static void ReadHeaderAt(Handle block, const CPDataFormat& format, CPSelection& out, uint32_t& pos);
    static void ReadCriteria(Handle block, const CPDataFormat& format, CPSelectionCriteria& out, uint32_t& pos);
    static void ReadParam(Handle block, const CPDataFormat& format, CPSelectionParam& out, uint32_t& pos);
    static void ReadListHeader(Handle block, const CPDataFormat& format, CPSelectionListHeader& out,
                               uint32_t& pos);
    static void ReadRangeHeader(Handle block, CPSelectionRangeHeader& out, uint32_t& pos);
    // Copies min(capacity, size) bytes when the type is the wanted one.
    static void ReadParamData(Handle block, const CPSelectionParam& param, uint8_t wanted, void* destination,
                              uint32_t capacity, uint32_t& pos);
    // A type 9 text into a 256-byte buffer, in the host's character set;
    // empty for another type.
    static void ReadText(Handle block, const CPDataFormat& format, const CPSelectionParam& param,
                         StringPtr destination, uint32_t& pos);
    static double ReadAmount(Handle block, const CPDataFormat& format, const CPSelectionParam& param, uint32_t& pos);
    // A date: type 7 in the host's date base, or a type 9 date formula.
    static CPDate ReadLong(Handle block, const CPDataFormat& format, const CPSelectionParam& param, uint32_t& pos);
    static Handle ReadParamHandle(Handle block, const CPSelectionParam& param, uint32_t& pos);
    static void SkipParam(Handle block, const CPDataFormat& format, uint32_t& pos);
    static void SkipParamData(const CPSelectionParam& param, uint32_t& pos);

    // Editing and checking.
    static bool FindCriteria(Handle block, const CPDataFormat& format, int16_t subject, CPSelectionCriteria& out,
                             uint32_t& pos);
    // pos: the criterion's parameter data, as FindCriteria leaves it.
    static void RemoveCriteria(Handle block, const CPDataFormat& format, const CPSelectionCriteria& criteria,
                               uint32_t pos);
    static bool Check(Handle block, const CPDataFormat& format);

    // Whether the record of the contexts matches; pos is the position after
    // the header. The block must have passed Check.
    static bool Evaluate(void* context1, void* context2, Handle block, const CPDataFormat& format,
                         const CPSelection& header, uint32_t pos, CPSelectionCompareProc compare);

    // The same selection written in another data format (byte order, date
    // base and character set).
    static Handle CopyToFormat(Handle block, const CPDataFormat& from, const CPDataFormat& to);
};
