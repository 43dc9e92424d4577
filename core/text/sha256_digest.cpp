/*
 * Computes a SHA-256 digest step by step through an OpenSSL EVP context: the constructor creates
 * and initializes it, add feeds bytes, and finish turns the result into hex text once. A failure
 * at any step sets failed, after which add does nothing and finish returns an empty text.
 */
#include "core/text/sha256_digest.h"

#include <openssl/evp.h>

Sha256_Digest::Sha256_Digest() : context(EVP_MD_CTX_new())
{
    failed = !context || EVP_DigestInit_ex(context, EVP_sha256(), nullptr) != 1;
}

Sha256_Digest::~Sha256_Digest()
{
    EVP_MD_CTX_free(context);
}

void Sha256_Digest::add(const void* data, size_t size)
{
    if (!failed && EVP_DigestUpdate(context, data, size) != 1)
        failed = true;
}

std::string Sha256_Digest::finish()
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (failed || EVP_DigestFinal_ex(context, digest, &length) != 1) {
        failed = true;
        return std::string();
    }
    // The context is finalized now, so setting failed makes later add calls do nothing and a
    // second finish return an empty text.
    failed = true; // nothing more can be added
    static const char digits[] = "0123456789abcdef";
    std::string text;
    for (unsigned int i = 0; i < length; ++i) {
        // Each byte gives two digits, high nibble first, so SHA-256's 32 bytes give 64 characters.
        text += digits[digest[i] >> 4];
        text += digits[digest[i] & 0xf];
    }
    return text;
}
