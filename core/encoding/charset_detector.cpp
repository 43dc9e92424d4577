/*
 * Wraps one uchardet handle for the object's lifetime. Each call checks for a null handle, so if
 * uchardet_new fails, feed does nothing and finish answers empty.
 */
#include "core/encoding/charset_detector.h"

Charset_Detector::Charset_Detector() : detector(uchardet_new()) {}

Charset_Detector::~Charset_Detector()
{
    if (detector)
        uchardet_delete(detector);
}

int Charset_Detector::feed(const char* data, size_t length)
{
    if (detector && length)
        uchardet_handle_data(detector, data, length);
    return 1;
}

std::string Charset_Detector::finish()
{
    if (!detector)
        return std::string();
    uchardet_data_end(detector);
    // Read before the reset, which clears the answer.
    const char* charset = uchardet_get_charset(detector);
    std::string answer = charset ? charset : "";
    uchardet_reset(detector);
    return answer;
}
