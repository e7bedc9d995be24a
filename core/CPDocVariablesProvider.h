// Document templates filled with variables written between guillemets
// («Nom»). Four kinds, each finding the marks and writing the values its
// own way:
//   3  a word-processor package (".pages"): "&#xAB;" "&#xBB;" in index.xml,
//      values as ASCII or "&#x00E9;";
//   2  Word or Excel XML, or a flat OpenDocument (".fodt", ".fods", or XML
//      whose root is office:document): UTF-8 « », values in UTF-8; an
//      OpenDocument package (".odt", ".ods", any zip) has its content.xml
//      and styles.xml filled so inside its archive, written anew whole; a
//      package that cannot be filled whole is refused with a message;
//   0  Word or Excel binary (".doc", ".xls"): bytes 0xAB 0xBB, values written
//      in place in Windows Latin or UTF-16, cut or padded to the variable;
//   0  any other file: Mac Roman « », values in place in Mac Roman.
// Values written into XML are escaped and hold only what XML allows (a
// control character is dropped, as every XML writer of the program drops
// it), their tabs and line breaks as each kind writes them. The output is
// written to a temporary file renamed over it on success only: a failed
// filling leaves an existing output as it was and is said once, naming the
// template it refuses (missing, unreadable, of no kind it fills) or the
// document it could not write. What lies between a « and a » that cross
// markup (a paragraph's end) names no variable and is kept.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <span>
#include <string>
#include <string_view>

enum : int16_t {
    kCPTemplateInPlace = 0,
    kCPTemplateWordXML = 2,
    kCPTemplatePackage = 3,
};

// Name and value are Mac Roman texts of at most 255 characters.
using CPDocVariableCallback = bool (*)(ConstStringPtr name, StringPtr value, void* data, int16_t kind);

class CPDocVariablesProvider {
public:
    CPDocVariablesProvider() = default;
    // Clears the provider being edited when it is this one.
    virtual ~CPDocVariablesProvider();
    CPDocVariablesProvider(const CPDocVariablesProvider&) = delete;
    CPDocVariablesProvider& operator=(const CPDocVariablesProvider&) = delete;

    virtual bool GetDocVariableValue(ConstStringPtr name, StringPtr value, int16_t kind) = 0;
    // A template with a " (Script)" companion is copied to the output and
    // both are opened with their default applications: the script asks for
    // the values itself; an output already there is kept, and a copy that
    // fails leaves nothing, each said. Any other template is filled.
    virtual bool MakeDocument(const CPFileSpec& templateFile, const CPFileSpec& output);
};

// The provider whose template is being edited with its script, or null.
CPDocVariablesProvider* CPGetEditedDocProvider();

// A Word or Excel XML text: "<?xml" then a Word or Excel program id in its first 255 bytes.
bool CPIsOfficeXML(std::string_view text);
// A flat OpenDocument text or sheet: "<?xml", then an office:document root with an OpenDocument mime type.
bool CPIsFlatOpenDocument(std::string_view text);
bool CPFillDocTemplate(const CPFileSpec& templateFile, const CPFileSpec& output, CPDocVariableCallback callback,
                       void* data);
// Says "Le modèle « name » ne peut pas être rempli : " and why (Mac Roman),
// for a template its caller refuses; false.
bool CPRefuseDocTemplate(const CPFileSpec& templateFile, ConstStringPtr why);
// The in-place kinds: the length never changes.
void CPFillDocTemplateHandle(Handle text, bool convert, CPDocVariableCallback callback, void* data,
                             unsigned char openMark, unsigned char closeMark);
void CPFillDocTemplateBytes(std::span<unsigned char> bytes, bool convert, CPDocVariableCallback callback, void* data,
                            unsigned char openMark, unsigned char closeMark);
// A text's variables filled: a value longer than its variable is written whole
// (the text grows), a shorter one padded to the variable's length.
std::string CPFillDocTemplateText(std::string text, CPDocVariableCallback callback, void* data,
                                  unsigned char openMark, unsigned char closeMark);

