/*
 * Keeps a table of the USB devices present, tells listeners when one comes or goes, and gives
 * access to a device through a replaceable source. A watch makes the Linux source report the
 * matching devices already plugged in; later changes arrive when its Poll is called. Both paths
 * end in the manager, which holds one record for each key and broadcasts the change. A device
 * object reaches the source through its record and that record's manager. Record and device point
 * at each other, and whichever goes first clears the other's pointer, after which the device's
 * calls fail or do nothing. On Linux, udev finds and names devices while libusb opens and reads
 * them, the two being matched by bus and address.
 */
#include "platform/CPUSBManager.h"

#include <libudev.h>
#include <libusb.h>

#include <algorithm>
#include <charconv>
#include <cstdio>

// ---------------------------------------------------------------------------
// Manager

CPUSBManager::CPUSBManager(CPUSBDeviceSource& source) : fSource(source) {}

// Device objects may outlive the manager. With fRecord null they no longer reach the records freed
// here.
CPUSBManager::~CPUSBManager()
{
    for (auto& [key, record] : fRecords)
        if (record->device)
            record->device->fRecord = nullptr;
}

// Gives 0 on failure, else a running number from 1. With the Linux source, the devices already
// present are broadcast before this returns, so a listener can hear of them before the caller has
// the number.
uint32_t CPUSBManager::Watch(uint16_t vendorId, uint16_t productId)
{
    if (!fSource.Watch(vendorId, productId, *this))
        return 0;
    return ++fWatches;
}

void CPUSBManager::DeviceArrived(const CPUSBDeviceInfo& info)
{
    // The same device can be reported twice, by two watches or by both the first scan and the
    // monitor; the repeat is dropped without a broadcast.
    if (fRecords.count(info.key))
        return;
    auto record = std::make_unique<CPUSBDeviceRecord>();
    record->vendorId = info.vendorId;
    record->productId = info.productId;
    record->locationId = info.locationId;
    record->manager = this;
    record->key = info.key;
    record->name = info.name;
    // The pointer is taken before the move. It stays valid in the table because the map holds the
    // owner, not the record itself, and the record is already stored when listeners hear of it.
    CPUSBDeviceRecord* kept = record.get();
    fRecords[info.key] = std::move(record);
    BroadcastMessage(kCPUSBMessage, kCPUSBDeviceAdded, kept);
}

void CPUSBManager::DeviceRemoved(const std::string& key)
{
    const auto found = fRecords.find(key);
    if (found == fRecords.end())
        return;
    // Out of the table first: a listener may watch again while it hears of the removal.
    std::unique_ptr<CPUSBDeviceRecord> record = std::move(found->second);
    fRecords.erase(found);
    // The device object hears of the removal before the listeners do. The record is held by the
    // local owner until the function ends, so the pointer in the broadcast is valid only while it
    // runs.
    if (CPUSBDevice* device = record->device)
        device->DeviceRemoved();
    BroadcastMessage(kCPUSBMessage, kCPUSBDeviceGone, record.get());
    // Read again rather than reusing the earlier pointer: a listener may have destroyed the device
    // during the broadcast, and its destructor then set this to null.
    if (record->device)
        record->device->fRecord = nullptr;
}

// ---------------------------------------------------------------------------
// Device

CPUSBDevice::CPUSBDevice(uint32_t value, CPUSBDeviceRecord& record) : fValue(value), fRecord(&record)
{
    // Lets the manager reach the device to cut the link when the record goes away.
    record.device = this;
}

CPUSBDevice::~CPUSBDevice()
{
    if (fOpened)
        Close();
    if (fRecord)
        fRecord->device = nullptr;
}

// A failed attempt also leaves fOpened false. Without a record or a manager the source is not
// asked.
bool CPUSBDevice::Open()
{
    fOpened = fRecord && fRecord->manager && fRecord->manager->GetSource().OpenDevice(fRecord->key);
    return fOpened;
}

