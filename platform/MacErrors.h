// Error codes of the resource and file managers this system emulates, and the
// mapping of the host's errno values onto them.
#pragma once

#include "core/CPTypes.h"

#include <cerrno>

constexpr OSErr kMacNoErr = 0;
constexpr OSErr kMacDiskFullErr = -34; // disk or quota full
constexpr OSErr kMacIOErr = -36; // I/O error
constexpr OSErr kMacEOFErr = -39; // short read
constexpr OSErr kMacTooManyFilesErr = -42; // too many files open
constexpr OSErr kMacFileNotFoundErr = -43; // file not found
constexpr OSErr kMacWritePrErr = -44; // read-only volume
constexpr OSErr kMacDupFileNameErr = -48; // file already exists
constexpr OSErr kMacOpWrErr = -49; // already open for writing elsewhere
constexpr OSErr kMacPermErr = -54; // permission refused
constexpr OSErr kMacWrPermErr = -61; // file not open for writing
constexpr OSErr kMacMemFullErr = -108; // out of memory
constexpr OSErr kMacUserCanceledErr = -128; // abandoned before its end
constexpr OSErr kMacDirNotFoundErr = -120; // folder not found
constexpr OSErr kMacResNotFound = -192; // no such resource
constexpr OSErr kMacResFNotFound = -193; // no such resource file
constexpr OSErr kMacAddResFailed = -194; // the map cannot take the resource
constexpr OSErr kMacRmvResFailed = -196; // the resource cannot be removed
constexpr OSErr kMacMapReadErr = -199; // not a resource file, or damaged
constexpr OSErr kMacForkExistsErr = -1421; // the fork already holds data

// The system's errno as a code of the platform's file manager.
inline OSErr MacErrorFromErrno(int err)
{
    switch (err) {
    case 0: return kMacNoErr;
    case ENOSPC:
    case EDQUOT:
    case EFBIG: return kMacDiskFullErr;
    case ENOENT: return kMacFileNotFoundErr;
    case ENOTDIR: return kMacDirNotFoundErr;
    case EEXIST: return kMacDupFileNameErr;
    case EACCES:
    case EPERM: return kMacPermErr;
    case EROFS: return kMacWritePrErr;
    case EMFILE:
    case ENFILE: return kMacTooManyFilesErr;
    case ENOMEM: return kMacMemFullErr;
    case EWOULDBLOCK: return kMacOpWrErr;
    default: return kMacIOErr;
    }
}
