#pragma once

#include <QByteArray>

#include <algorithm>
#include <cstring>
#include <string_view>

namespace kelpo {

// The bytes of a file being made, appended at the end of one buffer that grows
// in few steps: the waypoint writers make files of many megabytes from small
// pieces, and QByteArray's own appends cost more than the pieces.
class ByteOut {
  public:
    explicit ByteOut(qsizetype expected = 0) : bytes_(std::max<qsizetype>(expected, 64), Qt::Uninitialized) {}

    QByteArray take()
    {
        bytes_.truncate(size_);
        size_ = 0;
        return std::move(bytes_);
    }
    qsizetype size() const { return size_; }
    // Drops what was written after `size`.
    void truncate(qsizetype size) { size_ = std::min(size, size_); }
    // The bytes written from `at` on, to change them in place.
    char *at(qsizetype at) { return bytes_.data() + at; }

    template <qsizetype N> void raw(const char (&text)[N]) { raw(text, N - 1); }
    void raw(const char *text, qsizetype n) { std::memcpy(room(n), text, size_t(n)), size_ += n; }
    void raw(std::string_view text) { raw(text.data(), qsizetype(text.size())); }
    void raw(const QByteArray &text) { raw(text.constData(), text.size()); }
    void put(char c) { *room(1) = c, ++size_; }
    void fill(qsizetype n, char c) { std::memset(room(n), c, size_t(n)), size_ += n; }

    // Room for n more bytes at the end of what is written; the caller writes
    // them and then adds them with grow(n).
    char *room(qsizetype n)
    {
        if (size_ + n > bytes_.size())
            bytes_.resize(std::max(size_ + n, bytes_.size() * 2));
        return bytes_.data() + size_;
    }
    void grow(qsizetype n) { size_ += n; }

  private:
    QByteArray bytes_;
    qsizetype size_ = 0;
};

} // namespace kelpo
