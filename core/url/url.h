#pragma once
// core/url: addresses. The URL value split into its parts and composed
// again, with the percent escaping of its parts.
//
// An address split into its parts: scheme, user information, host, port,
// path and query. Parsing never fails: a text without "://" is taken as a
// local file path.

#include <map>
#include <string>
#include <vector>

class URL {
public:
    URL() = default;
    explicit URL(const std::string& text);

    void parse(const std::string& text);
    // False, with nothing changed, when the text has no "://".
    bool parse_with_scheme(const std::string& text);
    // The text as a local file: scheme "file", host "localhost", the
    // absolute path's directories as segments.
    void parse_plain_path(const std::string& text);
    // Fills `segments` with the non-empty parts between "/" (unescaped) and
    // `file` with the part after the last "/"; a text without "/" leaves
    // both as they are apart from emptying the segments.
    static void split_path(const std::string& path, std::vector<std::string>& segments,
                           std::string& file);

    bool has_scheme() const { return !scheme_.empty(); }
    bool has_user() const { return !user_.empty(); }
    bool has_password() const { return !password_.empty(); }
    bool has_host() const { return !host_.empty(); }
    bool has_port() const { return !port_.empty(); }
    bool has_file() const { return !file_.empty(); }
    bool has_path() const { return !segments.empty(); }

    std::string& scheme() { return scheme_; }
    std::string& user() { return user_; }
    std::string& password() { return password_; }
    std::string& host() { return host_; }
    std::string& port() { return port_; }
    std::string& file() { return file_; }
    const std::string& scheme() const { return scheme_; }
    const std::string& user() const { return user_; }
    const std::string& password() const { return password_; }
    const std::string& host() const { return host_; }
    const std::string& port() const { return port_; }
    const std::string& file() const { return file_; }

    void set_scheme(const std::string& value) { scheme_ = value; }
    void set_user(const std::string& value) { user_ = value; }
    void set_password(const std::string& value) { password_ = value; }
    void set_host(const std::string& value) { host_ = value; }
    void set_port(int value);
    void set_file(const std::string& value) { file_ = value; }

    void get_path(std::vector<std::string>& out) const { out = segments; }
    void set_path(const std::vector<std::string>& value) { segments = value; }
    void get_query(std::map<std::string, std::string>& out) const { out = query; }
    void set_query(const std::map<std::string, std::string>& value) { query = value; }

    // Percent-escapes in place every blank, " < > # % { } | \ ^ ~ [ ] `
    // ; / ? : @ = &, every byte of 0x80 or above and every byte of
    // `also_escaped`, as "%" and two upper-case hexadecimal digits.
    static void escape(std::string& text, const char* also_escaped = "");
    // Appends `text` escaped as escape() does, without copying it first.
    static void append_escaped(std::string& out, const std::string& text,
                               const char* also_escaped = "");
    // Decodes "%XY" escapes in place (a non-hexadecimal character counts as
    // 0; a zero byte is dropped). A "%" with fewer than two characters
    // behind it is kept as written. "+" stays "+".
    static void unescape(std::string& text);

    // The address composed again, every part escaped but the scheme and the
    // port, which a parse takes as written. True when the text parses back
    // to the same parts; false, with `out` empty, for parts no text can
    // carry: a scheme holding "://", a port holding "/", "?", "#" or "@",
    // an empty segment, or an empty query key.
    bool to_string(std::string& out, bool with_userinfo, bool with_query) const;
    // "/", each segment followed by "/", then the file.
    void path_text(std::string& out) const;

    // Same scheme, host, port and file, and this address's segments equal
    // the other's first segments.
    bool operator==(const URL& other) const;
    // Same scheme and host, and the other's path is a prefix of this path.
    bool matches(const URL& other) const;
    bool matches(const std::string& text) const;

private:
    void clear();
    bool can_compose(bool with_query) const;

    std::string scheme_;
    std::string user_;
    std::string password_;
    std::string host_;
    std::string port_;
    std::string file_;
    std::vector<std::string> segments;
    std::map<std::string, std::string> query;
};
