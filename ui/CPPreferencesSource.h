// The preference store as the form value savers see it: values under
// length-prefixed keys. The application's preferences realise it over its
// store; a getter sets out to the default, then to the stored value when the
// key exists, and answers whether it existed.
#pragma once

#include "core/CPTypes.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

class CPPreferencesSource {
public:
    virtual ~CPPreferencesSource() = default;

    virtual void SetBool(ConstStringPtr key, bool value) = 0;
    virtual void SetInt(ConstStringPtr key, int32_t value) = 0;
    virtual void SetDouble(ConstStringPtr key, double value) = 0;
    virtual void SetString(ConstStringPtr key, ConstStringPtr text) = 0;
    virtual void SetData(ConstStringPtr key, std::span<const uint8_t> data) = 0;
    virtual bool GetBool(ConstStringPtr key, bool defaultValue, bool& out) = 0;
    virtual bool GetInt(ConstStringPtr key, int32_t defaultValue, int32_t& out) = 0;
    // out is 256 bytes.
    virtual bool GetString(ConstStringPtr key, ConstStringPtr defaultText, StringPtr out) = 0;
    virtual bool GetDouble(ConstStringPtr key, double& out, double defaultValue) = 0;
    // None when the key holds no data.
    virtual std::optional<std::vector<uint8_t>> GetData(ConstStringPtr key) = 0;
};
