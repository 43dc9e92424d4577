/*
 * Serves the update host's two addresses from optional overrides. A set description or installer
 * wins; otherwise the installer is read from its file on each request and the description is built
 * from those bytes. All state sits behind one mutex, which answer holds across the whole reply, so
 * installer_bytes must only be called with it held. clear drops both overrides.
 */
#include "service/update_files.h"

#include "core/text/sha256_digest.h"
#include "service/xml_text.h"

#include <fstream>
#include <iterator>

namespace {

// An entry for another platform first: a client takes only its own.
std::string default_description(const std::string& host, const std::string& installer)
{
    // The digest and filesize are taken from the same bytes the installer path serves, so they
    // agree with the download.
    Sha256_Digest digest;
    digest.add(installer.data(), installer.size());
    // The URL points back at whichever Host the request named, and it is escaped because it lands
    // in element text.
    const std::string base = "https://" + xml_escape(host);
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n"
           "<Quillon>\n"
           "  <product name=\"Corvid\">\n"
           "    <installer>\n"
           "      <version>0.6.0</version>\n"
           "      <OS>Windows</OS>\n"
           "      <url>" + base + "/downloads/corvid-0.6.0-setup.exe</url>\n"
           "      <filename>corvid-0.6.0-setup.exe</filename>\n"
           "      <filesize>2500000</filesize>\n"
           "    </installer>\n"
           "    <installer>\n"
           "      <version>0.6.0</version>\n"
           "      <OS>Linux</OS>\n"
           "      <url>" + base + Update_Files::INSTALLER_PATH + "</url>\n"
           "      <filename>corvid-0.6.0-linux-installer</filename>\n"
           "      <filesize>" + std::to_string(installer.size()) + "</filesize>\n"
           "      <sha256>" + digest.finish() + "</sha256>\n"
           "    </installer>\n"
           "  </product>\n"
           "</Quillon>\n";
}

} // namespace

Update_Files::Update_Files(std::string installer_file) : installer_file(std::move(installer_file))
{
}

void Update_Files::set_description(const std::string& document)
{
    std::lock_guard<std::mutex> lock(mutex);
    description = document;
}

void Update_Files::set_installer(const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    installer = bytes;
}

void Update_Files::clear()
{
    std::lock_guard<std::mutex> lock(mutex);
    description.reset();
    installer.reset();
}

std::string Update_Files::installer_bytes() const
{
    if (installer)
        return *installer;
    // The file is read afresh on each call; a file that cannot be opened yields an empty string,
    // and so a filesize of 0.
    std::ifstream in(installer_file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool Update_Files::answer(const Service_Request& request, Service_Reply& reply) const
{
    std::lock_guard<std::mutex> lock(mutex);
    if (request.path == "/update.xml") {
        reply.content_type = "application/xml";
        reply.body = description ? *description : default_description(request.host, installer_bytes());
        return true;
    }
    if (request.path == INSTALLER_PATH) {
        reply.content_type = "application/octet-stream";
        reply.body = installer_bytes();
        return true;
    }
    return false;
}
