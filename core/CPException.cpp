#include "core/CPException.h"

#include "core/CPAlerts.h"

CPException::CPException(int16_t code) : fCode(code), fMessage(258, 1) {}

CPException::CPException(int16_t code, int16_t list, int16_t index) : fCode(code), fMessage(list, index) {}

CPException::CPException(ConstStringPtr message) : fCode(1), fMessage(message) {}

CPException::CPException(int16_t list, int16_t index) : fCode(1), fMessage(list, index) {}

CPException::CPException(int16_t code, ConstStringPtr message) : fCode(code), fMessage(message) {}

void CPReportException(std::exception_ptr error) noexcept
{
    if (!error)
        return;
    try {
        try {
            std::rethrow_exception(error);
        } catch (const CPException& e) {
            if (e.GetCode() != 0)
                CPShowErrorAlert(e.GetCode(), e.GetMessage());
        } catch (CPErrorCode code) {
            if (code != 0)
                CPShowErrorAlertFromList(code, 258, 1);
        } catch (...) {
            CPShowAlertFromList(258, 1);
        }
    } catch (...) {
        // The alert itself failed: nothing more can be told.
    }
}

void CPReportCaughtException() noexcept { CPReportException(std::current_exception()); }
