#pragma once
// The reader of an update description: the installer entries a maker's
// XML document offers for this product.
//
//   <Quillon><product name="Corvid"><installer>
//     <version>0.6.0</version><OS>Linux</OS><url>https://...</url>
//     <filename>...</filename><filesize>2500000</filesize>
//     <sha256>64 hex digits</sha256>            (optional)
//   </installer></product></Quillon>
//
// Element and attribute names and the product's name are compared without
// regard to ASCII case.

#include "app/updater/engine/installer_info.h"

#include <cstdio>
#include <expat.h>
#include <string>
#include <vector>

class Installer_List {
public:
    // Longest field text kept; a longer one is cut and spoils its entry.
    static constexpr size_t TEXT_LIMIT = 4095;

    // Reads the whole of `file` from its start. False when the document is
    // not well-formed (the error goes to standard output); the entries read
    // completely before the error still count.
    bool parse(FILE* file);

    // The first sound entry whose `os` is exactly `os`: complete, no field
    // cut, a size above 0 that fits, and a digest of 64 hex digits or none.
    bool find(const std::string& os, Installer_Info& out) const;

private:
    struct Entry {
        Installer_Info info;
        bool complete = false; // its end tag was read
        bool spoiled = false;  // a field was cut or could not be read
    };
    enum State { OUTSIDE, IN_ROOT, IN_PRODUCT, IN_INSTALLER, IN_FIELD };
    enum Field { VERSION, OS, URL, FILENAME, FILESIZE, SHA256 };

    static void XMLCALL on_start(void* list, const char* name, const char** attributes);
    static void XMLCALL on_end(void* list, const char* name);
    static void XMLCALL on_text(void* list, const char* text, int length);
    void start_element(const char* name, const char** attributes);
    void end_element(const char* name);
    void store_field(Entry& entry);

    State state = OUTSIDE;
    Field field = VERSION;
    std::string text;
    bool text_cut = false;
    std::vector<Entry> installers;
};
