// The lifetime link: a controller deletes its dependants when it dies.
#pragma once

#include "core/CPArray.h"

class CPLifeDependant;

class CPLifeControler {
public:
    CPLifeControler();
    virtual ~CPLifeControler();
    CPLifeControler(const CPLifeControler&) = delete;
    CPLifeControler& operator=(const CPLifeControler&) = delete;

    // Ignores null and a dependant already present.
    void AddDependant(CPLifeDependant* dependant);
    // Removes the first entry; returns whether it was there.
    bool RemoveDependant(CPLifeDependant* dependant);
    // Deletes the dependants first-registered first; each entry leaves the list
    // before its deletion, so dependants that add or delete others are handled.
    void DeleteDependants();

    const CPObjectArray_T<CPLifeDependant>& GetDependants() const { return fDependants; }

private:
    CPObjectArray_T<CPLifeDependant> fDependants;
};

// Owned by its controller once built with one.
class CPLifeDependant {
public:
    explicit CPLifeDependant(CPLifeControler* controler);
    virtual ~CPLifeDependant();
    CPLifeDependant(const CPLifeDependant&) = delete;
    CPLifeDependant& operator=(const CPLifeDependant&) = delete;

    CPLifeControler* GetLifeControler() const { return fControler; }
    // Leaves its controller for another (null: none).
    void SetLifeControler(CPLifeControler* controler);

private:
    CPLifeControler* fControler;
};
