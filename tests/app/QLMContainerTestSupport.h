// What the container tests share: the container's 'CONT' messages recorded,
// and their temporary settings folder.
#pragma once

#include "group/QLMUserServices.h"
#include "core/CPBroadcaster.h"
#include "tests/app/QLMTestSettingsFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// Records the container's 'CONT' messages as "1 2 3".
class ContRecorder : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t number, void*) override
    {
        if (code == kQLMContainerMessage)
            log += (log.empty() ? "" : " ") + std::to_string(number);
    }
    std::string log;
};
