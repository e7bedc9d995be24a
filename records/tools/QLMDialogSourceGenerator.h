// The dialog-resource source generator: the item lists ('DITL') of a
// resource file, with their windows ('DLOG') and controls ('CNTL'), as the
// cases of the generated dialog definition table, lines ended by CR LF.
#pragma once

#include "core/CPTypes.h"

#include <functional>
#include <memory>

class CPResourceStorage;
class CPStream;
struct CPFileSpec;

// The name of a dialog engine's item kind constant; empty for an unknown kind.
const char* QLMDialogItemKindName(int16_t kind);

// The source for every item list of the storage, in the storage's order.
void WriteDialogDefinitions(CPResourceStorage& storage, CPStream& out);

// Opens a resource file read-only as a storage; installed by the program
// that runs the tools (the records know no resource file).
using QLMResourceFileOpener = std::function<std::unique_ptr<CPResourceStorage>(const CPFileSpec&)>;
void QLMSetResourceFileOpener(QLMResourceFileOpener opener);

// Asks for the resource file and the source file, then writes it.
void WriteDialogDefinitionsSource();
