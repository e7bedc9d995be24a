// The reversible scrambling of short secrets that documents keep in their own
// files (account and group passwords). It hides a password from a casual look
// at the file; it is not encryption: anyone with this code reads it back.
#pragma once

#include "core/CPTypes.h"

// Modes: 0 copies, 1 scrambles with the version-1 form, any other gives "".
// The destination holds 256 bytes and is not the source.
StringPtr CPScramblePString(ConstStringPtr source, uint8_t mode, StringPtr destination);
StringPtr CPUnscramblePString(ConstStringPtr source, uint8_t mode, StringPtr destination);
