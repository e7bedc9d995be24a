// The report of an exception that left a click, key or paint handler: the
// peers catch it and report it on the next pass of the event loop.
#pragma once

#include <exception>

// Code 0 shows nothing, code 1 the message alone, any other code "Erreur : "
// the code, ", " and the message; a bare code does the same with
// "Une erreur est intervenue !" as message. Never throws.
void CPReportEventError(std::exception_ptr error) noexcept;
