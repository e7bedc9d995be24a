// The observer: broadcasters send (code, sub-code, data) messages to their
// listeners; both sides keep the link so whichever dies first unhooks.
#pragma once

#include "core/CPArray.h"

class CPBroadcaster;

class CPListener {
public:
    CPListener();
    // A copy listens to nothing.
    CPListener(const CPListener&);
    CPListener& operator=(const CPListener&);
    virtual ~CPListener();

    virtual void ListenToMessage(CPBroadcaster* broadcaster, OSType code, int32_t subCode, void* data) = 0;

    // Unregisters from every broadcaster this listener is registered with.
    void StopListening();

    // Every broadcaster this listener is registered with, once per registration.
    const CPObjectArray_T<CPBroadcaster>& GetBroadcasters() const { return fBroadcasters; }

private:
    friend class CPBroadcaster;
    CPObjectArray_T<CPBroadcaster> fBroadcasters;
};

class CPBroadcaster {
public:
    CPBroadcaster();
    // A copy has no listeners.
    CPBroadcaster(const CPBroadcaster&);
    CPBroadcaster& operator=(const CPBroadcaster&);
    virtual ~CPBroadcaster();

    // With unique set, a listener already registered is not added again.
    void AddListener(CPListener* listener, bool unique = false);
    // During a broadcast the slot becomes null and is compacted afterwards.
    void RemoveListener(CPListener* listener);
    bool HasListener(const CPListener* listener) const;
    // Calls every listener in registration order, also those added meanwhile;
    // exceptions of listeners are swallowed. Safe against listeners that
    // remove or destroy themselves or others, or this broadcaster.
    void BroadcastMessage(OSType code, int32_t subCode, void* data);
    void RemoveNullListeners();
    void RemoveAllListeners();

    void EnableBroadcasting() { fEnabled = true; }
    void DisableBroadcasting() { fEnabled = false; }
    // Returns the previous value.
    bool SetBroadcasting(bool flag);
    bool IsBroadcasting() const { return fEnabled; }

    // The listener list; may hold null slots during a broadcast.
    const CPObjectArray_T<CPListener>& GetListeners() const { return fListeners; }

private:
    friend class CPBroadcasterCleaner;

    CPObjectArray_T<CPListener> fListeners;
    bool fEnabled = true;
    bool fInBroadcast = false;
    bool fNeedsCompaction = false;
    // Set by the destructor when a broadcast of this broadcaster is running.
    bool* fDestroyed = nullptr;
};

// Holds removals to null slots while it lives; compacts when it ends the
// outermost guard.
class CPBroadcasterCleaner {
public:
    explicit CPBroadcasterCleaner(CPBroadcaster& broadcaster);
    virtual ~CPBroadcasterCleaner();
    CPBroadcasterCleaner(const CPBroadcasterCleaner&) = delete;
    CPBroadcasterCleaner& operator=(const CPBroadcasterCleaner&) = delete;

private:
    CPBroadcaster& fBroadcaster;
    bool fSavedInBroadcast;
};
