#include "account/QLMOperationModelObject.h"

#include "account/QLMCompte.h"
#include "core/CPPString.h"

constexpr OSType kPropSousOpsNbr = CPFourCC("ssop");

QLMOperationModelObject::QLMOperationModelObject(CPModelObject* container, QLMCompte& compte, QLMCompteSets* sets,
                                                 uint32_t position)
    : QLMSchemaHolder(sets), CPDataStructureModelObject(container, &fRecordSchema), fCompte(compte), fSets(sets),
      fPosition(position)
{
}

StringPtr QLMOperationModelObject::GetName(StringPtr out)
{
    Operation op;
    fCompte.ReadOperation(fPosition, op);
    return CPCopyPString(op.Text(Operation::libelle), out);
}

bool QLMOperationModelObject::GetUniqueID(int32_t& out)
{
    out = int32_t(fPosition);
    return true;
}

bool QLMOperationModelObject::GetIndex(int32_t& out)
{
    Operation op;
    uint32_t position = 0;
    int32_t index = 0;
    for (bool more = fCompte.GetFirstOperation(op, position); more; more = fCompte.GetNextOperation(op, position)) {
        ++index;
        if (position == fPosition) {
            out = index;
            return true;
        }
    }
    return false;
}

bool QLMOperationModelObject::CountElements(OSType classCode, int32_t& out)
{
    if (classCode != kQLMClassSousOperation)
        return false;
    Operation op;
    fCompte.ReadOperation(fPosition, op);
    out = op.Get(Operation::sousOpsNbr);
    return true;
}

bool QLMOperationModelObject::GetElementByIndex(OSType classCode, int32_t n, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassSousOperation || n < 1)
        return false;
    Operation op;
    fCompte.ReadOperation(fPosition, op);
    SousOperation sousOp;
    uint32_t position = 0;
    int32_t index = 0;
    for (bool more = fCompte.GetFirstSousOperation(op, sousOp, position); more;
         more = fCompte.GetNextSousOperation(op, sousOp, position))
        if (++index == n) {
            out = std::make_unique<QLMSousOpModelObject>(this, fCompte, fSets, fPosition, position);
            return true;
        }
    return false;
}

bool QLMOperationModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    if (property == kPropSousOpsNbr)
        return false;
    Operation op;
    fCompte.ReadOperation(fPosition, op);
    if (!SetFieldProperty(&op, property, value))
        return false;
    fCompte.ChangeOperation(fPosition, op);
    return true;
}

bool QLMOperationModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    Operation op;
    fCompte.ReadOperation(fPosition, op);
    return GetFieldProperty(&op, property, value) || CPModelObject::GetPropertyValue(property, value);
}

bool QLMOperationModelObject::CreateElement(OSType classCode, std::unique_ptr<CPModelObject>& out)
{
    if (classCode != kQLMClassSousOperation)
        return false;
    SousOperation sousOp;
    InitSousOperation(sousOp);
    uint32_t position = 0;
    fCompte.AddSousOperation(fPosition, sousOp, position);
    out = std::make_unique<QLMSousOpModelObject>(this, fCompte, fSets, fPosition, position);
    return true;
}

bool QLMOperationModelObject::Delete()
{
    fCompte.DeleteOperation(fPosition);
    return true;
}

// ---------------------------------------------------------------------------

QLMSousOpModelObject::QLMSousOpModelObject(CPModelObject* container, QLMCompte& compte, QLMCompteSets* sets,
                                           uint32_t opPosition, uint32_t position)
    : QLMSchemaHolder(sets), CPDataStructureModelObject(container, &fRecordSchema), fCompte(compte),
      fOpPosition(opPosition), fPosition(position)
{
}

StringPtr QLMSousOpModelObject::GetName(StringPtr out)
{
    SousOperation sousOp;
    fCompte.ReadSousOperation(fPosition, sousOp);
    return CPCopyPString(sousOp.Text(SousOperation::libelle), out);
}

bool QLMSousOpModelObject::GetUniqueID(int32_t& out)
{
    out = int32_t(fPosition);
    return true;
}

bool QLMSousOpModelObject::GetIndex(int32_t& out)
{
    Operation op;
    fCompte.ReadOperation(fOpPosition, op);
    SousOperation sousOp;
    uint32_t position = 0;
    int32_t index = 0;
    for (bool more = fCompte.GetFirstSousOperation(op, sousOp, position); more;
         more = fCompte.GetNextSousOperation(op, sousOp, position)) {
        ++index;
        if (position == fPosition) {
            out = index;
            return true;
        }
    }
    return false;
}

bool QLMSousOpModelObject::SetPropertyValue(OSType property, const CPModelValue& value)
{
    SousOperation sousOp;
    fCompte.ReadSousOperation(fPosition, sousOp);
    if (!SetFieldProperty(&sousOp, property, value))
        return false;
    fCompte.ChangeSousOperation(fOpPosition, sousOp, fPosition);
    return true;
}

bool QLMSousOpModelObject::GetPropertyValue(OSType property, CPModelValue& value)
{
    SousOperation sousOp;
    fCompte.ReadSousOperation(fPosition, sousOp);
    return GetFieldProperty(&sousOp, property, value) || CPModelObject::GetPropertyValue(property, value);
}

bool QLMSousOpModelObject::Delete()
{
    fCompte.DeleteSousOperation(fOpPosition, fPosition);
    return true;
}
