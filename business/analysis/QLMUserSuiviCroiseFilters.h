// The operations behind a cross table's cell, line total or grand total: an
// add-on tests an operation's row and column resources by the group's
// records of their names, as the table counts them, joined to the
// group's filter of a range of months, states, sign and VAT presentation.
// The cell and line-total add-ons keep their resource's name as the group
// renames it.
#pragma once

#include "account/QLMDetailFilterAddOn.h"
#include "analyses/QLMUserDetailFilter.h"
#include "core/CPBroadcaster.h"
#include "core/CPPString.h"

class CPResourceSet;
class QLMUserPreferences;
class QLMUserResourceHandler;

// One axis of an add-on: a handler, its group set and, for a resource line,
// the resource's id (0: the operations without one) and name.
class QLMUserSuiviCroiseAxisTest {
public:
    QLMUserSuiviCroiseAxisTest(QLMUserResourceHandler& handler, ResID id);

    // The group's record an operation counts under, by the name of its own
    // (0: none, or a name the group does not hold), as the table counts it.
    ResID ResourceOf(QLMCompte& compte, const Operation& op) const;
    ResID ResourceOf(QLMCompte& compte, const Operation& op, const SousOperation& sousOp) const;
    // The line's test: the none line (id 0) takes what counts under 0.
    bool Matches(ResID groupId) const { return groupId == fId; }
    static bool IsKnown(ResID groupId) { return groupId != 0; }
    void ReadName();
    void AppendName(StringPtr text) const;
    CPResourceSet* GetSet() const { return fSet; }
    ResID GetId() const { return fId; }

private:
    QLMUserResourceHandler& fHandler;
    CPResourceSet* fSet;
    ResID fId;
    CPPString fName;
};

class QLMUserSuiviCroiseCellFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    QLMUserSuiviCroiseCellFilterAddOn(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                                      QLMUserResourceHandler& columns, ResID row, ResID column);
    ~QLMUserSuiviCroiseCellFilterAddOn() override;
    void AppendDescription(StringPtr text) override;
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMUserSuiviCroiseAxisTest fRow;
    QLMUserSuiviCroiseAxisTest fColumn;
};

// A row's or a column's line: its resource on one axis and, without a none
// line on the other, an operation whose resource the group knows there.
class QLMUserSuiviCroiseLineTotalFilterAddOn : public QLMDetailFilterAddOn, public CPListener {
public:
    QLMUserSuiviCroiseLineTotalFilterAddOn(QLMUserPreferences& group, QLMUserResourceHandler& line, ResID id,
                                           QLMUserResourceHandler& other, bool otherNoNone);
    ~QLMUserSuiviCroiseLineTotalFilterAddOn() override;
    void AppendDescription(StringPtr text) override { fLine.AppendName(text); }
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;
    void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) override;

private:
    QLMUserSuiviCroiseAxisTest fLine;
    QLMUserSuiviCroiseAxisTest fOther;
    bool fOtherNoNone;
};

// The whole table: on an axis without a none line, a resource the group knows.
class QLMUserSuiviCroiseTotalFilterAddOn : public QLMDetailFilterAddOn {
public:
    QLMUserSuiviCroiseTotalFilterAddOn(QLMUserPreferences& group, QLMUserResourceHandler& rows, bool rowNoNone,
                                       QLMUserResourceHandler& columns, bool colNoNone);
    void AppendDescription(StringPtr) override {}
    bool AcceptsOperation(QLMCompte& compte, uint32_t id, const Operation& op) override;
    bool AcceptsSousOperation(QLMCompte& compte, uint32_t id, const Operation& op, uint32_t sousOpId,
                              const SousOperation& sousOp) override;

private:
    QLMUserSuiviCroiseAxisTest fRow;
    bool fRowNoNone;
    QLMUserSuiviCroiseAxisTest fColumn;
    bool fColNoNone;
};

// What the month filters of the three kinds are built with.
struct QLMUserSuiviCroiseFilterPart {
    bool splitTva = true;
    int16_t states = 7;
    uint8_t sign = 2;
    uint8_t basis = 0;
    int16_t firstMonth = 0, firstYear = 0, lastMonth = 0, lastYear = 0;
};

class QLMUserSuiviCroiseCellDetailFilter : public QLMUserSuiviCroiseCellFilterAddOn, public QLMUserMonthsDetailFilter {
public:
    QLMUserSuiviCroiseCellDetailFilter(QLMUserPreferences& group, QLMUserResourceHandler& rows,
                                       QLMUserResourceHandler& columns, ResID row, ResID column,
                                       const QLMUserSuiviCroiseFilterPart& part);
};

class QLMUserSuiviCroiseLineTotalDetailFilter : public QLMUserSuiviCroiseLineTotalFilterAddOn,
                                                public QLMUserMonthsDetailFilter {
public:
    QLMUserSuiviCroiseLineTotalDetailFilter(QLMUserPreferences& group, QLMUserResourceHandler& line, ResID id,
                                            QLMUserResourceHandler& other, bool otherNoNone,
                                            const QLMUserSuiviCroiseFilterPart& part);
};

class QLMUserSuiviCroiseTotalDetailFilter : public QLMUserSuiviCroiseTotalFilterAddOn,
                                            public QLMUserMonthsDetailFilter {
public:
    QLMUserSuiviCroiseTotalDetailFilter(QLMUserPreferences& group, QLMUserResourceHandler& rows, bool rowNoNone,
                                        QLMUserResourceHandler& columns, bool colNoNone,
                                        const QLMUserSuiviCroiseFilterPart& part);
};
