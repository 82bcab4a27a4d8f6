// The PNG writer checked against zlib, an implementation of its own: chunk CRCs and the
// image data stream (block headers, Adler-32) must be what any PNG reader expects.
#include "packaging/png_encoder.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

namespace {

// One chunk as chunksOf() reads it. The length field is not kept, as data.size() gives it, and
// crcMatches holds the result of comparing the stored CRC with one that zlib computes.
struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
    bool crcMatches = false;
};

// The caller must make sure that at + 3 is inside the vector. The casts come before the shifts
// because a byte promotes to int, and a top byte of 0x80 or more shifted by 24 would not fit in a
// positive int.
std::uint32_t bigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at)
{
    return std::uint32_t(bytes[at]) << 24 | std::uint32_t(bytes[at + 1]) << 16 | std::uint32_t(bytes[at + 2]) << 8 |
           bytes[at + 3];
}

// Splits the file after its signature; stops at the first chunk that runs past the end.
std::vector<Chunk> chunksOf(const std::vector<std::uint8_t>& png)
{
    std::vector<Chunk> chunks;
    std::size_t at = 8;
    // 12 is the smallest chunk: 4 bytes of length, 4 of type, 4 of CRC and no data. A file shorter
    // than its signature gives an empty list.
    while (at + 12 <= png.size()) {
        const std::uint32_t length = bigEndian32(png, at);
        if (at + 12 + length > png.size())
            break;
        const std::uint8_t* typeAndData = &png[at + 4];
        Chunk chunk{std::string(typeAndData, typeAndData + 4),
                    std::vector<std::uint8_t>(typeAndData + 4, typeAndData + 4 + length)};
        // The CRC covers the type and the data but not the length field, hence 4 + length bytes
        // from typeAndData.
        chunk.crcMatches = crc32(0, typeAndData, 4 + length) == bigEndian32(png, at + 8 + length);
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

// The bytes i * 7 alone repeat every 256 bytes, so all rows of the 256-pixel-wide case (1024 bytes
// each) would be equal and swapped rows would pass. i / 251 breaks that period: row 0 starts with
// 0, row 1 with 7168 + 4, which is 4 in a byte.
std::vector<std::uint8_t> patternImage(int width, int height)
{
    std::vector<std::uint8_t> rgba(4 * std::size_t(width) * height);
    for (std::size_t i = 0; i < rgba.size(); ++i)
        rgba[i] = static_cast<std::uint8_t>(i * 7 + i / 251);
    return rgba;
}

TEST(PngEncoderTest, ReadersFindTheImageBackExactly)
{
    struct Case {
        int width;
        int height;
        const char* why;
    };
    // A stored deflate block holds at most 65,535 bytes. At 5461 x 3 the image data is (4 * 5461 +
    // 1) * 3 = 65,535, and at 256 x 256 it is 1025 * 256 = 262,400, which needs at least five
    // blocks.
    const Case cases[] = {
        {1, 1, "one pixel"},
        {3, 2, "odd width"},
        {5461, 3, "image data exactly one full stored block"},
        {256, 256, "image data over several stored blocks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        const std::vector<std::uint8_t> rgba = patternImage(c.width, c.height);
        const std::vector<std::uint8_t> png = encodePng(c.width, c.height, rgba);

        const std::vector<std::uint8_t> signature = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
        ASSERT_GE(png.size(), signature.size());
        EXPECT_TRUE(std::equal(signature.begin(), signature.end(), png.begin()));

        const std::vector<Chunk> chunks = chunksOf(png);
        ASSERT_EQ(chunks.size(), 3u);
        EXPECT_EQ(chunks[0].type, "IHDR");
        EXPECT_EQ(chunks[1].type, "IDAT");
        EXPECT_EQ(chunks[2].type, "IEND");
        for (const Chunk& chunk : chunks)
            EXPECT_TRUE(chunk.crcMatches) << chunk.type;

        const std::vector<std::uint8_t>& header = chunks[0].data;
        ASSERT_EQ(header.size(), 13u);
        EXPECT_EQ(bigEndian32(header, 0), std::uint32_t(c.width));
        EXPECT_EQ(bigEndian32(header, 4), std::uint32_t(c.height));
        EXPECT_EQ(header[8], 8) << "bits per channel";
        EXPECT_EQ(header[9], 6) << "colour type RGBA";

        const std::size_t rowBytes = 4 * std::size_t(c.width);
        // Each row has a filter byte before its pixels. The one byte to spare lets a stream that
        // is a byte too long still inflate, so that the size check below reports it.
        std::vector<std::uint8_t> scanlines((rowBytes + 1) * c.height + 1);
        // Goes in as the room available and comes back as the number of bytes written.
        uLongf inflatedSize = scanlines.size();
        const std::vector<std::uint8_t>& stream = chunks[1].data;
        ASSERT_EQ(uncompress(scanlines.data(), &inflatedSize, stream.data(), stream.size()), Z_OK);
        ASSERT_EQ(inflatedSize, (rowBytes + 1) * c.height);
        // chunksOf() drops a broken tail silently, so the whole length is added up here:
        // signature, three chunk frames, header and stream. Data in IEND would fail it too.
        EXPECT_EQ(png.size(), 8 + 3 * 12 + header.size() + stream.size()) << "bytes after the last chunk";
        for (int y = 0; y < c.height; ++y) {
            const auto line = scanlines.begin() + y * (rowBytes + 1);
            // Filter 0 leaves the bytes as they are, which is why the row can be compared with the
            // source directly.
            ASSERT_EQ(line[0], 0) << "filter of row " << y;
            ASSERT_TRUE(std::equal(line + 1, line + 1 + rowBytes, rgba.begin() + y * rowBytes)) << "row " << y;
        }
    }
}

}  // namespace
