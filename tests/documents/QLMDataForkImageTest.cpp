// The account file's data area mapped from the file: it reads what the file
// holds, keeps its own bytes when the file changes under them, lets the pages
// past a cut go, and survives the file being cut below pages it once mapped.
#include "documents/QLMDataForkImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class QLMDataForkImageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fPath = (fs::temp_directory_path() / ("qlm-image-" + std::to_string(::getpid()) + ".bin")).string();
        // Three pages and a bit.
        WriteWholeFile(3 * 4096 + 700);
    }
    void TearDown() override { fs::remove(fPath); }

    // The file of size bytes, each telling its offset.
    void WriteWholeFile(size_t size)
    {
        fBytes.resize(size);
        for (size_t i = 0; i < fBytes.size(); ++i)
            fBytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
        FILE* f = std::fopen(fPath.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(std::fwrite(fBytes.data(), 1, fBytes.size(), f), fBytes.size());
        std::fclose(f);
    }

    void WriteFile(size_t offset, unsigned char value, size_t count)
    {
        const int fd = ::open(fPath.c_str(), O_WRONLY);
        ASSERT_GE(fd, 0);
        const std::vector<unsigned char> bytes(count, value);
        ASSERT_EQ(::pwrite(fd, bytes.data(), count, off_t(offset)), ssize_t(count));
        ::close(fd);
    }

    std::string fPath;
    std::vector<unsigned char> fBytes;
};

constexpr size_t kBase = 512 + 256 * 3; // a data area that starts inside a page

TEST_F(QLMDataForkImageTest, ReadsTheFileFromAnOffsetAndRefusesAShortFile)
{
    QLMDataForkImage image;
    const size_t length = fBytes.size() - kBase;
    ASSERT_TRUE(image.MapFile(fPath, kBase, length));
    EXPECT_TRUE(image.IsMapped());
    ASSERT_EQ(image.size(), length);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), fBytes.begin() + long(kBase)));

    QLMDataForkImage tooLong;
    EXPECT_FALSE(tooLong.MapFile(fPath, kBase, length + 1));
    EXPECT_TRUE(tooLong.empty());
    EXPECT_FALSE(tooLong.MapFile(fPath + ".absent", 0, 10));
}

TEST_F(QLMDataForkImageTest, ChangesStayInMemoryAndKeptBytesIgnoreLaterFileWrites)
{
    QLMDataForkImage image;
    ASSERT_TRUE(image.MapFile(fPath, kBase, fBytes.size() - kBase));
    image.data()[10] = 0xEE;
    std::vector<unsigned char> onDisk(fBytes.size());
    FILE* f = std::fopen(fPath.c_str(), "rb");
    ASSERT_EQ(std::fread(onDisk.data(), 1, onDisk.size(), f), onDisk.size());
    std::fclose(f);
    EXPECT_EQ(onDisk, fBytes) << "the file never sees the image's changes";

    // A slot the image must keep as it is while the file changes first.
    const size_t slot = 5000;
    const std::vector<unsigned char> before(image.begin() + slot, image.begin() + slot + 256);
    image.KeepOwnCopy(slot, 256);
    WriteFile(kBase + slot, 0x11, 256);
    EXPECT_TRUE(std::equal(before.begin(), before.end(), image.begin() + slot));
}

TEST_F(QLMDataForkImageTest, GrowsAfterTheFileIsCutAndTurnsToOwnedMemoryPastItsReserve)
{
    QLMDataForkImage image;
    const size_t length = fBytes.size() - kBase;
    ASSERT_TRUE(image.MapFile(fPath, kBase, length));
    // The opening cuts a trailer off: the image first, then the file.
    const size_t kept = 256 * 4;
    image.resize(kept);
    ASSERT_EQ(::truncate(fPath.c_str(), off_t(kBase + kept)), 0);
    // Growing over pages past the file's new end reads zeros, never faults.
    image.resize(length, 0);
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + long(kept), fBytes.begin() + long(kBase)));
    for (size_t i = kept; i < length; ++i)
        ASSERT_EQ(image.data()[i], 0) << i;
    image.data()[length - 1] = 9;

    // Far past the reserve: the same bytes in owned memory.
    image.resize(length + (size_t(8) << 20), 0);
    EXPECT_FALSE(image.IsMapped());
    EXPECT_TRUE(std::equal(image.begin(), image.begin() + long(kept), fBytes.begin() + long(kBase)));
    EXPECT_EQ(image.data()[length - 1], 9);

    image.erase_front(256);
    EXPECT_EQ(image.data()[0], fBytes[kBase + 256]);
    image.clear();
    EXPECT_TRUE(image.empty());
}

// The process's resident bytes, file pages mapped in among them.
size_t ResidentBytes()
{
    std::ifstream statm("/proc/self/statm");
    size_t size = 0, resident = 0;
    statm >> size >> resident;
    return resident * size_t(::sysconf(_SC_PAGESIZE));
}

// An opening copies the trailer out of the mapped pages, then cuts it off the
// image: the pages wholly past the data go with the cut, so that the trailer
// is not held twice, and the data before the cut stays as the file holds it.
TEST_F(QLMDataForkImageTest, ACutLetsTheFilePagesPastTheDataGo)
{
    const size_t length = size_t(16) << 20;
    WriteWholeFile(kBase + length);
    QLMDataForkImage image;
    ASSERT_TRUE(image.MapFile(fPath, kBase, length));
    ASSERT_TRUE(std::equal(image.begin(), image.end(), fBytes.begin() + long(kBase))); // every page read
    const size_t read = ResidentBytes();
    const size_t kept = 256 * 10;
    image.resize(kept);
    EXPECT_LT(ResidentBytes() + length / 2, read) << "the pages past the data stay in memory";
    EXPECT_TRUE(std::equal(image.begin(), image.end(), fBytes.begin() + long(kBase)));
    // Grown again, the bytes past the cut read as zeros.
    image.resize(kept + 256, 0);
    for (size_t i = kept; i < kept + 256; ++i)
        ASSERT_EQ(image.data()[i], 0) << i;
}

TEST(QLMDataForkImageOwnedTest, GrowsSlotBySlotPastManyReservesKeepingItsBytes)
{
    QLMDataForkImage image;
    EXPECT_TRUE(image.empty());
    constexpr size_t kSlot = 256;
    constexpr size_t kSlots = 40000; // about 10 MB, past the first reserve
    for (size_t i = 0; i < kSlots; ++i) {
        image.resize(image.size() + kSlot, 0);
        image.data()[i * kSlot] = static_cast<unsigned char>(i * 13);
    }
    EXPECT_FALSE(image.IsMapped());
    ASSERT_EQ(image.size(), kSlots * kSlot);
    for (size_t i = 0; i < kSlots; ++i)
        ASSERT_EQ(image.data()[i * kSlot], static_cast<unsigned char>(i * 13)) << i;
    EXPECT_EQ(image.data()[kSlot + 1], 0);

    // Bytes cut then grown again read as zeros, not as what was there.
    image.resize(kSlot);
    image.resize(3 * kSlot);
    for (size_t i = kSlot; i < 3 * kSlot; ++i)
        ASSERT_EQ(image.data()[i], 0) << i;
    image.data()[2 * kSlot] = 5;
    image.erase_front(2 * kSlot);
    ASSERT_EQ(image.size(), kSlot);
    EXPECT_EQ(image.data()[0], 5);
}

} // namespace
