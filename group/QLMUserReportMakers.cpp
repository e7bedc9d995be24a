/*
 * Keeps one installed report maker per kind in a static array; installing swaps the pointer and
 * throws on a kind past the last, while looking up answers null.
 */
#include "group/QLMUserReportMakers.h"

#include <array>
#include <utility>

namespace {
constexpr size_t kReportKinds = size_t(QLMUserReportKind::kHonoraires) + 1;
std::array<QLMUserReportMaker*, kReportKinds> gReportMakers{};
} // namespace

QLMUserReportMaker* QLMSetUserReportMaker(QLMUserReportKind kind, QLMUserReportMaker* maker)
{
    return std::exchange(gReportMakers.at(size_t(kind)), maker);
}

QLMUserReportMaker* QLMGetUserReportMaker(QLMUserReportKind kind)
{
    return size_t(kind) < kReportKinds ? gReportMakers[size_t(kind)] : nullptr;
}
