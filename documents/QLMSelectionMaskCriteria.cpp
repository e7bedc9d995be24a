/*
 * Passes masks between the sets, which store plain bytes, and the mask engine, which works on
 * handles.
 */
#include "documents/QLMSelectionMaskCriteria.h"

#include "account/selection/QLMSelectionMaskEngine.h"

bool QLMSelectionMaskCriteria::BuildRudavaRelection(const QLMSelectionMask& mask, std::vector<unsigned char>& out,
                                                    const CPDataFormat& format, QLMCompte& compte)
{
    Handle built = nullptr;
    // On failure out keeps what it held.
    if (!QLMSelectionMaskEngine::BuildRudavaRelection(mask, built, format, compte))
        return false;
    CPStackHandle selection(built);
    CPHandleLock lock(built);
    // This address holds only while the block stays put, hence the lock first and the copy into
    // out before returning.
    const unsigned char* bytes = reinterpret_cast<const unsigned char*>(*built);
    out.assign(bytes, bytes + CPGetHandleSize(built));
    return true;
}

bool QLMSelectionMaskCriteria::ReadRudavaRelection(QLMSelectionMask& mask, std::span<const unsigned char> block,
                                                   const CPDataFormat& format, QLMCompte& compte)
{
    // The engine reads from a handle, so the block is wrapped in one for the call.
    CPStackHandle selection(block.data(), uint32_t(block.size()));
    return QLMSelectionMaskEngine::ReadRudavaRelection(mask, selection.GetHandle(), format, compte);
}
