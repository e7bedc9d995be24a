// The USB watcher over a device source the test drives: arrivals and
// removals as 'USB ' messages, the device's removal hook, and its reads.
#include "platform/CPUSBManager.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace file_cpusb_manager_test {

namespace {

// Plays back a script of reads that belongs to the FakeSource which opened it. The queue is held
// by reference, so a test may refill it after the interface is open and this object must not
// outlive the source.
class FakeInterface : public CPUSBInterface {
public:
    explicit FakeInterface(std::deque<std::string>& reads) : fReads(reads) {}
    bool Read(uint8_t, uint32_t size, void* buffer, uint32_t& count) override
    {
        // An exhausted script is a failed read: count and buffer stay as the caller left them.
        if (fReads.empty())
            return false;
        // Cut to the caller's size so that the copy cannot overrun the buffer. The entry is then
        // dropped whole: with size 2, "abc" gives "ab" and the "c" is lost.
        const std::string bytes = fReads.front().substr(0, size);
        fReads.pop_front();
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(buffer));
        // An empty entry is a successful read of 0 bytes, distinct from the failure above.
        count = uint32_t(bytes.size());
        return true;
    }

private:
    std::deque<std::string>& fReads;
};

// A device source with no hardware behind it: the test fills its public fields beforehand and
// reads back what was opened and closed.
class FakeSource : public CPUSBDeviceSource {
public:
    bool Watch(uint16_t vendorId, uint16_t productId, Listener& l) override
    {
        if (fail)
            return false;
        listener = &l;
        // Devices already present are announced before Watch returns, so a listener of the manager
        // has to be added before the watch to hear of them.
        for (const CPUSBDeviceInfo& info : present)
            if (info.vendorId == vendorId && info.productId == productId)
                l.DeviceArrived(info);
        return true;
    }
    bool OpenDevice(const std::string& key) override
    {
        opened.push_back(key);
        return true;
    }
    void CloseDevice(const std::string& key) override { closed.push_back(key); }
    void ListInterfaces(const std::string&, std::vector<CPUSBInterfaceInfo>& out) override
    {
        CPUSBInterfaceInfo info;
        info.interfaceClass = 3;
        info.endpointCount = 1;
        // Just the first endpoint is filled in; the others keep their defaults, which the device
        // test relies on.
        info.endpoints[0] = {1, 3};
        out.push_back(info);
    }
    std::unique_ptr<CPUSBInterface> OpenInterface(const std::string&, int16_t n) override
    {
        // Interface 1 alone exists, so any other number exercises the refusal path.
        return n == 1 ? std::make_unique<FakeInterface>(reads) : nullptr;
    }

    std::vector<CPUSBDeviceInfo> present;
    // Set by a successful Watch and null until then; tests call it to play an unplugging.
    Listener* listener = nullptr;
    bool fail = false;
    std::vector<std::string> opened, closed;
    std::deque<std::string> reads;
};

// What the listener heard: sub-code, vendor and product of each message.
class Heard : public CPListener {
public:
    void ListenToMessage(CPBroadcaster*, OSType code, int32_t subCode, void* data) override
    {
        if (code != kCPUSBMessage)
            return;
        const auto& record = *static_cast<CPUSBDeviceRecord*>(data);
        // For example "1 1133:50475 Récepteur": the ids are printed in decimal, though the tests
        // give them in hexadecimal.
        messages.push_back(std::to_string(subCode) + " " + std::to_string(record.vendorId) + ":" +
                           std::to_string(record.productId) + " " + record.name);
        // Only an arrival sets this, and a removal doesn't reset it, so the pointer is not to be
        // followed once the device is gone.
        if (subCode == kCPUSBDeviceAdded)
            last = static_cast<CPUSBDeviceRecord*>(data);
    }
    std::vector<std::string> messages;
    CPUSBDeviceRecord* last = nullptr;
};

// Writes its removal hook into a log shared with LoggingHeard, which makes the order of the two
// visible.
class Device : public CPUSBDevice {
public:
    Device(CPUSBDeviceRecord& record, std::vector<std::string>& log) : CPUSBDevice(0, record), fLog(log) {}
    void DeviceRemoved() override { fLog.push_back("removed"); }

private:
    std::vector<std::string>& fLog;
};

// Logs the removal hook before the message that follows it.
class LoggingHeard : public Heard {
public:
    explicit LoggingHeard(std::vector<std::string>& log) : fLog(log) {}
    void ListenToMessage(CPBroadcaster* b, OSType code, int32_t subCode, void* data) override
    {
        Heard::ListenToMessage(b, code, subCode, data);
        fLog.push_back("USB " + std::to_string(subCode));
    }

private:
    std::vector<std::string>& fLog;
};

} // namespace

