/*
 * Keeps both ends of the lifetime link in step: a dependant enters its controller's list when
 * built and leaves it when destroyed, and a dying controller deletes those still listed, so they
 * must come from new.
 */
#include "core/CPLifeControler.h"

#include <memory>

CPLifeControler::CPLifeControler() : fDependants(5) {}

CPLifeControler::~CPLifeControler()
{
    try {
        DeleteDependants();
    } catch (...) {
    }
}

void CPLifeControler::AddDependant(CPLifeDependant* dependant)
{
    if (dependant)
        fDependants.AddObjectUnique(dependant);
}

bool CPLifeControler::RemoveDependant(CPLifeDependant* dependant) { return fDependants.RemoveObject(dependant); }

void CPLifeControler::DeleteDependants()
{
    // The count is read again on each turn, since a dependant's destructor may change the list.
    while (fDependants.GetCount() > 0) {
        // Out of the list first, so its own unregistering finds nothing.
        std::unique_ptr<CPLifeDependant> dependant(fDependants.GetObject(1));
        fDependants.RemoveObjectAt(1);
    }
}

CPLifeDependant::CPLifeDependant(CPLifeControler* controler) : fControler(controler)
{
    if (fControler)
        fControler->AddDependant(this);
}

CPLifeDependant::~CPLifeDependant()
{
    if (fControler) {
        // An exception that left a destructor would end the program.
        try {
            fControler->RemoveDependant(this);
        } catch (...) {
        }
    }
}

void CPLifeDependant::SetLifeControler(CPLifeControler* controler)
{
    if (controler == fControler)
        return;
    if (fControler)
        fControler->RemoveDependant(this);
    fControler = controler;
    if (fControler)
        fControler->AddDependant(this);
}
