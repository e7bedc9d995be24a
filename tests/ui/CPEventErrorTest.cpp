/*
 * Passes captured exceptions to the event error reporter and compares the alerts shown: code 0
 * shows nothing, code 1 the bare message, and the negative codes are put before the text.
 */
#include "core/CPException.h"
#include "tests/core/CPTestAlerts.h"
#include "ui/CPEventError.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

TEST(EventErrors, AreReportedByTheirCode)
{
    // The length byte, 15, is a literal of its own because the F of Fichier would otherwise be
    // read as another hex digit.
    const unsigned char message[] = "\x0f" "Fichier absent.";
    struct Case {
        std::exception_ptr error;
        std::vector<std::string> shown;
    };
    const Case cases[] = {
        {std::make_exception_ptr(CPException(0, message)), {}},
        {std::make_exception_ptr(CPException(1, message)), {"Fichier absent."}},
        {std::make_exception_ptr(CPException(-43, message)), {"Erreur : -43, Fichier absent."}},
        {std::make_exception_ptr(CPErrorCode(0)), {}},
        {std::make_exception_ptr(CPErrorCode(-108)), {"Erreur : -108, Une erreur est intervenue\xCA!"}},
        {std::make_exception_ptr(std::runtime_error("x")), {"Une erreur est intervenue\xCA!"}},
        {nullptr, {}},
    };
    for (const Case& c : cases) {
        CPRecordingPresenter presenter;
        CPReportEventError(c.error);
        EXPECT_EQ(presenter.shown, c.shown);
    }
}

} // namespace
