// Bytes held elsewhere, read in place: a file mapped or a vector, so that a
// patch is made from or applied to an 8 MiB image without a copy of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class ByteView {
public:
    ByteView() : data_(nullptr), size_(0) {}
    ByteView(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    ByteView(const std::vector<uint8_t>& bytes) : data_(bytes.data()), size_(bytes.size()) {}

    const uint8_t* data() const { return data_; }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    const uint8_t* begin() const { return data_; }
    const uint8_t* end() const { return data_ + size_; }
    const uint8_t& operator[](size_t at) const { return data_[at]; }

private:
    const uint8_t* data_;
    size_t size_;
};
