/*
 * Gives the report period its starting values when a state is created.
 */
#include "app/QLMDisplayState.h"

QLMDisplayState::QLMDisplayState() { InitQLMTVAReportInfos(reportPeriod); }

QLMDisplayState::~QLMDisplayState() = default;
