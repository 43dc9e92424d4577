#include "client/ascii_case.h"
#include "client/client_settings.h"
#include "client/curl_transfer.h"
#include "client/youtube_client.h"

#include <cstring>

namespace {

// The line of the reply that carries the token starts with this.
const char TOKEN_PREFIX[] = "Auth=";
const size_t TOKEN_PREFIX_LENGTH = sizeof TOKEN_PREFIX - 1;

// Owns text that holds the password: wiped before its storage is released.
class Secret_Text {
public:
    explicit Secret_Text(size_t capacity) { text.reserve(capacity); }
    ~Secret_Text() { wipe(); }
    Secret_Text(const Secret_Text&) = delete;
    Secret_Text& operator=(const Secret_Text&) = delete;

    // Appends `value` form-encoded. The capacity reserved up front is never
    // exceeded, so no copy of the text is left behind in released storage.
    void append_encoded(const std::string& value)
    {
        YouTube_Client::append_url_escaped(text, value);
    }
    void append(const char* literal) { text += literal; }
    const std::string& get() const { return text; }
    void wipe() { explicit_bzero(text.data(), text.size()); }

private:
    std::string text;
};

std::string header_line(const char* name, const std::string& value)
{
    return std::string(name) + value;
}

} // namespace

bool YouTube_Client::login(const std::string& email, const std::string& password)
{
    const Client_Settings& settings = client_settings();
    std::string address = settings.ACCOUNT_SCHEME + "://" + settings.ACCOUNT_HOST
        + "/accounts/ClientLogin";
    // Every value form-encoded: an "&" in a password cannot add a field.
    Secret_Text form(3 * (email.size() + password.size() + settings.CLIENT_SOURCE.size()) + 64);
    form.append("Email=");
    form.append_encoded(email);
    form.append("&Passwd=");
    form.append_encoded(password);
    form.append("&service=youtube&source=");
    form.append_encoded(settings.CLIENT_SOURCE);
    login_reply.clear();

    CURLcode result = CURLE_FAILED_INIT;
    bool succeeded = false;
    // The form goes only to the account host: a redirect may lead only to https.
    Curl_Easy transfer = open_transfer(address, stop_flag, "https");
    if (CURL* handle = transfer.get()) {
        curl_slist* headers = nullptr;
        headers = curl_slist_append(headers, header_line("X-GData-Client: ", settings.CLIENT_ID).c_str());
        headers = curl_slist_append(headers, header_line("X-GData-Key: key=", settings.DEVELOPER_KEY).c_str());
        curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, form.get().c_str());
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE,
                         static_cast<curl_off_t>(form.get().size()));
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, on_login_reply);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, this);
        result = curl_easy_perform(handle);
        succeeded = transfer_succeeded(handle, result);
        transfer.reset();
        curl_slist_free_all(headers);
    }
    form.wipe();

    auth_token.clear();
    size_t pos = 0;
    while (pos < login_reply.size()) {
        size_t line_end = login_reply.find_first_of("\r\n", pos);
        if (line_end == std::string::npos)
            line_end = login_reply.size();
        if (line_end - pos >= TOKEN_PREFIX_LENGTH
            && ascii_prefix_ignoring_case(login_reply.c_str() + pos, TOKEN_PREFIX,
                                          TOKEN_PREFIX_LENGTH)) {
            auth_token = login_reply.substr(pos, line_end - pos);
            break;
        }
        pos = login_reply.find_first_not_of("\r\n", line_end);
        if (pos == std::string::npos)
            break;
    }
    return succeeded;
}

size_t YouTube_Client::on_login_reply(char* block, size_t size, size_t count, void* client)
{
    static_cast<YouTube_Client*>(client)->login_reply.append(block, size * count);
    return size * count;
}
