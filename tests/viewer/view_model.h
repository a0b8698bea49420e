#pragma once
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

// The viewer's movements done the plain way, on the whole file in memory with
// every line start known, step by step as the user documentation describes
// them. The engine, which holds 32 KB and no index, must agree with it.
class ViewModel {
public:
    ViewModel(std::string data, int rows) : data_(std::move(data)), rows_(rows) {
        starts_.push_back(0);
        for (std::size_t i = 0; i < data_.size(); ++i)
            if (data_[i] == '\n') starts_.push_back(static_cast<std::int64_t>(i) + 1);
        // Nothing after the final line feed is no line of its own.
        if (starts_.size() > 1 && starts_.back() == static_cast<std::int64_t>(data_.size()))
            starts_.pop_back();
    }

    std::int64_t TopOffset() const { return starts_[top_]; }
    std::size_t LineCount() const { return starts_.size(); }
    std::int64_t LineStart(std::size_t index) const { return starts_[index]; }
    std::int64_t TopLine() const {
        auto line = static_cast<std::int64_t>(top_) + 1;
        return atEnd_ ? -line : line;
    }

    void Down() {
        if (atEnd_) return;
        if (top_ + 1 == starts_.size()) atEnd_ = true;
        else ++top_;
    }
    void Up() {
        atEnd_ = false;
        if (top_ > 0) --top_;
    }
    void PageDown() {
        if (atEnd_) return;
        for (int i = 0; i < rows_ + 2; ++i) {
            Down();
            if (atEnd_) {
                Ups(rows_ - 2);
                return;
            }
        }
        Ups(2);
    }
    void PageUp() { Ups(rows_); }
    void End() {
        if (atEnd_) return;
        std::size_t before = 0;
        do {
            before = top_;
            Down();
        } while (top_ != before);
        Ups(rows_ - 2);
    }
    void Home() {
        top_ = 0;
        atEnd_ = false;
        shift_ = 0;
    }
    void Right() { ++shift_; }
    void Left() { shift_ = std::max(shift_ - 1, 0); }
    void Goto(std::int64_t target) {
        if (TopOffset() > target) {
            atEnd_ = false;
            while (TopOffset() > target && top_ > 0) Up();
        } else if (TopOffset() < target) {
            while (TopOffset() < target) {
                Down();
                if (atEnd_) break;
            }
            if (TopOffset() > target) Up();
        }
    }

    // Draws the window's rows as byte texts and sets the at-end state when
    // the data ends inside the window.
    std::vector<std::string> Draw() {
        std::vector<std::string> rows;
        std::size_t pos = static_cast<std::size_t>(TopOffset());
        bool ended = false;
        for (int r = 0; r < rows_; ++r) {
            if (ended) {
                rows.emplace_back(80, ' ');
                continue;
            }
            rows.push_back(DrawRow(pos, ended));
        }
        if (ended) atEnd_ = true;
        return rows;
    }

private:
    void Ups(int times) {
        for (int i = 0; i < times; ++i) Up();
    }

    // Bytes only (the random files hold no UTF-8): each byte one column, a
    // tab to the next multiple of 8, a CR back to the line's first column.
    std::string DrawRow(std::size_t& pos, bool& ended) const {
        std::string row(80, ' ');
        int column = 0;
        for (;; ++pos) {
            if (pos >= data_.size()) {
                ended = true;
                return row;
            }
            char b = data_[pos];
            if (b == '\n') break;
            if (b == '\r') {
                column = 0;
                continue;
            }
            int next = b == '\t' ? (column / 8 + 1) * 8 : column + 1;
            for (; column < next && column - shift_ < 80; ++column)
                if (column >= shift_)
                    row[static_cast<std::size_t>(column - shift_)] = b == '\t' ? ' ' : b;
            if (column - shift_ >= 80) {
                std::size_t lf = data_.find('\n', pos + 1);
                if (lf == std::string::npos) {
                    pos = data_.size();
                    ended = true;
                    return row;
                }
                pos = lf;
                break;
            }
        }
        ++pos;
        return row;
    }

    std::string data_;
    int rows_;
    std::vector<std::int64_t> starts_;
    std::size_t top_ = 0;
    bool atEnd_ = false;
    int shift_ = 0;
};
