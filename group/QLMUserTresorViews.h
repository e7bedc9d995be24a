// The views of the group treasury: the curve's views every treasury shares
// (QLMTresorCurveViews), built on the group's module.
#pragma once

#include "account/tresor/QLMTresorCurveViews.h"

using QLMUserTresorHeaderView = QLMTresorHeaderView;
using QLMUserTresorScrollView = QLMTresorScrollView;
using QLMUserTresorRuleView = QLMTresorRuleView;
using QLMUserTresorView = QLMTresorView;
