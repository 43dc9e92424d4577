#pragma once
// The installer as it arrives: written to a new temporary file in the
// chosen path's folder ("corvid-installer.part-" and six random characters,
// mode 0600), which replaces the path only once it is whole and checked,
// and is only then made executable.

#include "core/text/sha256_digest.h"

#include <cstdint>
#include <cstdio>
#include <string>

enum class Installer_Outcome {
    COMPLETE,        // the checked installer lies at the chosen path
    STOPPED,         // its owner ended the download
    CANNOT_WRITE,    // the file could not be made, written, closed or renamed
    TRANSFER_FAILED, // the connection failed or broke off
    REFUSED,         // the server answered with a status that is not 2xx
    WRONG_SIZE,      // more or fewer bytes than the description said
    WRONG_DIGEST,    // the SHA-256 digest is not the one the description gave
};

class Installer_File {
public:
    explicit Installer_File(const std::string& path);
    ~Installer_File(); // removes the temporary file unless it was kept
    Installer_File(const Installer_File&) = delete;
    Installer_File& operator=(const Installer_File&) = delete;

    // Makes the temporary file; false when it cannot be made.
    bool open();
    // False when the block could not be written.
    bool write(const char* data, size_t size);
    int64_t size() const { return written; }

    // Renames the file over the path when it holds exactly `expected_size`
    // bytes with the digest `expected_sha256` (any when empty) and every
    // write reached the disk; otherwise removes it. COMPLETE, WRONG_SIZE,
    // WRONG_DIGEST or CANNOT_WRITE.
    Installer_Outcome keep(int64_t expected_size, const std::string& expected_sha256);
    // Removes the temporary file.
    void discard();

private:
    Installer_Outcome finish_file(int64_t expected_size, const std::string& expected_sha256);

    const std::string path;
    std::string temporary;
    FILE* file = nullptr;
    int64_t written = 0;
    Sha256_Digest digest;
};
