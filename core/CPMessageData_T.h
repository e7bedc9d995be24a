// The data of a broadcast message read by its sub-code: a message family
// names the kind of data each of its codes carries (KindOf), and a reader
// answers the data as a type only under the codes of that kind, null under
// any other, so that no listener reads one code's data as another's.
#pragma once

#include <cstdint>

template <class Kind, Kind (*KindOf)(int32_t)>
class CPMessageData_T {
public:
    CPMessageData_T(int32_t code, void* data) : fCode(code), fData(data) {}

protected:
    template <class T>
    T* As(Kind kind) const
    {
        return KindOf(fCode) == kind ? static_cast<T*>(fData) : nullptr;
    }

private:
    int32_t fCode;
    void* fData;
};
