/*
 * One global pointer holds the installed factory, so swapping it redirects later lookups only.
 */
#include "ui/CPPeerFactory.h"

#include "core/CPException.h"

namespace {
CPPeerFactory* gFactory = nullptr;
}

CPPeerFactory* CPSetPeerFactory(CPPeerFactory* factory)
{
    CPPeerFactory* previous = gFactory;
    gFactory = factory;
    return previous;
}

CPPeerFactory& CPGetPeerFactory()
{
    if (!gFactory)
        throw CPException(kCPErrNotFound);
    return *gFactory;
}

CPPeerFactory* CPFindPeerFactory() { return gFactory; }

void CPSetCursor(int16_t cursor)
{
    // Tests the pointer itself, because CPGetPeerFactory would raise without a factory.
    if (gFactory)
        gFactory->SetCursor(cursor);
}
