// The mark of an object that shows what lies behind a table cell, such as a
// detail list's filter: a table hands one over for a cell it opens, and the
// one who takes it deletes it through this base.
#pragma once

class CPCellViewer {
public:
    virtual ~CPCellViewer() = default;

protected:
    CPCellViewer() = default;
    CPCellViewer(const CPCellViewer&) = default;
    CPCellViewer& operator=(const CPCellViewer&) = default;
};
