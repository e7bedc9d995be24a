// Forms that own one record of type R: loading shows the owned record,
// saving writes the items back into it, and the defaults show a fresh
// record (InitData) without touching the owned one, so nothing is stored
// before a save. The owner variant also keeps the document the record
// belongs to; its page copies the document's record in its constructor and
// stores it back from SaveToRecord.
#pragma once

#include "ui/CPFormView.h"

template <class R>
class CPFormViewWithData_T : public CPFormView {
public:
    CPFormViewWithData_T(CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left, int16_t top,
                         int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
        : CPFormView(window, container, id, left, top, width, height, autoresize, ownerForm)
    {
    }

    void LoadValues() override { LoadFromRecord(fData); }
    void SaveValues() override { SaveToRecord(fData); }
    void ResetDefaults() override
    {
        R fresh{};
        InitData(fresh);
        LoadFromRecord(fresh);
    }

    virtual void LoadFromRecord(const R& record) = 0;
    virtual void SaveToRecord(R& record) = 0;
    // The record type's defaults; value-initialised here.
    virtual void InitData(R& record) { record = R{}; }

    const R& GetData() const { return fData; }

protected:
    R fData{};
};

template <class Owner, class R>
class CPFormViewWithDataOwner_T : public CPFormViewWithData_T<R> {
public:
    CPFormViewWithDataOwner_T(Owner& owner, CPWindow* window, CPPaneContainer* container, int32_t id, int16_t left,
                              int16_t top, int16_t width, int16_t height, uint64_t autoresize, CPFormView* ownerForm)
        : CPFormViewWithData_T<R>(window, container, id, left, top, width, height, autoresize, ownerForm),
          fOwner(owner)
    {
    }

    Owner& GetOwner() const { return fOwner; }

protected:
    Owner& fOwner;
};
