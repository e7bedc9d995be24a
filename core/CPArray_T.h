// Typed forms of the arrays: thin wrappers that route through the untyped
// virtual slots, so that overrides keep acting.
#pragma once

#include "core/CPArray.h"

#include <cstring>
#include <utility>

// Typed access over an untyped array base (CPArray or CPBroadcastArray).
template <class T, class Base>
class CPTypedArray : public Base {
public:
    using MatchProc = bool (*)(const T& key, const T& item, uint32_t index, void* context);
    using ForEachProc = void (*)(T& item, uint32_t index, void* context, bool& stop);
    using CompareProc = int32_t (*)(const T& a, const T& b, uint32_t index, void* context);

    using Base::AddItem;
    using Base::FindItem;
    using Base::FlipItemAfterRead;
    using Base::FlipItemForWrite;
    using Base::ForEach;
    using Base::ForEachInRange;
    using Base::GetItem;
    using Base::InsertItemAt;
    using Base::InsertSorted;
    using Base::SearchSorted;
    using Base::SetItem;
    using Base::Sort;

    void SetItem(uint32_t index, const T& item) { this->SetItem(index, static_cast<const void*>(&item)); }
    void GetItem(uint32_t index, T& item) const { this->GetItem(index, static_cast<void*>(&item)); }
    void AddItem(const T& item, uint32_t* outIndex = nullptr) { this->AddItem(static_cast<const void*>(&item), outIndex); }
    void InsertItemAt(uint32_t index, const T& item) { this->InsertItemAt(index, static_cast<const void*>(&item)); }

    // Untyped hooks forward to the typed ones; the element may sit unaligned
    // in a flattened buffer, so it is converted through an aligned copy.
    void FlipItemForWrite(void* item, const CPDataFormat* format) override
    {
        T copy;
        std::memcpy(static_cast<void*>(&copy), item, sizeof(T));
        FlipItemForWrite(copy, format);
        std::memcpy(item, static_cast<const void*>(&copy), sizeof(T));
    }
    void FlipItemAfterRead(void* item, const CPDataFormat* format) override
    {
        T copy;
        std::memcpy(static_cast<void*>(&copy), item, sizeof(T));
        FlipItemAfterRead(copy, format);
        std::memcpy(item, static_cast<const void*>(&copy), sizeof(T));
    }
    // Typed hooks: nothing unless a record array converts its records here.
    virtual void FlipItemForWrite(T&, const CPDataFormat*) {}
    virtual void FlipItemAfterRead(T&, const CPDataFormat*) {}

    bool FindItem(const T& key, void* context, MatchProc match, uint32_t* outIndex = nullptr) const
    {
        Typed<MatchProc> t{match, context};
        return this->FindItem(static_cast<const void*>(&key), &t, &MatchThunk, outIndex);
    }
    bool Sort(void* context, CompareProc compare)
    {
        Typed<CompareProc> t{compare, context};
        return this->Sort(&t, &CompareThunk);
    }
    uint32_t InsertSorted(const T& item, void* context, CompareProc compare)
    {
        Typed<CompareProc> t{compare, context};
        return this->InsertSorted(static_cast<const void*>(&item), &t, &CompareThunk);
    }
    bool SearchSorted(const T& key, void* context, CompareProc compare, uint32_t* outIndex, bool* outFound) const
    {
        Typed<CompareProc> t{compare, context};
        return this->SearchSorted(static_cast<const void*>(&key), &t, &CompareThunk, outIndex, outFound);
    }
    bool ForEach(void* context, ForEachProc function)
    {
        Typed<ForEachProc> t{function, context};
        return this->ForEach(&t, &ForEachThunk);
    }
    bool ForEachInRange(void* context, uint32_t first, uint32_t last, ForEachProc function)
    {
        Typed<ForEachProc> t{function, context};
        return this->ForEachInRange(&t, first, last, &ForEachThunk);
    }

protected:
    template <class... Args>
    explicit CPTypedArray(Args&&... args) : Base(std::forward<Args>(args)...)
    {
    }

private:
    template <class P>
    struct Typed {
        P proc;
        void* context;
    };
    static bool MatchThunk(const void* key, const void* item, uint32_t index, void* context)
    {
        auto* t = static_cast<Typed<MatchProc>*>(context);
        return t->proc(*static_cast<const T*>(key), *static_cast<const T*>(item), index, t->context);
    }
    static int32_t CompareThunk(const void* a, const void* b, uint32_t index, void* context)
    {
        auto* t = static_cast<Typed<CompareProc>*>(context);
        return t->proc(*static_cast<const T*>(a), *static_cast<const T*>(b), index, t->context);
    }
    static void ForEachThunk(void* item, uint32_t index, void* context, bool& stop)
    {
        auto* t = static_cast<Typed<ForEachProc>*>(context);
        t->proc(*static_cast<T*>(item), index, t->context, stop);
    }
};

