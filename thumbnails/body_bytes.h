#pragma once
// Bounds-checked reading of a picture's bytes: every read is preceded by
// has(), so a header cut short or lying about its lengths reads nothing
// past the body.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class Body_Bytes {
public:
    explicit Body_Bytes(const std::string& body)
        : data(reinterpret_cast<const unsigned char*>(body.data())), length(body.size()) {}

    size_t size() const { return length; }
    bool has(size_t offset, size_t count) const { return offset <= length && count <= length - offset; }
    unsigned at(size_t offset) const { return data[offset]; }
    const unsigned char* from(size_t offset) const { return data + offset; }
    std::uint32_t be16(size_t offset) const { return at(offset) << 8 | at(offset + 1); }
    std::uint32_t le16(size_t offset) const { return at(offset) | at(offset + 1) << 8; }
    std::uint32_t be32(size_t offset) const { return be16(offset) << 16 | be16(offset + 2); }
    std::uint32_t le32(size_t offset) const { return le16(offset) | le16(offset + 2) << 16; }
    bool starts_with(const char* prefix, size_t count) const
    {
        return has(0, count) && std::memcmp(data, prefix, count) == 0;
    }

private:
    const unsigned char* data;
    size_t length;
};
