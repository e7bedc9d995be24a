// The XMD tagged exchange format: one tag or one element per line, TAB
// indentation, the escape words "<CR>", "<LF>" and "<TAB>" in values, and a
// header naming the creator, content type and version, charset and date.
// Charsets are those of the data formats: 1 "MAC" (CR ends), 2 "WIN"
// (CR LF ends), 3 "UTF8" (CR ends).
#pragma once

#include "core/CPTypes.h"

#include <functional>
#include <string>

class CPStream;
class CPRecordSchema;

// ---- Writing. Names and values are Mac Roman; they are converted to the
// charset, and a value is cut at 255 bytes after conversion and escaping.

// The header block at depths 0 to 2; the content follows at depth 1. date 0
// writes the current date.
void CPXMD_ExportHeader(CPStream& stream, ConstStringPtr creator, ConstStringPtr contentType,
                        ConstStringPtr contentVersion, uint8_t charset, CPDate date = 0);
void CPXMD_ExportFooter(CPStream& stream, uint8_t charset);

// An open tag at depth, then depth + 1.
void CPWriteXMDOpenTag(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset);
// depth - 1, then a close tag at that depth.
void CPWriteXMDCloseTag(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset);
void CPWriteXMDElement(CPStream& stream, int16_t depth, ConstStringPtr name, ConstStringPtr value, uint8_t charset);
void CPWriteXMDShortElement(CPStream& stream, int16_t depth, ConstStringPtr name, int16_t value, uint8_t charset);
void CPWriteXMDIntElement(CPStream& stream, int16_t depth, ConstStringPtr name, int32_t value, uint8_t charset);
void CPWriteXMDWordElement(CPStream& stream, int16_t depth, ConstStringPtr name, uint16_t value, uint8_t charset);
void CPWriteXMDLongElement(CPStream& stream, int16_t depth, ConstStringPtr name, int32_t value, uint8_t charset);
// The locale's decimal separator, no grouping.
void CPWriteXMDDoubleElement(CPStream& stream, int16_t depth, ConstStringPtr name, int16_t decimals,
                             uint8_t charset, double value);
// "YES" or "NO".
void CPWriteXMDBooleanElement(CPStream& stream, int16_t depth, ConstStringPtr name, bool flag, uint8_t charset);
// An open tag and its COUNT element.
void CPWriteXMDListHeader(CPStream& stream, int16_t& depth, ConstStringPtr name, int32_t count, uint8_t charset);
void CPWriteXMDListEnd(CPStream& stream, int16_t& depth, ConstStringPtr name, uint8_t charset);
// The DATA block: one element per field, named by its display name, holding
// its display text (textFlag is the schema's raw flag).
void CPWriteXMDRecordData(CPStream& stream, int16_t& depth, const void* record, CPRecordSchema& schema,
                          uint8_t charset, bool textFlag);
// The block of the set bound to the resource schema, tagged by the type's
// four characters: COUNT, then per resource in index order RESOURCE, ID, DATA.
void CPWriteXMDResourceSet(CPStream& stream, int16_t& depth, ResType type, CPRecordSchema& schema,
                           uint8_t charset, bool textFlag);

// ---- Reading, from the stream's marker. False means "not in the expected
// form"; nothing is ever read beyond the end of the stream.

// One line. name and value hold 256 bytes (Mac Roman on return).
bool CPReadXMDToken(CPStream& stream, uint8_t charset, StringPtr name, bool& isTag, bool& isClose, StringPtr value,
                    bool& endOfStream);
// The header block; false when the file does not open with XMD and HEADER or
// when a VERSION is not 1. The out texts hold 256 bytes.
bool CPReadXMDHeader(CPStream& stream, StringPtr creator, StringPtr contentType, StringPtr contentVersion,
                     uint8_t& charset, CPDate& date);
// Whether the stream's last line is the close tag of XMD: a file cut short is
// refused. The marker is left where it was.
bool CPAcceptXMDContent(CPStream& stream);
bool CPReadXMDCount(CPStream& stream, uint8_t charset, int32_t& count, bool& endOfStream);
bool CPReadXMDRecordData(CPStream& stream, void* record, CPRecordSchema& schema, uint8_t charset,
                         bool& endOfStream);
// After the block's open tag, which the caller has read. Stops at the end of
// the stream, whatever COUNT says.
bool CPReadXMDResourceSet(CPStream& stream, CPRecordSchema& schema, uint8_t charset, bool& endOfStream);

// A NOTE list of TEXT pieces (escapes decoded), joined with no separator.
bool CPReadXMDTextPieces(CPStream& stream, uint8_t charset, std::string& text);

// One token as the block readers walk them.
struct CPXMDToken {
    Str255 name = {0};
    Str255 value = {0};
    bool isTag = false;
    bool isClose = false;
    bool end = false;

    bool Read(CPStream& stream, uint8_t charset)
    {
        isClose = false;
        return CPReadXMDToken(stream, charset, name, isTag, isClose, value, end);
    }
    bool Is(const char* tag) const;
    bool IsOpen(const char* tag) const { return isTag && !isClose && Is(tag); }
    bool IsClose(const char* tag) const { return isTag && isClose && Is(tag); }
    bool IsValue(const char* tag) const { return !isTag && Is(tag); }
};

// The content of a block after its open tag, each token read with next: a
// value goes to value; an open tag to open, which reads what it opens (false:
// not in form); a close tag to close, which tells whether it ends the block.
// Without close the block runs to the end of the stream. True once the block
// ends; false when the stream ends first or open says so.
bool CPWalkXMDBlock(CPXMDToken& t, const std::function<bool(CPXMDToken&)>& next,
                    const std::function<void(const CPXMDToken&)>& value,
                    const std::function<bool(const CPXMDToken&)>& open,
                    const std::function<bool(const CPXMDToken&)>& close);

// The type a set block's tag names: its four characters; 0 for another name.
ResType CPXMDTagType(ConstStringPtr name);

// A set block after its open tag, up to its close tag: read into the set of
// form when there is one, else walked with nothing stored, checkData taking
// each resource's DATA block. next reads each token but those of the set
// read into form, so that the caller sees them.
bool CPReadXMDSetBlock(CPStream& stream, uint8_t charset, ResType type, CPRecordSchema* form,
                       const std::function<bool(CPXMDToken&)>& next, const std::function<bool()>& checkData);
