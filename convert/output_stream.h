// Standard output through one large buffer, written out when it fills, when the input is
// about to be waited for (so a conversation line by line still gets each answer at once)
// and at the end. Remembers the first write error and writes nothing after it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class OutputStream {
public:
    explicit OutputStream(int descriptor);

    void write(std::string_view text);
    // Writes what `fill` writes at the pointer it is given, at most `longest` bytes, straight
    // into the buffer; `fill` returns where its text ends.
    template <typename Fill>
    void writeInPlace(std::size_t longest, Fill&& fill)
    {
        char* const start = room(longest);
        char* const end = fill(start);
        if (keeping)
            kept.append(start, end);
        used = static_cast<std::size_t>(end - buffer.data());
    }
    void flush();
    int error() const { return writeError; }   // errno of the failed write, or 0

    // From now on keeps everything written, for the clipboard.
    void keepCopy() { keeping = true; }
    std::string takeCopy() { return std::move(kept); }   // what was kept, once

private:
    static constexpr std::size_t BufferSize = 64 * 1024;

    // Where `length` more bytes fit, after writing out what is buffered if they would not.
    char* room(std::size_t length);
    void writeOut(std::string_view text);

    int descriptor;
    std::vector<char> buffer;   // grows only for a text longer than BufferSize
    std::size_t used = 0;
    int writeError = 0;
    bool keeping = false;
    std::string kept;
};
