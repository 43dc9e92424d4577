/*
 * Parses a text into URL's parts and composes the parts back into text. parse first tries
 * parse_with_scheme, which splits at the first "://" into scheme, authority (user information,
 * host and port), path segments, file and query. For a text without "://" it falls back to
 * parse_plain_path. Both start with clear, so no part survives from an earlier parse. to_string
 * escapes parts through append_escaped, after can_compose checks that the parts could be read
 * back; operator== and matches compare the parsed parts, not the texts.
 */
#include "core/url/url.h"

#include "core/os/paths.h"

URL::URL(const std::string& text)
{
    parse(text);
}

void URL::clear()
{
    scheme_.clear();
    user_.clear();
    password_.clear();
    host_.clear();
    port_.clear();
    file_.clear();
    segments.clear();
    query.clear();
}

void URL::parse(const std::string& text)
{
    if (!parse_with_scheme(text))
        parse_plain_path(text);
}

namespace {

// Reads "key=value" pairs joined by "&"; the first value of a key stays.
void parse_query(const std::string& text, std::map<std::string, std::string>& query)
{
    // A pair runs from start to the first "&" after its "="; text after the last "&" that has no
    // "=" is ignored. Example: "b=2&a=1&b=3" stores a=1 and b=2, because emplace keeps the first
    // b.
    size_t start = 0;
    for (;;) {
        size_t equals = text.find('=', start);
        if (equals == std::string::npos)
            return;
        size_t ampersand = text.find('&', equals + 1);
        std::string key = text.substr(start, equals - start);
        std::string value = text.substr(equals + 1, ampersand == std::string::npos
                                                        ? std::string::npos
                                                        : ampersand - equals - 1);
        // A pair with an empty key, such as "=x", is skipped, which is why can_compose refuses an
        // empty key.
        if (!key.empty()) {
            URL::unescape(key);
            URL::unescape(value);
            query.emplace(key, value);
        }
        if (ampersand == std::string::npos)
            return;
        start = ampersand + 1;
    }
}

} // namespace

bool URL::parse_with_scheme(const std::string& text)
{
    // Only the first "://" ends the scheme; any later one ends up in the path or the query.
    size_t separator = text.find("://");
    if (separator == std::string::npos)
        return false;
    clear();
    scheme_ = text.substr(0, separator);
    size_t start = separator + 3;
    // A fragment is not part of the address sent: the path and the query
    // end where it begins.
    const std::string address = text.substr(0, text.find('#', start));

    size_t question = address.find('?', start);
    // The text after "://" still begins with the authority, but split_path ignores everything
    // before its first "/", so the host never becomes a segment.
    split_path(address.substr(start, question == std::string::npos ? std::string::npos
                                                                : question - start),
               segments, file_);
    if (question != std::string::npos)
        parse_query(address.substr(question + 1), query);

    // The authority ends where the path or the query begins, so
    // "http://a.example?.b.example/" names the host a.example.
    size_t authority_end = address.find_first_of("/?", start);
    std::string authority = address.substr(start, authority_end == std::string::npos
                                                   ? std::string::npos
                                                   : authority_end - start);
    std::string user_information;
    // The first "@" ends the user information; in what is left, the first ":" starts the port.
    size_t at = authority.find('@');
    if (at != std::string::npos) {
        user_information = authority.substr(0, at);
        authority.erase(0, at + 1);
    }
    size_t colon = authority.find(':');
    if (colon != std::string::npos) {
        host_ = authority.substr(0, colon);
        port_ = authority.substr(colon + 1);
    } else {
        host_ = authority;
    }
    colon = user_information.find(':');
    if (colon != std::string::npos) {
        user_ = user_information.substr(0, colon);
        password_ = user_information.substr(colon + 1);
    } else {
        user_ = user_information;
    }
    // The scheme and port are not unescaped, which is why to_string copies them without escaping.
    unescape(user_);
    unescape(password_);
    unescape(host_);
    return true;
}

