#pragma once
// Walks a text line by line, without line breaks ("\r\n" ones included), numbering lines
// from 1: the shape of the runner's command and replay files.
#include <string_view>

class TextLines {
public:
    explicit TextLines(std::string_view text) : text_(text) {}

    // The next line; false after the last. A text ending in a break ends in an empty line.
    bool next(std::string_view& line) {
        if (start_ > text_.size()) return false;
        size_t end = text_.find('\n', start_);
        if (end == std::string_view::npos) end = text_.size();
        line = text_.substr(start_, end - start_);
        start_ = end + 1;
        ++number_;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return true;
    }
    // The number of the line `next` gave last.
    int number() const { return number_; }

private:
    std::string_view text_;
    size_t start_ = 0;
    int number_ = 0;
};
