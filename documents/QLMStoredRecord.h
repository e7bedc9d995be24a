// How the documents' typed sets initialise their records and convert them
// to and from the file's data format: each record kind uses its own
// initialiser and conversion pair, so a set stores the file's byte order.
#pragma once

#include "storage/CPResourceSet_T.h"

template <class T>
struct QLMStoredRecord;

// The routines Init<T>, <T>ToFormat and <T>FromFormat of a record kind.
#define QLM_STORED_RECORD(T)                                                                  \
    template <>                                                                               \
    struct QLMStoredRecord<T> {                                                               \
        static void Init(T& r) { Init##T(r); }                                                \
        static void ToFormat(T& r, const CPDataFormat& f) { T##ToFormat(r, &f); }             \
        static void FromFormat(T& r, const CPDataFormat& f) { T##FromFormat(r, &f); }         \
    };

// A typed set (Base: a plain, sorted or sortable typed set) over records of kind T.
template <class T, class Base>
class QLMStoredSet_T : public Base {
public:
    using Base::Base;
    using Base::InitRecord;
    void InitRecord(ResID, T& record) override { QLMStoredRecord<T>::Init(record); }
    void ConvertRecordToFormat(ResID, T& record, const CPDataFormat& format) override
    {
        QLMStoredRecord<T>::ToFormat(record, format);
    }
    void ConvertRecordFromFormat(ResID, T& record, const CPDataFormat& format) override
    {
        QLMStoredRecord<T>::FromFormat(record, format);
    }
};
