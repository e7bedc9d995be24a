// The four-character type of a document file. This file system keeps no
// type codes: the name's extension stands for them (".soc" company 'SOC3',
// ".grp" personal group 'USR3', ".cpt" account 'CPT3'); a code the file
// system does keep wins.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPTypes.h"

// 0 for a file of no known kind (and for a folder).
OSType CPGetDocumentType(const CPFileSpec& spec);
// The extension (with its dot) of a type; empty for a type without one.
const char* CPGetDocumentTypeExtension(OSType type);