// Interfaces obtained from the device should be destroyed first, as the Linux ones still use the
// handle that this closes.
void CPUSBDevice::Close()
{
    if (fRecord && fRecord->manager)
        fRecord->manager->GetSource().CloseDevice(fRecord->key);
    fOpened = false;
}

void CPUSBDevice::ListInterfaces(std::vector<CPUSBInterfaceInfo>& out)
{
    out.clear();
    if (fRecord && fRecord->manager)
        fRecord->manager->GetSource().ListInterfaces(fRecord->key, out);
}

// The old interface is let go before the new one is claimed. Done afterwards, its destructor could
// release the very interface just claimed again.
bool CPUSBDevice::OpenInterface(int16_t n, std::unique_ptr<CPUSBInterface>& out)
{
    out.reset();
    if (fRecord && fRecord->manager)
        out = fRecord->manager->GetSource().OpenInterface(fRecord->key, n);
    return out != nullptr;
}

void CPUSBDevice::CloseInterface(std::unique_ptr<CPUSBInterface>& interface) { interface.reset(); }

// A transfer that succeeds but brings no bytes counts as a failure here.
bool CPUSBDevice::ReadFromPipe(CPUSBInterface& interface, uint8_t pipe, uint32_t size, void* buffer, uint32_t& count)
{
    count = 0;
    return interface.Read(pipe, size, buffer, count) && count > 0;
}

// Does a single read of up to kAppendSize bytes, so a longer stream takes repeated calls. The
// handle is left untouched when the read fails.
bool CPUSBDevice::AppendPipeToHandle(CPUSBInterface& interface, uint8_t pipe, Handle handle)
{
    unsigned char buffer[kAppendSize];
    uint32_t count = 0;
    if (!ReadFromPipe(interface, pipe, kAppendSize, buffer, count))
        return false;
    CPAppendToHandle(handle, buffer, std::min(count, kAppendSize));
    return true;
}

// ---------------------------------------------------------------------------
// Linux source

namespace {

// One entry for each successful Watch call; the listener is not owned.
struct Watched {
    uint16_t vendorId;
    uint16_t productId;
    CPUSBDeviceSource::Listener* listener;
};

// Gives 0 when the attribute is missing or does not start with a number. In base 16 the text
// "00ff" gives 255.
uint32_t NumberAttribute(udev_device* device, const char* name, int base)
{
    const char* text = udev_device_get_sysattr_value(device, name);
    uint32_t value = 0;
    if (text)
        std::from_chars(text, text + std::char_traits<char>::length(text), value, base);
    return value;
}

// The bus in the high byte, then one nibble a port of the device's path.
uint32_t LocationOf(udev_device* device)
{
    // Bus 3 with the path "1.4" gives 0x03000000, then 1 << 20 and 4 << 16, together 0x03140000.
    // The shift runs from 20 down to 0, so six ports fit and deeper ones are left out.
    uint32_t location = (NumberAttribute(device, "busnum", 10) & 0xFF) << 24;
    const char* path = udev_device_get_sysattr_value(device, "devpath");
    int shift = 20;
    for (const char* p = path; p && *p && shift >= 0;) {
        uint32_t port = 0;
        const auto [end, error] = std::from_chars(p, p + std::char_traits<char>::length(p), port, 10);
        if (error != std::errc())
            break;
        location |= (port & 0xF) << shift;
        shift -= 4;
        // Past a dot the next port follows; after anything else the pointer moves to the end of
        // the text, which ends the loop.
        p = *end == '.' ? end + 1 : end + std::char_traits<char>::length(end);
    }
    return location;
}

CPUSBDeviceInfo InfoOf(udev_device* device)
{
    CPUSBDeviceInfo info;
    // The sysfs path serves as the key because a removal event carries it too, and FindDevice can
    // get back to the device from it.
    info.key = udev_device_get_syspath(device);
    info.vendorId = uint16_t(NumberAttribute(device, "idVendor", 16));
    info.productId = uint16_t(NumberAttribute(device, "idProduct", 16));
    info.locationId = LocationOf(device);
    const char* product = udev_device_get_sysattr_value(device, "product");
    info.name = product ? product : udev_device_get_sysname(device);
    return info;
}

// A claimed interface with its own copy of the endpoint descriptors. The handle is borrowed from
// the source's table and must stay open for as long as this object lives.
class LibusbInterface : public CPUSBInterface {
public:
    LibusbInterface(libusb_device_handle* handle, int number, std::vector<libusb_endpoint_descriptor> endpoints)
        : fHandle(handle), fNumber(number), fEndpoints(std::move(endpoints))
    {
    }
    ~LibusbInterface() override { libusb_release_interface(fHandle, fNumber); }

