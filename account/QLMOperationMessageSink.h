// The receiving end of an account's operation messages ('CPTE' 6 to 11):
// whoever follows the operations of an account implements it and hands the
// messages to QLMForwardOperationMessage.
#pragma once

#include "account/QLMCompteMessages.h"

class QLMOperationMessageSink {
public:
    virtual ~QLMOperationMessageSink() = default;
    virtual void OperationAdded(const Operation& op) = 0;
    virtual void OperationChanged(const Operation& oldOp, const Operation& newOp) = 0;
    virtual void OperationDeleted(const Operation& op) = 0;
    virtual void SousOperationAdded(const Operation& op, const SousOperation& sousOp) = 0;
    virtual void SousOperationChanged(const Operation& op, const SousOperation& oldSousOp,
                                      const SousOperation& newSousOp) = 0;
    virtual void SousOperationDeleted(const Operation& op, const SousOperation& sousOp) = 0;
};

// False when the sub-code is not one of the six or there is no data.
inline bool QLMForwardOperationMessage(int32_t subCode, void* data, QLMOperationMessageSink& sink)
{
    const QLMCompteMessageData message(subCode, data);
    if (!data)
        return false;
    switch (subCode) {
    case kCpteOperationAdded: sink.OperationAdded(*message.Operation()->operation); return true;
    case kCpteOperationChanged: {
        const QLMCpteOperationChangeMsg* m = message.OperationChange();
        sink.OperationChanged(*m->oldOperation, *m->newOperation);
        return true;
    }
    case kCpteOperationDeleted: sink.OperationDeleted(*message.Operation()->operation); return true;
    case kCpteSousOperationAdded: {
        const QLMCpteSousOperationMsg* m = message.SousOperation();
        sink.SousOperationAdded(*m->operation, *m->sousOperation);
        return true;
    }
    case kCpteSousOperationChanging: {
        const QLMCpteSousOperationChangeMsg* m = message.SousOperationChange();
        sink.SousOperationChanged(*m->operation, *m->oldSousOperation, *m->newSousOperation);
        return true;
    }
    case kCpteSousOperationDeleted: {
        const QLMCpteSousOperationMsg* m = message.SousOperation();
        sink.SousOperationDeleted(*m->operation, *m->sousOperation);
        return true;
    }
    default: return false;
    }
}
