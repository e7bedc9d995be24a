// Chains of variable providers and the replacement of the variables written
// between two marks in a text: «Date» in labels, <Nom> in e-mail texts.
// A provider answers its own names and passes the others to the next one
// (not owned, may be null). Variable names compare exactly.
#pragma once

#include "core/CPHandle.h"
#include "core/CPTypes.h"

// String list of the standard variables ("name|description").
inline constexpr int16_t kCPVariablesList = 265;
// The marks of labels and texts (Mac Roman « and »), and of e-mail texts.
inline constexpr unsigned char kCPVariableOpenMark = 0xC7;
inline constexpr unsigned char kCPVariableCloseMark = 0xC8;
// A name starting with "¿" (Mac Roman) is a question put to the user.
inline constexpr unsigned char kCPQuestionMark = 0xC0;

struct CPVariableInfo {
    Str31 name = {0};
    Str31 description = {0};
    bool valid = false;
};

class CPVariablesProvider {
public:
    CPVariablesProvider(CPVariablesProvider* next, int16_t count);
    CPVariablesProvider(CPVariablesProvider* next, int16_t list, int16_t first, int16_t last);
    virtual ~CPVariablesProvider() = default;

    virtual int16_t GetVariableCount();
    // An empty record (valid false) beyond the chain's count.
    virtual void GetVariableInfo(int16_t n, CPVariableInfo& info);
    // askAllowed: whether the user may be asked (false for batch filling).
    // The base forwards to the next provider.
    virtual bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value);

protected:
    bool ForwardValue(ConstStringPtr name, bool askAllowed, StringPtr value);

    CPVariablesProvider* fNext;
    int16_t fCount;
    int16_t fListId = 0;
    int16_t fFirstItem = 0;
    int16_t fLastItem = 0;
};

// «Date», «Mois», «Année» and the questions «¿...» (list 265). It ends its
// chain: a name it does not know is not found.
class CPStandardVariables : public CPVariablesProvider {
public:
    CPStandardVariables();
    bool GetVariableValue(ConstStringPtr name, bool askAllowed, StringPtr value) override;
};

// Whether name equals, exactly, the part of text before its first "|" (or
// the whole text without one).
bool CPMatchesItemName(ConstStringPtr name, ConstStringPtr text);
bool CPMatchesListItemName(ConstStringPtr name, int16_t list, int16_t index);

// Replaces each name between the marks by its value; a name no provider
// knows stays as written. The result is cut at 255 characters.
void CPReplaceVariables(StringPtr text, bool askAllowed, CPVariablesProvider* provider, unsigned char openMark,
                        unsigned char closeMark);
// The same over a text of any length, into a new handle that the caller
// owns; a variable left open at the end is dropped.
Handle CPReplaceVariablesInHandle(Handle text, bool askAllowed, CPVariablesProvider* provider,
                                  unsigned char openMark, unsigned char closeMark);