    bool Read(uint8_t pipe, uint32_t size, void* buffer, uint32_t& count) override
    {
        count = 0;
        // Pipes count from 1 in descriptor order: pipe 2 is fEndpoints[1].
        if (pipe < 1 || pipe > fEndpoints.size())
            return false;
        const libusb_endpoint_descriptor& endpoint = fEndpoints[pipe - 1];
        int read = 0;
        const auto data = static_cast<unsigned char*>(buffer);
        // libusb takes the length as an int, and a larger size would turn negative.
        const int length = int(std::min<uint32_t>(size, 0x7FFFFFFF));
        constexpr unsigned kTimeout = 5000; // milliseconds
        // The low two bits of bmAttributes hold the transfer type; whatever is not interrupt goes
        // through the bulk call. Any error, a timeout included, returns false with count still 0.
        const int result = (endpoint.bmAttributes & 3) == LIBUSB_TRANSFER_TYPE_INTERRUPT
                               ? libusb_interrupt_transfer(fHandle, endpoint.bEndpointAddress, data, length, &read,
                                                           kTimeout)
                               : libusb_bulk_transfer(fHandle, endpoint.bEndpointAddress, data, length, &read,
                                                      kTimeout);
        if (result != 0)
            return false;
        count = uint32_t(read);
        return true;
    }

private:
    libusb_device_handle* fHandle;
    int fNumber;
    std::vector<libusb_endpoint_descriptor> fEndpoints;
};

} // namespace

struct CPLinuxUSBSource::State {
    udev* context = nullptr;
    udev_monitor* monitor = nullptr;
    libusb_context* usb = nullptr;
    std::vector<Watched> watches;
    // Open handles by sysfs path, owned here until CloseDevice or the source's destructor closes
    // them.
    std::map<std::string, libusb_device_handle*> opened;

    // The libusb device at the udev device's bus and address, referenced; null when none.
    libusb_device* FindDevice(const std::string& key)
    {
        if (!context || !usb)
            return nullptr;
        udev_device* device = udev_device_new_from_syspath(context, key.c_str());
        if (!device)
            return nullptr;
        // udev and libusb have no common identifier for a device, but the bus number and the
        // device address are the same in both.
        const uint32_t bus = NumberAttribute(device, "busnum", 10), address = NumberAttribute(device, "devnum", 10);
        udev_device_unref(device);
        libusb_device** list = nullptr;
        const ssize_t n = libusb_get_device_list(usb, &list);
        libusb_device* found = nullptr;
        for (ssize_t i = 0; i < n; ++i)
            if (libusb_get_bus_number(list[i]) == bus && libusb_get_device_address(list[i]) == address) {
                // Freeing the list drops one reference from each device in it, so the match needs
                // a reference of its own. The caller gives it back with libusb_unref_device.
                found = libusb_ref_device(list[i]);
                break;
            }
        if (list)
            libusb_free_device_list(list, 1);
        return found;
    }
};

CPLinuxUSBSource::CPLinuxUSBSource() : fState(std::make_unique<State>())
{
    fState->context = udev_new();
    // A null context makes FindDevice return null, so nothing opens, while udev can still announce
    // devices. It also keeps the destructor from calling libusb_exit.
    if (libusb_init(&fState->usb) != 0)
        fState->usb = nullptr;
}

