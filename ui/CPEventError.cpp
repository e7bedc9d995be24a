/*
 * Rethrows a stored exception to sort it by type, and shows the alert that suits it.
 */
#include "ui/CPEventError.h"

#include "core/CPAlerts.h"
#include "core/CPException.h"
#include "core/CPStringLists.h"

namespace {
void Show(int16_t code, ConstStringPtr message)
{
    if (code == 0)
        return;
    if (code == 1)
        CPShowAlert(message);
    else
        CPShowErrorAlert(code, message);
}
} // namespace

void CPReportEventError(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        Str255 general;
        // Loaded before the rethrow, as two of the handlers need it, and inside the outer try, so
        // a failure here is swallowed too.
        CPGetIndString(258, 1, general);
        try {
            std::rethrow_exception(error);
        } catch (const CPException& e) {
            Show(e.GetCode(), e.GetMessage());
        } catch (CPErrorCode code) {
            Show(code, general);
        } catch (...) {
            // Any other type, such as std::bad_alloc, carries no code to show.
            CPShowAlert(general);
        }
    } catch (...) {
        // The alert itself failed: nothing more can be told.
    }
}
