/*
 * Holds the one PDF service pointer for the program, null until a service is installed.
 */
#include "ui/CPPDFOutput.h"

namespace {
CPPDFService* gPDFService = nullptr;
}

CPPDFService* CPSetPDFService(CPPDFService* service)
{
    CPPDFService* previous = gPDFService;
    gPDFService = service;
    return previous;
}

CPPDFService* CPGetPDFService() { return gPDFService; }