CPLinuxUSBSource::~CPLinuxUSBSource()
{
    // Handles still open must be closed before libusb_exit ends their context.
    for (auto& [key, handle] : fState->opened)
        libusb_close(handle);
    if (fState->monitor)
        udev_monitor_unref(fState->monitor);
    if (fState->context)
        udev_unref(fState->context);
    if (fState->usb)
        libusb_exit(fState->usb);
}

bool CPLinuxUSBSource::Watch(uint16_t vendorId, uint16_t productId, Listener& listener)
{
    udev* context = fState->context;
    if (!context)
        return false;
    // The first watch creates the monitor and later ones share it. It starts receiving before the
    // scan below, so a device plugged in meanwhile is not missed, at the price of a possible
    // repeat. The filter lets through whole devices and not their interfaces.
    if (!fState->monitor) {
        udev_monitor* monitor = udev_monitor_new_from_netlink(context, "udev");
        if (!monitor)
            return false;
        if (udev_monitor_filter_add_match_subsystem_devtype(monitor, "usb", "usb_device") < 0 ||
            udev_monitor_enable_receiving(monitor) < 0) {
            udev_monitor_unref(monitor);
            return false;
        }
        fState->monitor = monitor;
    }
    // The listener is kept by address, so it must outlive later calls of Poll. It is entered
    // before the scan because the scan itself calls the listener, which may call Watch again.
    fState->watches.push_back(Watched{vendorId, productId, &listener});
    // The devices already there.
    udev_enumerate* enumerate = udev_enumerate_new(context);
    // The watch is already registered and the monitor running, so later arrivals still come
    // through Poll.
    if (!enumerate)
        return true;
    char vendor[8], product[8];
    // sysfs writes these ids as four lower-case hex digits and the match is on text, so 0x12 has
    // to be "0012".
    std::snprintf(vendor, sizeof vendor, "%04x", unsigned(vendorId));
    std::snprintf(product, sizeof product, "%04x", unsigned(productId));
    udev_enumerate_add_match_subsystem(enumerate, "usb");
    udev_enumerate_add_match_sysattr(enumerate, "idVendor", vendor);
    udev_enumerate_add_match_sysattr(enumerate, "idProduct", product);
    udev_enumerate_scan_devices(enumerate);
    udev_list_entry* entry = nullptr;
    udev_list_entry_foreach(entry, udev_enumerate_get_list_entry(enumerate))
    {
        if (udev_device* device = udev_device_new_from_syspath(context, udev_list_entry_get_name(entry))) {
            const char* type = udev_device_get_devtype(device);
            if (type && std::string_view(type) == "usb_device")
                listener.DeviceArrived(InfoOf(device));
            udev_device_unref(device);
        }
    }
    udev_enumerate_unref(enumerate);
    return true;
}

// Gives -1 until a first watch has set up the monitor. The descriptor turns readable when events
// wait for Poll.
int CPLinuxUSBSource::GetFileDescriptor() const
{
    return fState->monitor ? udev_monitor_get_fd(fState->monitor) : -1;
}

void CPLinuxUSBSource::Poll()
{
    if (!fState->monitor)
        return;
    // Takes events until none is left, so one call handles all that have queued up.
    while (udev_device* device = udev_monitor_receive_device(fState->monitor)) {
        const char* action = udev_device_get_action(device);
        const std::string_view what = action ? action : "";
        if (what == "add") {
            const CPUSBDeviceInfo info = InfoOf(device);
            // Goes through a copy, since a listener may call Watch, and growing the vector would
            // invalidate this loop.
            for (const Watched& watch : std::vector<Watched>(fState->watches))
                if (watch.vendorId == info.vendorId && watch.productId == info.productId)
                    watch.listener->DeviceArrived(info);
        } else if (what == "remove") {
            const std::string key = udev_device_get_syspath(device);
            // Sent to every watch without comparing ids, as the attributes of a device that is
            // gone may no longer be readable. The manager ignores keys it does not hold.
            for (const Watched& watch : std::vector<Watched>(fState->watches))
                watch.listener->DeviceRemoved(key);
        }
        udev_device_unref(device);
    }
}

