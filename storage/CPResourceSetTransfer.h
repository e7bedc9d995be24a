// Moving whole sets: the persisted image of a set in a stream, copies and
// merges, import from and export to tab/CR text through a field schema and a
// column mapping, and the choose and rename dialogs of a set.
#pragma once

#include "core/CPTypes.h"

#include <span>
#include <string>
#include <vector>

class CPDataStructure;
class CPFormattedStream;
class CPImExStructure;
class CPResourceSet;
class CPStream;
struct CPDataFormat;

// The image: version 1, the count of members written, the record size, then
// per member its size, id, name and record in the format. The count is the
// number of members actually written (id 0 is skipped); a failure reaches
// the caller, the set marked dirty whatever happens.
void CPWriteSetImage(CPResourceSet& set, CPStream& stream, const CPDataFormat* format);
// Merges an image into the set as one run of changes (RunChanges). A version
// above 1 raises bare code 6 before anything happens; a failure in the member
// loop reaches the caller after 'RSRC' 3, nothing of the image committed.
void CPReadSetImage(CPResourceSet& set, CPStream& stream, const CPDataFormat* format);
// The image source writes read into target with target's broadcasting flag
// set to broadcasting meanwhile. A failure on either side reaches the caller.
void CPCopySetTo(CPResourceSet& source, CPResourceSet& target, bool broadcasting);

// Tab/CR import through the set's resource schema (field 1 the name). Rows
// are read once, in order, as one run of changes: committed once, or not at
// all when a row fails.
void CPImportSetFromStream(CPResourceSet& set, CPFormattedStream& stream, CPDataStructure& schema,
                           CPImExStructure& mapping, bool replace, bool ask);
// Sets the fields of member id from the cells of one row; nameColumn (or 0)
// is not imported again. A cell that a field refuses shows list 258 item 7
// and the import goes on.
void CPImportRecordFields(CPResourceSet& set, ResID id, std::span<const std::string> cells, CPDataStructure& schema,
                          CPImExStructure& mapping, int16_t nameColumn);
void CPExportSetToStream(CPResourceSet& set, CPFormattedStream& stream, std::span<const ResID> ids,
                         CPDataStructure& schema, CPImExStructure& mapping);
void CPExportAllToStream(CPResourceSet& set, CPFormattedStream& stream, CPDataStructure& schema,
                         CPImExStructure& mapping);

bool CPChooseSetResource(CPResourceSet& set, ConstStringPtr prompt, ResID& outId);
bool CPChooseSetResources(CPResourceSet& set, ConstStringPtr prompt, std::vector<ResID>& outIds);
// The text prompt of list 270 item 6; name (256 bytes) is edited in place.
bool CPRenameSetResourceWithDialog(CPResourceSet& set, ResID id, StringPtr name);
