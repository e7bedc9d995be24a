// Typed application settings by key, kept in one JSON file of the user's
// configuration folder ($XDG_CONFIG_HOME/quillmont/preferences.json, else
// ~/.config/quillmont/). Every setter writes the whole file through at once
// (temporary file, fsync, rename); a file that cannot be read as a JSON
// object is moved aside and the defaults answer. Texts are Mac Roman
// length-prefixed strings at the interface, UTF-8 in the file; dates keep
// their day only.
#pragma once

#include "core/CPFilePath.h"
#include "core/CPHandle.h"
#include "core/CPTypes.h"

#include <cstddef>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class CPPreferencesFile;

class CPPreferences {
public:
    // name: the settings' name (empty for the application's); it does not choose the store.
    explicit CPPreferences(ConstStringPtr name = nullptr);
    virtual ~CPPreferences();
    CPPreferences(const CPPreferences&) = delete;
    CPPreferences& operator=(const CPPreferences&) = delete;

    // The file the process's settings live in (created when first written).
    static std::string GetStorePath();
    // Forgets the loaded file, so that the next access reads it again (tests
    // that change XDG_CONFIG_HOME).
    static void ResetStore();

    virtual bool HasValue(std::string_view key) const;
    virtual void SetBoolean(std::string_view key, bool value);
    // The getters put the default in out, then the stored value when there is
    // one of a convertible type; they answer whether a stored value was used.
    virtual bool GetBoolean(std::string_view key, bool def, bool& out) const;
    virtual void SetShort(std::string_view key, int16_t value);
    virtual bool GetLong(std::string_view key, int32_t def, int32_t& out) const;
    virtual void SetLong(std::string_view key, int32_t value);
    virtual bool GetShort(std::string_view key, int16_t def, int16_t& out) const;
    virtual void SetFloat(std::string_view key, float value);
    virtual bool GetDouble(std::string_view key, double def, double& out) const;
    virtual void SetString(std::string_view key, ConstStringPtr value);
    // out holds 256 bytes; a text without a Mac Roman form of 255 bytes is cut.
    virtual bool GetString(std::string_view key, ConstStringPtr def, StringPtr out) const;
    virtual void SetDate(std::string_view key, CPDate value);
    virtual bool GetDate(std::string_view key, CPDate def, CPDate& out) const;
    virtual void SetFileSpec(std::string_view key, const CPFileSpec& spec);
    // True only when the stored URL names an existing file.
    virtual bool GetFileSpec(std::string_view key, CPFileSpec& out) const;
    virtual void SetBytes(std::string_view key, std::span<const unsigned char> bytes);
    // Copies at most size bytes; count receives the number copied.
    virtual bool GetBytes(std::string_view key, void* buffer, size_t size, size_t& count) const;
    virtual void SetHandle(std::string_view key, Handle handle);
    // A new handle with the stored data, or null.
    virtual Handle GetHandle(std::string_view key) const;
    // Removes the key's value.
    virtual void RemoveValue(std::string_view key);

private:
    std::string fName;
};

// The recent documents, newest first, at most 99, kept in the same file.
std::vector<CPFileSpec> CPGetRecentDocuments();
// Puts the file first (once).
void CPNoteRecentDocument(const CPFileSpec& file);
void CPClearRecentDocuments();
