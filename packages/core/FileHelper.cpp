/*
 * Moves whole files between disk and memory, and streams lines from a file on demand. Writes and
 * appends all end in WriteBytes, which turns a stream failure into a filesystem_error through
 * Fail. Whole-file text reads go from ReadAllBytes through DecodeText and, for lists, on to
 * SplitLines. ContainsString instead walks a LineSequence, which holds the open stream while its
 * iterator pulls one line at a time through Next.
 */
#include "packages/core/FileHelper.h"

#include <algorithm>
#include <cerrno>
#include <initializer_list>
#include <filesystem>
#include <iterator>
#include <stdexcept>
#include <system_error>

#include "packages/core/Errors.h"
#include "packages/core/ListExtension.h"
#include "packages/core/Utf16Text.h"

namespace zorv {

namespace fs = std::filesystem;

namespace {

// Streams carry no error code of their own, so the reason is taken from errno. Callers set errno
// to 0 before opening; otherwise a leftover value from an earlier call could be reported. If it is
// still 0, the error becomes EIO.
[[noreturn]] void Fail(const std::string& what, const std::string& path) {
    const int err = errno != 0 ? errno : EIO;
    throw fs::filesystem_error(what, fs::path(path), std::error_code(err, std::generic_category()));
}

void WriteBytes(const std::string& path, const char* data, size_t size, std::ios::openmode mode) {
    errno = 0;
    // Binary mode keeps '\n' a single byte on every platform. With trunc the old content is gone
    // once the open succeeds, even if the write then fails.
    std::ofstream out(path, std::ios::binary | mode);
    if (!out) Fail("cannot open for writing", path);
    out.write(data, static_cast<std::streamsize>(size));
    // Output is buffered, so a full disk may show only when the buffer is pushed out. That is why
    // the stream is checked after the flush and again after the close.
    out.flush();
    if (!out) Fail("cannot write", path);
    out.close();
    if (out.fail()) Fail("cannot close", path);
}

void AppendUnit(std::string& out, uint32_t cp) {
    // Surrogate values and numbers above 0x10FFFF are not characters and become the replacement
    // character U+FFFD.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    if (cp >= 0x10000) {
        // Example: 0x1F600 less 0x10000 is 0xF600; its upper bits 0x3D give 0xD83D and its low ten
        // bits 0x200 give 0xDE00.
        const char16_t pair[2] = {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
                                  static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF))};
        out += text::EncodeUtf8(pair, 2);
    } else {
        const char16_t unit = static_cast<char16_t>(cp);
        out += text::EncodeUtf8(&unit, 1);
    }
}

}  // namespace

std::string FileHelper::DecodeText(const std::vector<uint8_t>& b) {
    const size_t n = b.size();
    auto starts = [&](std::initializer_list<uint8_t> mark) {
        return n >= mark.size() && std::equal(mark.begin(), mark.end(), b.begin());
    };
    // The four-byte marks must be tested first: FF FE 00 00 also begins with the UTF-16 mark FF
    // FE.
    if (starts({0x00, 0x00, 0xFE, 0xFF}) || starts({0xFF, 0xFE, 0x00, 0x00})) {
        const bool big = b[0] == 0x00;
        std::string out;
        // Only whole groups of four are decoded; with 10 bytes, the 4 after the mark are used and
        // the last 2 dropped.
        for (size_t i = 4; i + 3 < n; i += 4)
            AppendUnit(out, big ? (uint32_t{b[i]} << 24 | uint32_t{b[i + 1]} << 16 | uint32_t{b[i + 2]} << 8 | b[i + 3])
                                : (uint32_t{b[i + 3]} << 24 | uint32_t{b[i + 2]} << 16 | uint32_t{b[i + 1]} << 8 | b[i]));
        return out;
    }
    if (starts({0xFE, 0xFF}) || starts({0xFF, 0xFE})) {
        const bool big = b[0] == 0xFE;
        std::u16string units;
        for (size_t i = 2; i + 1 < n; i += 2)
            units.push_back(static_cast<char16_t>(big ? (b[i] << 8 | b[i + 1]) : (b[i + 1] << 8 | b[i])));
        // The units are converted together, so both halves of a surrogate pair reach the
        // conversion in one piece.
        return text::ToUtf8(units);
    }
    // Without a mark the bytes are taken as UTF-8 and passed on unchecked.
    const size_t skip = starts({0xEF, 0xBB, 0xBF}) ? 3 : 0;
    return std::string(b.begin() + static_cast<std::ptrdiff_t>(skip), b.end());
}

// A line end closes a line but does not open another: "a\r\nb\n" gives "a" and "b", "a\n\n" gives
// "a" and an empty line, and an empty text gives no lines.
std::vector<std::string> FileHelper::SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    bool pending = false;  // a line has begun (or ended) that is not yet stored
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\n' || c == '\r') {
            lines.push_back(std::move(line));
            // A moved-from string has no guaranteed content, so it is emptied before reuse.
            line.clear();
            pending = false;
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
        } else {
            line += c;
            pending = true;
        }
    }
    if (pending) lines.push_back(std::move(line));
    return lines;
}

std::vector<std::string> FileHelper::GetLinesFromFile(const std::string& filepath) { return ReadAllLines(filepath); }

// Since the last line gets no line end, a trailing empty line does not survive a round trip: "a"
// and "" are written as "a\n", which ReadAllLines returns as "a" alone.
void FileHelper::WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath) {
    std::string text;
    for (size_t i = 0; i < linelist.size(); ++i) {
        if (i > 0) text += '\n';
        text += linelist[i];
    }
    WriteAllText(filepath, text);
}

void FileHelper::WriteAllText(const std::string& path, std::string_view text) {
    WriteBytes(path, text.data(), text.size(), std::ios::trunc);
}

