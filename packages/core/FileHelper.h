#pragma once
// Whole-file reads and writes on any path, line lists, appends, writes that answer false instead of failing,
// a search for a text in a file, and a lazy line sequence. Text is written as UTF-8 without a byte-order mark
// and read after any UTF-8, UTF-16 or UTF-32 mark; a line ends at "\n", "\r" or "\r\n". The plain operations
// pass on the file system's errors (std::filesystem::filesystem_error); only the Try... forms answer false.
#include <cstdint>
#include <fstream>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

class FileHelper {
public:
    static std::vector<std::string> GetLinesFromFile(const std::string& filepath);
    // The lines joined by single line feeds, no line end after the last.
    static void WriteLinesToFile(const std::vector<std::string>& linelist, const std::string& filepath);
    static void WriteAllText(const std::string& path, std::string_view text);
    static std::string ReadAllText(const std::string& path);
    static std::vector<std::string> ReadAllLines(const std::string& path);
    static std::vector<uint8_t> ReadAllBytes(const std::string& path);
    static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    // `count` bytes from `startIndex`; a range past the bytes is the index error, before the file is touched.
    static void WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int count, int startIndex = 0);
    // Each line followed by a line feed.
    static void WriteAllLines(const std::string& path, std::span<const std::string> content);
    static void WriteAllLines(const std::string& path, const std::vector<std::string>& content);
    // The text and a line feed, at the end of the file (made when missing).
    static void AppendText(const std::string& path, std::string_view text);

    static bool TryWriteAllText(const std::string& path, std::string_view text);
    static bool TryWriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static bool TryWriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes, int count, int startIndex = 0);

    // True at the first line holding the text (or, for a list, any of the texts).
    static bool ContainsString(const std::string& filePath, std::string_view searchedString);
    static bool ContainsString(const std::string& filePath, const std::vector<std::string>& searchedString);

    // The file's lines one step at a time: opened on the first step, closed when the lines run out or the
    // sequence ends. It cannot be walked twice (the not-supported error).
    class LineSequence {
    public:
        explicit LineSequence(std::string path) : path_(std::move(path)) {}
        LineSequence(LineSequence&&) noexcept = default;
        LineSequence& operator=(LineSequence&&) noexcept = default;

        class Iterator {
        public:
            using value_type = std::string;
            using difference_type = std::ptrdiff_t;
            Iterator() = default;
            explicit Iterator(LineSequence* owner) : owner_(owner) { ++*this; }
            const std::string& operator*() const { return line_; }
            Iterator& operator++();
            void operator++(int) { ++*this; }
            friend bool operator==(const Iterator& it, std::default_sentinel_t) { return it.owner_ == nullptr; }

        private:
            LineSequence* owner_ = nullptr;
            std::string line_;
        };

        Iterator begin();
        std::default_sentinel_t end() { return {}; }
        bool IsOpen() const { return stream_ != nullptr; }

    private:
        friend class Iterator;
        bool Next(std::string& line);  // false (and closed) at the end

        std::string path_;
        bool started_ = false;
        std::unique_ptr<std::ifstream> stream_;
    };
    static LineSequence GetFileByLines(const std::string& filePath);

    // Text decoded after its byte-order mark, and split into lines.
    static std::string DecodeText(const std::vector<uint8_t>& bytes);
    static std::vector<std::string> SplitLines(std::string_view text);
};

}  // namespace zorv
