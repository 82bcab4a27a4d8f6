// The limit for one picture to one output: the decoding libraries into one reused row buffer
// (library_decoding), then as many bytes as the output has written with large write() calls
// to the same kind of destination. What no converter on these libraries can beat, so the
// converters' times can be read against it (bench/picture.sh).
// The decoded pixels are checked (rows, bytes and their CRC-32 against another reader's),
// so a limit that skipped work cannot look fast; the checking is not in the times.
// Usage: quorvel_picture_limit PICTURE DESTINATION BYTES EXPECTED_CRC32
// Prints: decode_s=... write_s=... limit_s=... peak_rss_mb=... rows=... crc32=...

#include "library_decoding.h"

#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Large enough that the system calls cost next to nothing against the copying.
constexpr std::size_t WriteBlockBytes = 1 << 20;

struct RowCheck {
    std::uint64_t rows = 0;
    std::uint64_t bytes = 0;
    uLong crc = crc32(0, nullptr, 0);
    Clock::duration spent{};
};

[[noreturn]] void fail(const std::string& message)
{
    std::fprintf(stderr, "quorvel_picture_limit: %s\n", message.c_str());
    std::exit(1);
}

double seconds(Clock::duration duration) { return std::chrono::duration<double>(duration).count(); }

// Decoding time, less the time the check itself took.
Clock::duration decode(const char* path, RowCheck& check, DecodedShape& shape)
{
    const auto start = Clock::now();
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr)
        fail(std::string("cannot open ") + path);
    shape = decodeWithLibrary(file, [&check](std::span<const std::uint8_t> row) {
        const auto checkStart = Clock::now();
        ++check.rows;
        check.bytes += row.size();
        check.crc = crc32(check.crc, row.data(), static_cast<uInt>(row.size()));
        check.spent += Clock::now() - checkStart;
    });
    std::fclose(file);
    return Clock::now() - start - check.spent;
}

void verify(const DecodedShape& shape, const RowCheck& check, uLong expectedCrc)
{
    if (check.rows != shape.height)
        fail("decoded " + std::to_string(check.rows) + " rows of " + std::to_string(shape.height));
    if (check.bytes != std::uint64_t{shape.width} * shape.height * 4)
        fail("decoded " + std::to_string(check.bytes) + " bytes, not " + std::to_string(shape.width) + " x " +
             std::to_string(shape.height) + " RGBA pixels");
    if (check.crc != expectedCrc)
        fail("the decoded pixels' CRC-32 differs from the other reader's");
}

Clock::duration writeBytes(const char* destination, std::uint64_t byteCount)
{
    const std::vector<char> block(WriteBlockBytes, 'x');
    const auto start = Clock::now();
    const int descriptor = open(destination, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (descriptor < 0)
        fail(std::string("cannot write ") + destination);
    for (std::uint64_t left = byteCount; left > 0;) {
        const ssize_t written = ::write(descriptor, block.data(), std::min<std::uint64_t>(left, block.size()));
        if (written <= 0)
            fail(std::string("cannot write ") + destination);
        left -= static_cast<std::uint64_t>(written);
    }
    if (close(descriptor) != 0)
        fail(std::string("cannot write ") + destination);
    return Clock::now() - start;
}

double peakRssMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5)
        fail("usage: quorvel_picture_limit PICTURE DESTINATION BYTES EXPECTED_CRC32");
    const std::uint64_t byteCount = std::strtoull(argv[3], nullptr, 10);
    const uLong expectedCrc = std::strtoul(argv[4], nullptr, 16);

    RowCheck check;
    DecodedShape shape;
    const Clock::duration decoding = decode(argv[1], check, shape);
    verify(shape, check, expectedCrc);
    const Clock::duration writing = writeBytes(argv[2], byteCount);

    std::printf("decode_s=%.4f write_s=%.4f limit_s=%.4f peak_rss_mb=%.1f rows=%" PRIu64 " crc32=%08lx\n",
                seconds(decoding), seconds(writing), seconds(decoding + writing), peakRssMegabytes(), check.rows,
                check.crc);
}
