// One remote workstation of the synchronisation settings file, and the
// workstation synchroniser as the group sees it: the synchronisation
// subsystem makes it; the group owns at most one.
#pragma once

#include "core/CPTypes.h"

#include <memory>

class QLMUserPreferences;

struct QLMProSynchroChannelInfos {
    int32_t numero = 0;     // the remote workstation's base number
    Str255 nom = {0};       // the channel's name
    uint8_t lecture = 0;    // only read: events are received from it
    int32_t methode = 0;    // 1 through a shared folder, 2 without a folder
    Str255 dossier = {0};   // the shared folder's path (methode 1)
};

class QLMProUserSynchronizer {
public:
    virtual ~QLMProUserSynchronizer() = default;
    // Incoming events, then outgoing events, opening a new outgoing file.
    virtual void RunCycle() = 0;
};

class QLMProUserSynchronizerMaker {
public:
    virtual ~QLMProUserSynchronizerMaker() = default;
    virtual std::unique_ptr<QLMProUserSynchronizer> NewSynchronizer(QLMUserPreferences& group, bool first,
                                                                    bool second) = 0;
};