std::string FileHelper::ReadAllText(const std::string& path) { return DecodeText(ReadAllBytes(path)); }

std::vector<std::string> FileHelper::ReadAllLines(const std::string& path) { return SplitLines(ReadAllText(path)); }

std::vector<uint8_t> FileHelper::ReadAllBytes(const std::string& path) {
    errno = 0;
    std::ifstream in(path, std::ios::binary);
    // On some platforms a directory opens as a stream without complaint, so it is ruled out
    // explicitly.
    if (!in || fs::is_directory(path)) Fail("cannot open for reading", path);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) Fail("cannot read", path);
    return bytes;
}

void FileHelper::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    WriteBytes(path, reinterpret_cast<const char*>(bytes.data()), bytes.size(), std::ios::trunc);
}

void FileHelper::WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int count, int startIndex) {
    // The sum is formed in long long so that two large ints cannot overflow. Of 10 bytes, 3 from
    // index 8 is refused (11 > 10), while 0 from index 10 passes and leaves an empty file.
    if (count < 0 || startIndex < 0 || static_cast<long long>(startIndex) + count > static_cast<long long>(bytes.size()))
        throw std::out_of_range("WriteAllBytes: " + std::to_string(count) + " bytes from " + std::to_string(startIndex) +
                                " run past " + std::to_string(bytes.size()));
    WriteBytes(path, reinterpret_cast<const char*>(bytes.data()) + startIndex, static_cast<size_t>(count), std::ios::trunc);
}

void FileHelper::WriteAllLines(const std::string& path, std::span<const std::string> content) {
    std::string text;
    for (const std::string& line : content) text.append(line).append("\n");
    WriteAllText(path, text);
}
void FileHelper::WriteAllLines(const std::string& path, const std::vector<std::string>& content) {
    WriteAllLines(path, std::span<const std::string>(content));
}

void FileHelper::AppendText(const std::string& path, std::string_view text) {
    // Text and line feed are joined first so that both go out in one write.
    std::string line(text);
    line += '\n';
    WriteBytes(path, line.data(), line.size(), std::ios::app);
}

// False covers every exception, not just file errors, and does not mean the file is unchanged.
bool FileHelper::TryWriteAllText(const std::string& path, std::string_view text) {
    try {
        WriteAllText(path, text);
        return true;
    } catch (...) {
        return false;
    }
}
bool FileHelper::TryWriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    try {
        WriteAllBytes(path, bytes);
        return true;
    } catch (...) {
        return false;
    }
}
bool FileHelper::TryWriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int count, int startIndex) {
    try {
        WriteAllBytes(path, bytes, count, startIndex);
        return true;
    } catch (...) {
        return false;
    }
}

// Lines are compared one by one without their line ends, so a searched text containing a line
// break never matches. A hit returns at once and the rest of the file stays unread.
bool FileHelper::ContainsString(const std::string& filePath, std::string_view searchedString) {
    for (const std::string& line : GetFileByLines(filePath))
        if (line.find(searchedString) != std::string::npos) return true;
    return false;
}

bool FileHelper::ContainsString(const std::string& filePath, const std::vector<std::string>& searchedString) {
    for (const std::string& line : GetFileByLines(filePath))
        if (ListExtension::Any(searchedString, [&](const std::string& s) { return line.find(s) != std::string::npos; }))
            return true;
    return false;
}

// ---------------------------------------------------------------- the lazy line sequence

FileHelper::LineSequence FileHelper::GetFileByLines(const std::string& filePath) { return LineSequence(filePath); }

FileHelper::LineSequence::Iterator FileHelper::LineSequence::begin() {
    if (started_) throw NotSupportedException("The lines of a file can be walked once.");
    // Set before the open, so a failed open uses up the single walk too.
    started_ = true;
    errno = 0;
    stream_ = std::make_unique<std::ifstream>(path_, std::ios::binary);
    if (!*stream_ || fs::is_directory(path_)) {
        stream_.reset();
        Fail("cannot open for reading", path_);
    }
    // A UTF-8 byte-order mark is not part of the first line.
    char mark[3] = {};
    stream_->read(mark, 3);
    if (!(stream_->gcount() == 3 && static_cast<unsigned char>(mark[0]) == 0xEF &&
          static_cast<unsigned char>(mark[1]) == 0xBB && static_cast<unsigned char>(mark[2]) == 0xBF)) {
        // A file shorter than three bytes leaves the stream in a failed state, in which seekg
        // would do nothing; the flags must be cleared before rewinding.
        stream_->clear();
        stream_->seekg(0);
    }
    // The iterator reads the first line on construction and keeps a pointer to this sequence,
    // which must stay in place and alive during the walk.
    return Iterator(this);
}

bool FileHelper::LineSequence::Next(std::string& line) {
    line.clear();
    if (!stream_) return false;
    std::istream& in = *stream_;
    bool any = false;
    for (int c = in.get(); c != std::char_traits<char>::eof(); c = in.get()) {
        any = true;
        if (c == '\n') return true;
        if (c == '\r') {
            if (in.peek() == '\n') in.get();
            return true;
        }
        line += static_cast<char>(c);
    }
    stream_.reset();  // the lines ran out: closed now
    // `any` tells a last line without a line end from no line at all. For "a\nb", "b" is returned
    // with the stream already closed, and the next call answers false; for "a\n", the second call
    // reads nothing and ends the walk.
    return any;
}

FileHelper::LineSequence::Iterator& FileHelper::LineSequence::Iterator::operator++() {
    // A null owner is what compares equal to end(); advancing further then does nothing.
    if (owner_ && !owner_->Next(line_)) owner_ = nullptr;
    return *this;
}

}  // namespace zorv
