#pragma once
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace pkunzip {

// Little-endian fields of a byte range, as zip records hold them; reads past
// the end give 0 and mark the range short.
class ZipFields {
public:
    explicit ZipFields(std::string_view bytes) : bytes_(bytes) {}
    std::uint64_t At(std::size_t offset, std::size_t width) {
        if (offset + width > bytes_.size()) {
            short_ = true;
            return 0;
        }
        std::uint64_t value = 0;
        for (std::size_t i = width; i-- > 0;) value = (value << 8) | static_cast<unsigned char>(bytes_[offset + i]);
        return value;
    }
    std::string_view Slice(std::size_t offset, std::size_t length) {
        if (offset + length > bytes_.size()) {
            short_ = true;
            return {};
        }
        return bytes_.substr(offset, length);
    }
    bool Short() const { return short_; }

private:
    std::string_view bytes_;
    bool short_ = false;
};

}  // namespace pkunzip
