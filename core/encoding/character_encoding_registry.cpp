/*
 * Keeps one prototype of each encoding, hands out clones by exact name, and guesses a text's
 * encoding from its bytes. Detection gathers bytes into a line, gives each finished line to the
 * charset detector and keeps the first two bytes for UTF-16's byte-order mark. The final call
 * flushes the last partial line, maps the detector's answer to a registered name and clones that
 * encoding.
 */
#include "core/encoding/character_encoding_registry.h"

#include "core/encoding/character_encoding_ascii.h"
#include "core/encoding/character_encoding_euc_jp.h"
#include "core/encoding/character_encoding_iso_8859.h"
#include "core/encoding/character_encoding_utf16.h"
#include "core/encoding/character_encoding_utf8.h"
#include "core/encoding/detected_encoding_name.h"
#include "core/encoding/double_byte_encoding.h"

Character_Encoding_Registry::Character_Encoding_Registry()
{
    encodings.emplace_back(new Character_Encoding_ASCII);
    encodings.emplace_back(new Character_Encoding_ISO_8859_1);
    encodings.emplace_back(new Character_Encoding_ISO_8859_2);
    encodings.emplace_back(new Character_Encoding_ISO_8859_3);
    encodings.emplace_back(new Character_Encoding_ISO_8859_5);
    encodings.emplace_back(new Character_Encoding_ISO_8859_7);
    encodings.emplace_back(new Character_Encoding_SJIS);
    encodings.emplace_back(new Character_Encoding_EUC_JP);
    encodings.emplace_back(new Character_Encoding_GBK);
    encodings.emplace_back(new Character_Encoding_EUC_KR);
    encodings.emplace_back(new Character_Encoding_Big5);
    encodings.emplace_back(new Character_Encoding_UTF8);
    encodings.emplace_back(new Character_Encoding_UTF16LE);
    encodings.emplace_back(new Character_Encoding_UTF16BE);
}

Character_Encoding* Character_Encoding_Registry::find(const char* name) const
{
    for (const auto& encoding : encodings) {
        if (encoding->get_name() == name)
            return encoding->clone();
    }
    return nullptr;
}

void Character_Encoding_Registry::get_names(std::vector<std::string>& out) const
{
    for (const auto& encoding : encodings)
        out.push_back(encoding->get_name());
}

void Character_Encoding_Registry::feed_line()
{
    if (!line.empty())
        detector.feed(line.data(), line.size());
    line.clear();
}

Character_Encoding* Character_Encoding_Registry::detect(unsigned char byte, bool last)
{
    if (last) {
        feed_line();
        // finish also resets the detector, so the next text starts fresh.
        const char* name = detected_encoding_name(detector.finish(), text_start, text_length);
        // Only the count is reset. A shorter next text is judged by its length, so bytes left in
        // text_start are not read.
        text_length = 0;
        return find(name);
    }
    // The count keeps running past two bytes, so a one-byte text is known to be too short for a
    // byte-order mark.
    if (text_length < sizeof text_start)
        text_start[text_length] = byte;
    ++text_length;
    line.push_back(static_cast<char>(byte));
    // CR LF gives two feeds: the line ending in CR, then LF alone.
    if (byte == '\n' || byte == '\r')
        feed_line();
    return nullptr;
}

Character_Encoding_Registry& character_encoding_registry()
{
    // A function-local static is initialized once, even if the first calls come from several
    // threads.
    static auto* registry = new Character_Encoding_Registry;
    return *registry;
}
