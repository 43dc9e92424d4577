/*
 * Writes the installer to a temporary file next to its path, hashing and counting each block as it
 * goes. On keep() it checks size and digest before syncing, making the file executable and
 * renaming it into place. On any failure, and on discard() or destruction, the temporary file is
 * removed.
 */
#include "app/updater/engine/installer_file.h"

#include "core/os/files.h"
#include "core/text/ascii_case.h"

#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

Installer_File::Installer_File(const std::string& path) : path(path)
{
}

Installer_File::~Installer_File()
{
    discard();
}

bool Installer_File::open()
{
    // Beside the path, so the rename stays on one file system, and short
    // whatever the installer's name, which may take the whole name limit.
    std::string name = path.substr(0, path.rfind('/') + 1) + "corvid-installer.part-XXXXXX";
    // A path without "/" gives an empty folder part, so the file is made in the working directory.
    const int descriptor = mkstemp(name.data()); // 0600, never an existing file
    if (descriptor < 0)
        return false;
    temporary = name;
    file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        // temporary is already set, so discard() unlinks the file mkstemp made.
        discard();
        return false;
    }
    return true;
}

bool Installer_File::write(const char* data, size_t size)
{
    if (!file || std::fwrite(data, 1, size, file) != size)
        return false;
    // Digest and count only take blocks that were written in full.
    digest.add(data, size);
    written += static_cast<int64_t>(size);
    return true;
}

Installer_Outcome Installer_File::keep(int64_t expected_size, const std::string& expected_sha256)
{
    const Installer_Outcome outcome = finish_file(expected_size, expected_sha256);
    if (outcome != Installer_Outcome::COMPLETE)
        discard();
    return outcome;
}

Installer_Outcome Installer_File::finish_file(int64_t expected_size,
                                              const std::string& expected_sha256)
{
    if (!file)
        return Installer_Outcome::CANNOT_WRITE;
    // For example, an expected size of 1000 with 999 bytes written is WRONG_SIZE before the digest
    // is computed.
    if (written != expected_size)
        return Installer_Outcome::WRONG_SIZE;
    if (!expected_sha256.empty()
        && !ascii_equal_ignoring_case(digest.finish().c_str(), expected_sha256.c_str()))
        return Installer_Outcome::WRONG_DIGEST;
    bool stored = std::fflush(file) == 0 && fsync(fileno(file)) == 0
                  && fchmod(fileno(file), 0700) == 0;
    // fclose runs even after a failed flush or sync, and file is cleared so discard() does not
    // close it a second time.
    stored = std::fclose(file) == 0 && stored;
    file = nullptr;
    if (!stored || utf8_rename(temporary.c_str(), path.c_str()) != 0)
        return Installer_Outcome::CANNOT_WRITE;
    // Cleared so that discard() has nothing left to remove.
    temporary.clear();
    return Installer_Outcome::COMPLETE;
}

void Installer_File::discard()
{
    if (file) {
        std::fclose(file);
        file = nullptr;
    }
    if (!temporary.empty()) {
        utf8_unlink(temporary.c_str());
        temporary.clear();
    }
}