void URL::split_path(const std::string& path, std::vector<std::string>& segments,
                     std::string& file)
{
    // Example: "h/a//b/x.html" gives segments [a, b] and file "x.html"; "h/a/" gives [a] and an
    // empty file.
    segments.clear();
    size_t slash = path.find('/');
    if (slash == std::string::npos)
        return;
    for (;;) {
        size_t next = path.find('/', slash + 1);
        std::string part = path.substr(slash + 1, next == std::string::npos
                                                      ? std::string::npos
                                                      : next - slash - 1);
        // Parts are unescaped before the empty check, so a part "%00" decodes to nothing and is
        // dropped.
        unescape(part);
        if (next == std::string::npos) {
            file = part;
            return;
        }
        if (!part.empty())
            segments.push_back(part);
        slash = next;
    }
}

void URL::parse_plain_path(const std::string& text)
{
    clear();
    // A plain path is always a local file on localhost; clear leaves the user, password, port and
    // query empty.
    scheme_ = "file";
    host_ = "localhost";
    std::string path;
    normalize_path(text, path);
    // An absolute POSIX path: no drive before the first "/".
    size_t slash = path.rfind('/');
    // With no "/" in the normalized path, the whole path is the file and there are no segments.
    if (slash == std::string::npos) {
        file_ = path;
        return;
    }
    ::split_path(path.substr(0, slash), segments);
    file_ = path.substr(slash + 1);
}

void URL::set_port(int value)
{
    port_ = std::to_string(value);
}

namespace {

bool any_empty(const std::vector<std::string>& texts)
{
    for (const std::string& text : texts)
        if (text.empty())
            return true;
    return false;
}

} // namespace

bool URL::can_compose(bool with_query) const
{
    // A parse reads the scheme up to the first "://", and the port up to the
    // path, the query, the fragment or a user information's "@".
    if (scheme_.find("://") != std::string::npos || port_.find_first_of("/?#@") != std::string::npos)
        return false;
    // A parse drops empty segments and empty keys.
    if (any_empty(segments))
        return false;
    // An empty key would be composed as "=value" and dropped again by the parse.
    return !with_query || query.count(std::string()) == 0;
}

bool URL::to_string(std::string& out, bool with_userinfo, bool with_query) const
{
    // out is emptied first so that a refusal leaves it empty.
    out.clear();
    if (!can_compose(with_query))
        return false;
    out = scheme_ + "://";
    // Both are written when either one is set; an empty password still gives "user:@", which
    // parses back to the same user and an empty password.
    if (with_userinfo && (has_user() || has_password())) {
        append_escaped(out, user_);
        out += ':';
        append_escaped(out, password_);
        out += '@';
    }
    append_escaped(out, host_);
    // The port goes in unescaped; can_compose has already refused ports that would end the
    // authority too early.
    if (has_port())
        out += ':' + port_;
    for (const std::string& segment : segments) {
        out += '/';
        append_escaped(out, segment);
    }
    // The file always follows a "/", so a URL with an empty file ends in "/" and parses back to an
    // empty file.
    out += '/';
    append_escaped(out, file_);
    if (with_query && !query.empty()) {
        char joiner = '?';
        // std::map walks keys in sorted order, so the query {b:2, a:1} is composed as "?a=1&b=2".
        for (const auto& [key, value] : query) {
            out += joiner;
            append_escaped(out, key);
            out += '=';
            append_escaped(out, value);
            joiner = '&';
        }
    }
    return true;
}

void URL::path_text(std::string& out) const
{
    // Unlike to_string, this writes segments and the file unescaped: segments [a, b] and file x
    // give "/a/b/x".
    out = "/";
    for (const std::string& segment : segments)
        out += segment + "/";
    out += file_;
}

bool URL::operator==(const URL& other) const
{
    if (scheme_ != other.scheme_ || host_ != other.host_ || port_ != other.port_)
        return false;
    // Port and file must match exactly, but only this address's segments are checked, against the
    // same positions in the other's: segments [a] pass against [a, b] when the rest agrees.
    if (other.segments.size() < segments.size())
        return false;
    for (size_t i = 0; i < segments.size(); ++i) {
        if (segments[i] != other.segments[i])
            return false;
    }
    return file_ == other.file_;
}

bool URL::matches(const URL& other) const
{
    if (scheme_ != other.scheme_ || host_ != other.host_)
        return false;
    if (other.segments.size() > segments.size())
        return false;
    for (size_t i = 0; i < other.segments.size(); ++i) {
        if (segments[i] != other.segments[i])
            return false;
    }
    return true;
}

bool URL::matches(const std::string& text) const
{
    // The text is parsed in full first, so a text without "://" is compared as a local file on
    // host localhost.
    return matches(URL(text));
}