bool CPLinuxUSBSource::OpenDevice(const std::string& key)
{
    // Opens are not counted: a second one shares the handle, and a single CloseDevice closes it
    // for both.
    if (fState->opened.count(key))
        return true;
    libusb_device* device = fState->FindDevice(key);
    if (!device)
        return false;
    libusb_device_handle* handle = nullptr;
    const int result = libusb_open(device, &handle);
    // An open handle keeps its own reference to the device, so the one from FindDevice can go
    // whether or not the open succeeded.
    libusb_unref_device(device);
    if (result != 0 || !handle)
        return false;
    fState->opened[key] = handle;
    return true;
}

void CPLinuxUSBSource::CloseDevice(const std::string& key)
{
    const auto found = fState->opened.find(key);
    if (found == fState->opened.end())
        return;
    libusb_close(found->second);
    fState->opened.erase(found);
}

// Works on a device that is not open, as the descriptor is reached through FindDevice. Entries are
// appended; CPUSBDevice empties the list beforehand.
void CPLinuxUSBSource::ListInterfaces(const std::string& key, std::vector<CPUSBInterfaceInfo>& out)
{
    libusb_device* device = fState->FindDevice(key);
    if (!device)
        return;
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) == 0 && config) {
        for (uint8_t i = 0; i < config->bNumInterfaces; ++i) {
            CPUSBInterfaceInfo info;
            if (config->interface[i].num_altsetting < 1) {
                out.push_back(info);
                break;
            }
            const libusb_interface_descriptor& setting = config->interface[i].altsetting[0];
            info.interfaceClass = setting.bInterfaceClass;
            info.interfaceSubClass = setting.bInterfaceSubClass;
            // Capped to what the info's endpoint array holds; further endpoints are left out of
            // the listing.
            info.endpointCount = std::min<uint8_t>(setting.bNumEndpoints, CPUSBInterfaceInfo::kMaxEndpoints);
            for (uint8_t e = 0; e < info.endpointCount; ++e) {
                const libusb_endpoint_descriptor& endpoint = setting.endpoint[e];
                // The top bit of the address is the direction: 0x81 gives 1, into the host, and
                // 0x02 gives 0.
                info.endpoints[e].direction = (endpoint.bEndpointAddress & LIBUSB_ENDPOINT_IN) ? 1 : 0;
                info.endpoints[e].transferType = endpoint.bmAttributes & 3;
            }
            out.push_back(info);
        }
        libusb_free_config_descriptor(config);
    }
    libusb_unref_device(device);
}

// The device must have been opened through OpenDevice. n counts from 1 by position in the active
// configuration, so n = 1 is the first entry ListInterfaces gives.
std::unique_ptr<CPUSBInterface> CPLinuxUSBSource::OpenInterface(const std::string& key, int16_t n)
{
    const auto found = fState->opened.find(key);
    if (found == fState->opened.end() || n < 1)
        return nullptr;
    // libusb_get_device adds no reference, so none is given back here.
    libusb_device* device = libusb_get_device(found->second);
    libusb_config_descriptor* config = nullptr;
    if (libusb_get_active_config_descriptor(device, &config) != 0 || !config)
        return nullptr;
    std::unique_ptr<CPUSBInterface> result;
    if (n <= config->bNumInterfaces && config->interface[n - 1].num_altsetting > 0) {
        const libusb_interface_descriptor& setting = config->interface[n - 1].altsetting[0];
        // libusb claims by the number in the descriptor, which need not follow the position: n = 2
        // may name an interface numbered 3.
        const int number = setting.bInterfaceNumber;
        // The claim fails, for one, while a kernel driver holds the interface, and the result then
        // stays null. The endpoints are copied because the configuration they point into is freed
        // right after.
        if (libusb_claim_interface(found->second, number) == 0)
            result = std::make_unique<LibusbInterface>(
                found->second, number,
                std::vector<libusb_endpoint_descriptor>(setting.endpoint, setting.endpoint + setting.bNumEndpoints));
    }
    libusb_free_config_descriptor(config);
    return result;
}
