// The USB watcher: a manager that watches the bus for devices of one vendor
// and product id and broadcasts their arrival ('USB ' 1) and their removal
// ('USB ' 2, after which the device record is freed), and the device object
// that opens such a device and reads from its interfaces. The bus is reached
// through a device source: on Linux udev (arrival, removal) and libusb
// (reads); tests give their own. Nothing in the program starts a watch.
#pragma once

#include "core/CPBroadcaster.h"
#include "core/CPHandle.h"

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

constexpr OSType kCPUSBMessage = CPFourCC("USB ");
enum : int32_t {
    kCPUSBDeviceAdded = 1,
    kCPUSBDeviceGone = 2,
};

class CPUSBDevice;
class CPUSBManager;

// A device as its source reports it; the key names it to the source.
struct CPUSBDeviceInfo {
    std::string key;
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t locationId = 0;
    std::string name;
};

// The data of the 'USB ' messages: one a device present, from its arrival to its removal.
struct CPUSBDeviceRecord {
    uint16_t vendorId = 0;
    uint16_t productId = 0;
    uint32_t locationId = 0;
    CPUSBManager* manager = nullptr;
    CPUSBDevice* device = nullptr;
    std::string key;
    std::string name;
};

// One interface of a device: endpoints beyond the interface's count are -1.
struct CPUSBInterfaceInfo {
    static constexpr int kMaxEndpoints = 10;
    struct Endpoint {
        int32_t direction = -1;    // 0 out, 1 in
        int32_t transferType = -1; // 0 control, 1 isochronous, 2 bulk, 3 interrupt
    };
    uint8_t interfaceClass = 0;
    uint8_t interfaceSubClass = 0;
    uint8_t endpointCount = 0; // at most 10
    Endpoint endpoints[kMaxEndpoints];
};

// An opened interface of a device.
class CPUSBInterface {
public:
    virtual ~CPUSBInterface() = default;
    // Pipes count from 1 in the interface's endpoints; count: the bytes read.
    virtual bool Read(uint8_t pipe, uint32_t size, void* buffer, uint32_t& count) = 0;
};

class CPUSBDeviceSource {
public:
    class Listener {
    public:
        virtual ~Listener() = default;
        virtual void DeviceArrived(const CPUSBDeviceInfo& info) = 0;
        virtual void DeviceRemoved(const std::string& key) = 0;
    };

    virtual ~CPUSBDeviceSource() = default;
    // Reports the devices already present at once, then the later arrivals
    // and removals; false when the bus cannot be watched.
    virtual bool Watch(uint16_t vendorId, uint16_t productId, Listener& listener) = 0;
    virtual bool OpenDevice(const std::string& key) = 0;
    virtual void CloseDevice(const std::string& key) = 0;
    // Stops at the first interface that cannot be read.
    virtual void ListInterfaces(const std::string& key, std::vector<CPUSBInterfaceInfo>& out) = 0;
    // n from 1; null when it cannot be opened.
    virtual std::unique_ptr<CPUSBInterface> OpenInterface(const std::string& key, int16_t n) = 0;
};

class CPUSBManager : public CPBroadcaster, private CPUSBDeviceSource::Listener {
public:
    explicit CPUSBManager(CPUSBDeviceSource& source);
    ~CPUSBManager() override;

    // A number for the watch, 0 when it failed.
    virtual uint32_t Watch(uint16_t vendorId, uint16_t productId);

    CPUSBDeviceSource& GetSource() const { return fSource; }
    size_t CountDevices() const { return fRecords.size(); }

private:
    void DeviceArrived(const CPUSBDeviceInfo& info) override;
    void DeviceRemoved(const std::string& key) override;

    CPUSBDeviceSource& fSource;
    uint32_t fWatches = 0;
    std::map<std::string, std::unique_ptr<CPUSBDeviceRecord>> fRecords;
};

class CPUSBDevice {
public:
    static constexpr uint32_t kAppendSize = 1024;

    // Links the record to this device; value has no use here.
    CPUSBDevice(uint32_t value, CPUSBDeviceRecord& record);
    virtual ~CPUSBDevice();
    CPUSBDevice(const CPUSBDevice&) = delete;
    CPUSBDevice& operator=(const CPUSBDevice&) = delete;

    virtual bool Open();
    virtual void Close();
    virtual void ListInterfaces(std::vector<CPUSBInterfaceInfo>& out);
    virtual bool OpenInterface(int16_t n, std::unique_ptr<CPUSBInterface>& out);
    virtual void CloseInterface(std::unique_ptr<CPUSBInterface>& interface);
    // True when at least one byte was read.
    virtual bool ReadFromPipe(CPUSBInterface& interface, uint8_t pipe, uint32_t size, void* buffer, uint32_t& count);
    // At most 1024 bytes, appended to the handle on success.
    virtual bool AppendPipeToHandle(CPUSBInterface& interface, uint8_t pipe, Handle handle);
    // The device left the bus; the record is freed after this.
    virtual void DeviceRemoved() {}

    bool IsOpened() const { return fOpened; }
    uint32_t GetValue() const { return fValue; }
    CPUSBDeviceRecord* GetRecord() const { return fRecord; }

private:
    friend class CPUSBManager;

    uint32_t fValue;
    CPUSBDeviceRecord* fRecord;
    bool fOpened = false;
};

// The device source of Linux: udev for arrivals and removals, libusb for
// reads. Its monitor is read when Poll is called (the descriptor tells the
// run loop when to call it).
class CPLinuxUSBSource : public CPUSBDeviceSource {
public:
    CPLinuxUSBSource();
    ~CPLinuxUSBSource() override;
    CPLinuxUSBSource(const CPLinuxUSBSource&) = delete;
    CPLinuxUSBSource& operator=(const CPLinuxUSBSource&) = delete;

    bool Watch(uint16_t vendorId, uint16_t productId, Listener& listener) override;
    bool OpenDevice(const std::string& key) override;
    void CloseDevice(const std::string& key) override;
    void ListInterfaces(const std::string& key, std::vector<CPUSBInterfaceInfo>& out) override;
    std::unique_ptr<CPUSBInterface> OpenInterface(const std::string& key, int16_t n) override;

    // -1 without a watch.
    int GetFileDescriptor() const;
    // Reports the arrivals and removals the monitor has received.
    void Poll();

private:
    struct State;
    std::unique_ptr<State> fState;
};
