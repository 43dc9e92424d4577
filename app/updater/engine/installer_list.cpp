/*
 * Reads the update description through expat's streaming callbacks and keeps one Entry per
 * installer element of the product named Corvid. parse feeds the file in blocks, and the static
 * handlers forward to members that move a state machine from OUTSIDE through IN_ROOT, IN_PRODUCT
 * and IN_INSTALLER to IN_FIELD. A field's text gathers in `text` and goes into the newest entry at
 * its end tag, where store_field can spoil the entry. find then chooses among the entries.
 */
#include "app/updater/engine/installer_list.h"

#include "core/text/ascii_case.h"
#include "core/text/hex.h"
#include "core/text/xml_parse_error.h"

#include <cctype>
#include <cstdint>

namespace {

constexpr size_t BLOCK_SIZE = 4096;
constexpr size_t DIGEST_DIGITS = 64;

bool is(const char* name, const char* wanted)
{
    return ascii_equal_ignoring_case(name, wanted);
}

// The value of the last attribute called `name` (any case); null when none.
const char* attribute(const char** attributes, const char* name)
{
    const char* value = nullptr;
    // expat passes null-terminated name/value pairs; a name given twice yields its later value.
    for (; attributes[0]; attributes += 2)
        if (is(attributes[0], name))
            value = attributes[1];
    return value;
}

// Leading digits after optional white space and sign, like atoi, in 64
// bits. False when the number does not fit.
bool read_size(const std::string& text, int64_t& size)
{
    size_t at = 0;
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at])))
        ++at;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-'))
        negative = text[at++] == '-';
    int64_t value = 0;
    for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
        const int digit = text[at] - '0';
        // Stops before value*10+digit passes INT64_MAX: at 922337203685477580 a next digit 8 fails
        // (limit 922337203685477579), while 7 passes and gives INT64_MAX.
        if (value > (INT64_MAX - digit) / 10)
            return false;
        value = value * 10 + digit;
    }
    // Text without digits still gives true with 0; find passes over such an entry, as over a
    // negative size.
    size = negative ? -value : value;
    return true;
}

// The digest in lower case; false unless it is exactly 64 hex digits.
bool read_digest(const std::string& text, std::string& digest)
{
    if (text.size() != DIGEST_DIGITS)
        return false;
    digest.clear();
    for (char c : text) {
        if (hex_digit_value(c) < 0)
            return false;
        digest += ascii_lower(c);
    }
    return true;
}

} // namespace

bool Installer_List::parse(FILE* file)
{
    XML_Parser parser = XML_ParserCreate(nullptr);
    if (!parser)
        return false;
    XML_SetUserData(parser, this);
    XML_SetElementHandler(parser, on_start, on_end);
    XML_SetCharacterDataHandler(parser, on_text);

    // In check the file has just been written, so its position is at its end.
    std::rewind(file);
    bool well_formed = true;
    char block[BLOCK_SIZE];
    for (;;) {
        const size_t count = std::fread(block, 1, sizeof block, file);
        // A zero-byte read, at end of file or on a read error, makes the final call, so expat can
        // flag an unclosed document.
        const bool last = count == 0;
        if (XML_Parse(parser, block, static_cast<int>(count), last) == XML_STATUS_ERROR) {
            // The parser is spent: later blocks could only repeat the error.
            report_xml_parse_error(parser);
            well_formed = false;
            break;
        }
        if (last)
            break;
    }
    XML_ParserFree(parser);
    return well_formed;
}

bool Installer_List::find(const std::string& os, Installer_Info& out) const
{
    for (const Entry& entry : installers) {
        const Installer_Info& info = entry.info;
        // Entries keep document order, so the first match wins.
        if (entry.complete && !entry.spoiled && info.os == os && info.filesize > 0) {
            out = info;
            return true;
        }
    }
    return false;
}

void XMLCALL Installer_List::on_start(void* list, const char* name, const char** attributes)
{
    static_cast<Installer_List*>(list)->start_element(name, attributes);
}

void XMLCALL Installer_List::on_end(void* list, const char* name)
{
    static_cast<Installer_List*>(list)->end_element(name);
}

void XMLCALL Installer_List::on_text(void* list, const char* text, int length)
{
    auto* self = static_cast<Installer_List*>(list);
    if (self->state != IN_FIELD)
        return;
    // text never grows past TEXT_LIMIT, so room cannot wrap; with 4000 bytes kept and a 200-byte
    // call, 95 are appended and text_cut is set.
    const size_t room = TEXT_LIMIT - self->text.size();
    const size_t size = static_cast<size_t>(length);
    if (size > room)
        self->text_cut = true;
    self->text.append(text, size > room ? room : size);
}

void Installer_List::start_element(const char* name, const char** attributes)
{
    static const struct {
        const char* name;
        Field field;
    } fields[] = {{"version", VERSION},   {"OS", OS},             {"url", URL},
                  {"filename", FILENAME}, {"filesize", FILESIZE}, {"sha256", SHA256}};

    if (is(name, "Quillon")) {
        state = IN_ROOT;
    } else if (is(name, "product")) {
        const char* product = attribute(attributes, "name");
        // Another product leaves the state at IN_ROOT, so its installer elements are skipped.
        if (product && is(product, "Corvid"))
            state = IN_PRODUCT;
    } else if (is(name, "installer")) {
        if (state == IN_PRODUCT) {
            // Added at the start tag; one the document breaks off inside stays incomplete.
            installers.emplace_back();
            state = IN_INSTALLER;
        }
    } else if (state == IN_INSTALLER) {
        for (const auto& candidate : fields) {
            if (is(name, candidate.name)) {
                field = candidate.field;
                text.clear();
                text_cut = false;
                state = IN_FIELD;
                break;
            }
        }
    }
}

void Installer_List::end_element(const char* name)
{
    // Indexed by `field`, so the order must match enum Field.
    static const char* const field_names[] = {"version", "OS", "url", "filename", "filesize",
                                               "sha256"};

    if (is(name, "Quillon")) {
        if (state == IN_ROOT)
            state = OUTSIDE;
    } else if (is(name, "product")) {
        if (state == IN_PRODUCT)
            state = IN_ROOT;
    } else if (is(name, "installer")) {
        if (state == IN_INSTALLER) {
            installers.back().complete = true;
            state = IN_PRODUCT;
        }
    } else if (state == IN_FIELD && is(name, field_names[field])) {
        store_field(installers.back());
        state = IN_INSTALLER;
    }
}

// A cut field must never be used: a cut address would fetch something else.
void Installer_List::store_field(Entry& entry)
{
    Installer_Info& info = entry.info;
    // For version, OS, url and filename only a cut spoils the entry; size and digest also spoil it
    // when their reader rejects the text.
    bool readable = !text_cut;
    switch (field) {
    case VERSION: read_version(text.c_str(), info.major, info.minor, info.micro); break;
    case OS: info.os = text; break;
    case URL: info.url = text; break;
    case FILENAME: info.filename = text; break;
    case FILESIZE: readable = read_size(text, info.filesize) && readable; break;
    case SHA256: readable = read_digest(text, info.sha256) && readable; break;
    }
    if (!readable)
        entry.spoiled = true;
}
