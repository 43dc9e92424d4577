#pragma once
// SHA-256 of a stream of blocks, through OpenSSL's libcrypto.

#include <cstddef>
#include <openssl/types.h>
#include <string>

class Sha256_Digest {
public:
    Sha256_Digest();
    ~Sha256_Digest();
    Sha256_Digest(const Sha256_Digest&) = delete;
    Sha256_Digest& operator=(const Sha256_Digest&) = delete;

    void add(const void* data, size_t size);
    // The digest of everything added, as 64 lower-case hex digits; empty
    // when the library failed. Ends the digest.
    std::string finish();

private:
    EVP_MD_CTX* context;
    bool failed = false;
};
