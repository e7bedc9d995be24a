// The document templates a folder holds: its visible files and its document
// packages, by name.
#pragma once

#include "core/CPFilePath.h"

#include <string>
#include <utility>
#include <vector>

// Name (with its extension, UTF-8) and file of each template, in name order;
// hidden files, names starting with "_" and applets are left out.
std::vector<std::pair<std::string, CPFileSpec>> CPListDocTemplates(const CPFileSpec& folder);
