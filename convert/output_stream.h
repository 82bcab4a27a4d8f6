// Standard output through one large buffer, written out when it fills, when the input is
// about to be waited for (so a conversation line by line still gets each answer at once)
// and at the end. Remembers the first write error and writes nothing after it.
#pragma once

#include <string>
#include <string_view>

class OutputStream {
public:
    explicit OutputStream(int descriptor);

    void write(std::string_view text);
    // Writes what `fill` appends to the string it is given, without a copy in between.
    template <typename Fill>
    void writeWith(Fill&& fill)
    {
        const std::size_t start = buffer.size();
        fill(buffer);
        if (keeping)
            kept.append(buffer, start);
        if (buffer.size() >= BufferSize)
            flush();
    }
    void flush();
    int error() const { return writeError; }   // errno of the failed write, or 0

    // From now on keeps everything written, for the clipboard.
    void keepCopy() { keeping = true; }
    std::string takeCopy() { return std::move(kept); }   // what was kept, once

private:
    static constexpr std::size_t BufferSize = 64 * 1024;

    int descriptor;
    std::string buffer;
    int writeError = 0;
    bool keeping = false;
    std::string kept;
};
