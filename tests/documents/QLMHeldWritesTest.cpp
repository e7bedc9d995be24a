// A bulk write's held runs: whatever order the writes came in, over or
// beside one another, the runs sent leave the bytes the writes would have
// left, in the file's order, none touching another; runs near one another go
// as one call of the writer's image, never over a part it has no copy of.
#include "documents/QLMHeldWrites.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

struct Sent {
    uint32_t offset;
    std::vector<unsigned char> bytes;
};

std::vector<Sent> SendAll(QLMHeldWrites& held, const QLMHeldWrites::Image& image = {})
{
    std::vector<Sent> sent;
    held.Send([&](uint32_t offset, const unsigned char* bytes, size_t count) {
        sent.push_back({offset, std::vector<unsigned char>(bytes, bytes + count)});
    }, image);
    return sent;
}

TEST(QLMHeldWritesTest, TheRunsSentLeaveWhatTheWritesLeaveInTheFilesOrder)
{
    std::mt19937 random(7);
    for (int round = 0; round < 200; ++round) {
        SCOPED_TRACE(round);
        // The file as the writes leave it, and which bytes they wrote.
        std::vector<unsigned char> file(4096, 0);
        std::vector<bool> written(file.size(), false);
        QLMHeldWrites held;
        for (int w = 0, writes = 1 + int(random() % 30); w < writes; ++w) {
            const uint32_t offset = random() % 4000;
            std::vector<unsigned char> bytes(1 + random() % 96);
            for (auto& b : bytes)
                b = static_cast<unsigned char>(1 + random() % 255);
            held.Hold(offset, bytes.data(), bytes.size());
            for (size_t i = 0; i < bytes.size(); ++i) {
                file[offset + i] = bytes[i];
                written[offset + i] = true;
            }
        }
        size_t count = 0;
        for (bool w : written)
            count += w ? 1 : 0;
        EXPECT_EQ(held.Bytes(), count);
        std::vector<unsigned char> sentFile(file.size(), 0);
        std::vector<bool> sentBytes(file.size(), false);
        const std::vector<Sent> sent = SendAll(held);
        for (size_t r = 0; r < sent.size(); ++r) {
            if (r > 0) { // in order, with a byte unwritten between two runs
                EXPECT_GT(sent[r].offset, sent[r - 1].offset + sent[r - 1].bytes.size());
            }
            for (size_t i = 0; i < sent[r].bytes.size(); ++i) {
                sentFile[sent[r].offset + i] = sent[r].bytes[i];
                sentBytes[sent[r].offset + i] = true;
            }
        }
        EXPECT_EQ(sentFile, file);
        EXPECT_EQ(sentBytes, written);
        EXPECT_TRUE(held.empty());
        EXPECT_EQ(held.Bytes(), 0u);
    }
}

TEST(QLMHeldWritesTest, AppendsMakeOneRunAndASlotWrittenAgainGoesOnce)
{
    QLMHeldWrites held;
    const std::vector<unsigned char> slot(256, 9);
    for (uint32_t i = 0; i < 1000; ++i) {
        held.Hold(1 << 20 | i * 256, slot.data(), slot.size()); // appended
        held.Hold(4096 + (i % 10) * 65536, slot.data(), slot.size()); // ten parents, far apart
    }
    const std::vector<Sent> sent = SendAll(held);
    ASSERT_EQ(sent.size(), 11u);
    EXPECT_EQ(sent.back().offset, 1u << 20);
    EXPECT_EQ(sent.back().bytes.size(), 1000u * 256);
}

TEST(QLMHeldWritesTest, NearRunsGoAsOneCallOfTheImageWhereItHasTheBytes)
{
    std::vector<unsigned char> image(1 << 20, 5);
    const std::vector<unsigned char> slot(256, 5);
    // Slots 1 KB apart from 64 KB to 96 KB, one 40 KB further, and more
    // slots 1 KB apart from 256 KB, where the image has no copy past 260 KB.
    std::vector<uint32_t> offsets;
    for (uint32_t at = 65536; at < 98304; at += 1024)
        offsets.push_back(at);
    offsets.push_back(98304 - 1024 + 40960);
    for (uint32_t at = 262144; at < 270336; at += 1024)
        offsets.push_back(at);
    QLMHeldWrites held;
    for (uint32_t at : offsets)
        held.Hold(at, slot.data(), slot.size());
    const uint32_t imageEnd = 266240;
    const std::vector<Sent> sent = SendAll(held, [&](uint32_t from, uint32_t to) -> const unsigned char* {
        return to <= imageEnd ? image.data() + from : nullptr;
    });
    ASSERT_EQ(sent.size(), 2u + 1u + (270336u - imageEnd) / 1024u);
    EXPECT_EQ(sent[0].offset, 65536u);
    EXPECT_EQ(sent[0].bytes.size(), 98304u - 1024u + 256u - 65536u);
    EXPECT_EQ(sent[1].offset, 98304u - 1024u + 40960u);
    EXPECT_EQ(sent[1].bytes.size(), 256u);
    EXPECT_EQ(sent[2].offset, 262144u);
    EXPECT_EQ(sent[2].offset + sent[2].bytes.size(), imageEnd - 1024u + 256u);
    for (size_t r = 3; r < sent.size(); ++r)
        EXPECT_EQ(sent[r].bytes.size(), 256u);
}

} // namespace
