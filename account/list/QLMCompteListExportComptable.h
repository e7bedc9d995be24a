// The register's accounting export (1029): the application installs the
// assistant that the register's command opens.
#pragma once

class QLMCompteList;

class QLMCompteExportComptable {
public:
    virtual ~QLMCompteExportComptable() = default;
    // Opens the one-account export assistant over the register's account.
    virtual void OpenExportComptable(QLMCompteList& list) = 0;
};
// Installs the assistant (not owned; null removes it); returns the previous one.
QLMCompteExportComptable* QLMSetCompteExportComptable(QLMCompteExportComptable* opener);
QLMCompteExportComptable* QLMGetCompteExportComptable();
