#include "client/client_settings.h"
#include "client/curl_transfer.h"
#include "client/login_reply.h"
#include "client/youtube_client.h"

#include <cstring>

namespace {

// Owns text that holds the password: wiped before its storage is released.
class Secret_Text {
public:
    explicit Secret_Text(size_t capacity) { text.reserve(capacity); }
    ~Secret_Text() { explicit_bzero(text.data(), text.size()); }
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
        succeeded = transfer_succeeded(handle, curl_easy_perform(handle));
        transfer.reset();
        curl_slist_free_all(headers);
    }

    // Read whatever arrived, also from a broken transfer.
    auth_token = find_token_line(login_reply);
    return succeeded;
}

size_t YouTube_Client::on_login_reply(char* block, size_t size, size_t count, void* client)
{
    static_cast<YouTube_Client*>(client)->login_reply.append(block, size * count);
    return size * count;
}
