/*
 * Keeps listeners and broadcasters linked from both sides and delivers messages while those links
 * may change. Each registration is one entry in fListeners and one in the listener's
 * fBroadcasters, and every change has to touch both. During a broadcast a removal leaves a null
 * slot, so the positions of the others hold; the outermost broadcast or cleaner closes the gaps.
 */
#include "core/CPBroadcaster.h"

// ---- CPListener

CPListener::CPListener() : fBroadcasters(5) {}

// Copying the list would name broadcasters that have no entry for the copy.
CPListener::CPListener(const CPListener&) : fBroadcasters(5) {}

// The assigned-to listener keeps its own registrations.
CPListener& CPListener::operator=(const CPListener&) { return *this; }

CPListener::~CPListener()
{
    try {
        StopListening();
    } catch (...) {
        // The rest of the list is simply forgotten.
    }
}

void CPListener::StopListening()
{
    // Entry 1 is taken each time because every pass shortens the list; a rising index would skip
    // entries.
    while (fBroadcasters.GetCount() > 0) {
        CPBroadcaster* broadcaster = fBroadcasters.GetObject(1);
        if (broadcaster)
            broadcaster->RemoveListener(this); // also drops our first entry for it
        else
            fBroadcasters.RemoveObjectAt(1);
    }
}

// ---- CPBroadcaster

CPBroadcaster::CPBroadcaster() : fListeners(5) {}

CPBroadcaster::CPBroadcaster(const CPBroadcaster&) : fListeners(5) {}

CPBroadcaster& CPBroadcaster::operator=(const CPBroadcaster&) { return *this; }

CPBroadcaster::~CPBroadcaster()
{
    // A broadcast still running on this broadcaster stops at once.
    if (fDestroyed)
        *fDestroyed = true;
    // One back link is dropped per entry, so a listener registered twice loses both.
    for (uint32_t i = 1; i <= fListeners.GetCount(); ++i) {
        try {
            if (CPListener* listener = fListeners.GetObject(i))
                listener->fBroadcasters.RemoveObject(this);
        } catch (...) {
        }
    }
}

void CPBroadcaster::AddListener(CPListener* listener, bool unique)
{
    if (!listener)
        return;
    if (unique && fListeners.FindObject(listener))
        return;
    fListeners.AddObject(listener);
    try {
        listener->fBroadcasters.AddObject(this);
    } catch (...) {
        // Keep both sides consistent: drop the entry just appended.
        fListeners.RemoveObjectAt(fListeners.GetCount());
        throw;
    }
}

void CPBroadcaster::RemoveListener(CPListener* listener)
{
    if (!listener)
        return;
    if (fInBroadcast) {
        uint32_t index;
        // Removing the entry here would shift the later listeners down and make the running loop
        // skip one.
        if (fListeners.FindObject(listener, &index))
            fListeners.SetObject(index, nullptr);
        fNeedsCompaction = true;
    } else {
        fListeners.RemoveObject(listener);
    }
    // The back link goes at once, even during a broadcast. One call undoes one registration.
    listener->fBroadcasters.RemoveObject(this);
}

bool CPBroadcaster::HasListener(const CPListener* listener) const
{
    return listener && fListeners.FindObject(listener);
}

void CPBroadcaster::BroadcastMessage(OSType code, int32_t subCode, void* data)
{
    bool destroyed = false;
    // Each nested broadcast has its own flag on the stack. The destructor sets the innermost one,
    // and each level hands it to the next through outer.
    bool* outer = fDestroyed;
    fDestroyed = &destroyed;
    bool saved = fInBroadcast;
    fInBroadcast = true;
    // The count is read again at each step: listeners added meanwhile are called too.
    for (uint32_t i = 1; i <= fListeners.GetCount(); ++i) {
        CPListener* listener = fListeners.GetObject(i);
        if (listener) {
            try {
                listener->ListenToMessage(this, code, subCode, data);
            } catch (...) {
                // A failing listener neither stops the others nor reaches the sender.
            }
        }
        if (destroyed) {
            // This broadcaster is gone: touch nothing of it.
            if (outer)
                *outer = true;
            return;
        }
    }
    fDestroyed = outer;
    fInBroadcast = saved;
    // An inner broadcast leaves the null slots alone, as the outer loop still counts by index.
    if (!saved && fNeedsCompaction)
        RemoveNullListeners();
}

void CPBroadcaster::RemoveNullListeners()
{
    uint32_t index;
    while (fListeners.FindObject(nullptr, &index))
        fListeners.RemoveObjectAt(index);
    fNeedsCompaction = false;
}

void CPBroadcaster::RemoveAllListeners()
{
    // The walk uses a copy of the list. Emptying fListeners afterwards also ends a running
    // broadcast, whose next count is 0.
    CPObjectArray_T<CPListener> listeners(fListeners);
    for (uint32_t i = 1; i <= listeners.GetCount(); ++i) {
        try {
            if (CPListener* listener = listeners.GetObject(i))
                listener->fBroadcasters.RemoveObject(this);
        } catch (...) {
        }
    }
    fListeners.RemoveAllItems();
}

bool CPBroadcaster::SetBroadcasting(bool flag)
{
    bool previous = fEnabled;
    fEnabled = flag;
    return previous;
}

// ---- CPBroadcasterCleaner

CPBroadcasterCleaner::CPBroadcasterCleaner(CPBroadcaster& broadcaster)
    : fBroadcaster(broadcaster), fSavedInBroadcast(broadcaster.fInBroadcast)
{
    fBroadcaster.fInBroadcast = true;
}

CPBroadcasterCleaner::~CPBroadcasterCleaner()
{
    // Nested cleaners, or one inside a broadcast, restore true here and leave the compaction to
    // the outermost.
    fBroadcaster.fInBroadcast = fSavedInBroadcast;
    if (!fSavedInBroadcast && fBroadcaster.fNeedsCompaction) {
        try {
            fBroadcaster.RemoveNullListeners();
        } catch (...) {
        }
    }
}