TEST(USBManager, ArrivalsAndRemovalsOfTheWatchedDevicesAreBroadcast)
{
    FakeSource source;
    // Both devices have the same vendor, so the second one shows that the product is compared too.
    source.present = {{"/sys/1-2", 0x46d, 0xc52b, 0x01200000, "Récepteur"}, {"/sys/1-3", 0x46d, 0x1, 0, "Autre"}};
    CPUSBManager manager(source);
    std::vector<std::string> log;
    LoggingHeard heard(log);
    manager.AddListener(&heard);
    EXPECT_NE(manager.Watch(0x46d, 0xc52b), 0u);
    // 0x46d is 1133 and 0xc52b is 50475. The single entry also proves that "Autre" was passed
    // over.
    ASSERT_EQ(heard.messages, std::vector<std::string>{"1 1133:50475 Récepteur"});
    ASSERT_NE(heard.last, nullptr);
    EXPECT_EQ(heard.last->locationId, 0x01200000u);

    // A device bound to the record hears of its removal before the listeners.
    Device device(*heard.last, log);
    EXPECT_EQ(heard.last->device, &device);
    // Drops the "USB 1" of the arrival, leaving the removal alone in the log.
    log.clear();
    source.listener->DeviceRemoved("/sys/1-2");
    EXPECT_EQ(log, (std::vector<std::string>{"removed", "USB 2"}));
    EXPECT_EQ(heard.messages.back(), "2 1133:50475 Récepteur");
    // The device object outlives its record, so it must have let go of it.
    EXPECT_EQ(device.GetRecord(), nullptr);
    EXPECT_EQ(manager.CountDevices(), 0u);
    // Removing an unknown device says nothing.
    source.listener->DeviceRemoved("/sys/9-9");
    EXPECT_EQ(heard.messages.size(), 2u);

    // A source that cannot watch turns into the answer 0, which is why a successful watch must
    // differ from 0.
    FakeSource broken;
    broken.fail = true;
    CPUSBManager none(broken);
    EXPECT_EQ(none.Watch(1, 2), 0u);
}

TEST(USBDevice, ReadsAnswerTrueOnlyWithBytesAndAppendThemToTheHandle)
{
    FakeSource source;
    source.present = {{"/sys/1-2", 1, 2, 0, "Lecteur"}};
    CPUSBManager manager(source);
    Heard heard;
    manager.AddListener(&heard);
    manager.Watch(1, 2);
    ASSERT_NE(heard.last, nullptr);
    CPUSBDevice device(7, *heard.last);
    EXPECT_TRUE(device.Open());
    EXPECT_TRUE(device.IsOpened());
    // Starts with three entries to show that the list is replaced: the fake only appends, so one
    // entry at the end means the old ones were cleared.
    std::vector<CPUSBInterfaceInfo> interfaces(3);
    device.ListInterfaces(interfaces);
    ASSERT_EQ(interfaces.size(), 1u);
    EXPECT_EQ(interfaces[0].endpoints[0].transferType, 3);
    EXPECT_EQ(interfaces[0].endpoints[1].direction, -1);

    std::unique_ptr<CPUSBInterface> interface;
    EXPECT_FALSE(device.OpenInterface(2, interface));
    ASSERT_TRUE(device.OpenInterface(1, interface));
    // Set after the opening, and still seen by the open interface through its reference. The empty
    // entry serves the first read, the two others the appends.
    source.reads = {"", "abc", "de"};
    char buffer[16];
    // A value other than 0, so that the check below proves count was written.
    uint32_t count = 9;
    EXPECT_FALSE(device.ReadFromPipe(*interface, 1, sizeof buffer, buffer, count));
    EXPECT_EQ(count, 0u);
    CPStackHandle handle(uint32_t(0));
    EXPECT_TRUE(device.AppendPipeToHandle(*interface, 1, handle.GetHandle()));
    EXPECT_TRUE(device.AppendPipeToHandle(*interface, 1, handle.GetHandle()));
    // The script is used up, so the append fails and the handle must keep its 3 + 2 = 5 bytes.
    EXPECT_FALSE(device.AppendPipeToHandle(*interface, 1, handle.GetHandle()));
    ASSERT_EQ(CPGetHandleSize(handle.GetHandle()), 5u);
    EXPECT_EQ(std::string(*handle.GetHandle(), 5), "abcde");
    device.CloseInterface(interface);
    EXPECT_EQ(interface, nullptr);
    device.Close();
    EXPECT_FALSE(device.IsOpened());
    EXPECT_EQ(source.closed, std::vector<std::string>{"/sys/1-2"});
}

}  // namespace file_cpusb_manager_test