// An array of T (element size sizeof(T)).
template <class T>
class CPArray_T : public CPTypedArray<T, CPArray> {
public:
    explicit CPArray_T(uint32_t growStep = 5) : CPTypedArray<T, CPArray>(uint32_t(sizeof(T)), growStep) {}
};

// An array of records whose type converts itself to and from a data format:
// the functions CPItemToFormat (T&, const CPDataFormat*) and
// CPItemFromFormat (T&, const CPDataFormat*), found next to T.
template <class T>
class CPEncodableArray_T : public CPArray_T<T> {
public:
    explicit CPEncodableArray_T(uint32_t growStep = 5) : CPArray_T<T>(growStep) {}

    using CPArray_T<T>::FlipItemForWrite;
    using CPArray_T<T>::FlipItemAfterRead;
    void FlipItemForWrite(T& item, const CPDataFormat* format) override { CPItemToFormat(item, format); }
    void FlipItemAfterRead(T& item, const CPDataFormat* format) override { CPItemFromFormat(item, format); }
};

// An array of pointers to T; the objects are never owned.
template <class T>
class CPObjectArray_T : public CPObjectArray {
public:
    explicit CPObjectArray_T(uint32_t growStep = 5) : CPObjectArray(growStep) {}

    using MatchProc = bool (*)(const void* key, T* object, uint32_t index, void* context);

    void SetObject(uint32_t index, T* object) { CPObjectArray::SetObject(index, Erase(object)); }
    T* GetObject(uint32_t index) const { return static_cast<T*>(CPObjectArray::GetObject(index)); }
    void AddObject(T* object) { CPObjectArray::AddObject(Erase(object)); }
    bool AddObjectUnique(T* object) { return CPObjectArray::AddObjectUnique(Erase(object)); }
    bool RemoveObject(const T* object) { return CPObjectArray::RemoveObject(Erase(object)); }
    void RemoveObjectAt(uint32_t index) { CPObjectArray::RemoveObjectAt(index); }
    bool FindObject(const T* object, uint32_t* outIndex = nullptr) const
    {
        return CPObjectArray::FindObject(Erase(object), outIndex);
    }
    bool FindObjectBy(const void* key, void* context, MatchProc match, uint32_t* outIndex = nullptr) const
    {
        Typed t{match, context};
        return CPObjectArray::FindObjectBy(key, &t, &MatchThunk, outIndex);
    }

private:
    // Pointers are stored as given, without any adjustment to a base.
    static void* Erase(T* p) { return const_cast<void*>(static_cast<const void*>(p)); }
    static const void* Erase(const T* p) { return static_cast<const void*>(p); }
    struct Typed {
        MatchProc proc;
        void* context;
    };
    static bool MatchThunk(const void* key, void* object, uint32_t index, void* context)
    {
        auto* t = static_cast<Typed*>(context);
        return t->proc(key, static_cast<T*>(object), index, t->context);
    }
};
