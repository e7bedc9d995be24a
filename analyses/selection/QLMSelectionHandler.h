// What a selection-mask dialog asks of the document whose operations it
// selects: the sets its criteria name, the variables its label may hold, the
// way its amounts are written, and the saved selections it offers. Any set
// may be missing (null) for a document that has not created it.
#pragma once

#include "core/CPTypes.h"

class CPResourceSet;
class CPVariablesProvider;

class QLMSelectionHandler {
public:
    virtual ~QLMSelectionHandler() = default;

    virtual CPResourceSet* GetModesSet() = 0;
    virtual CPResourceSet* GetCategoriesSet() = 0;
    virtual CPResourceSet* GetAffectationsSet() = 0;
    virtual CPResourceSet* GetDicoSet() = 0;
    virtual CPVariablesProvider* GetVariables() = 0;
    virtual CPResourceSet* GetTiersSet() = 0;
    virtual CPResourceSet* GetAffairesSet() = 0;
    virtual CPResourceSet* GetTauxTVASet() = 0;
    // The group's number settings for the amount fields and summaries.
    virtual int16_t GetDecimals() = 0;
    virtual bool UsesThousandsSeparator() = 0;
};

template <class Mask>
class QLMSelectionHandler_T : public QLMSelectionHandler {
public:
    // The saved masks of the document: offered, stored and deleted by the dialog.
    virtual CPResourceSet* GetSelectionsSet() = 0;
};
