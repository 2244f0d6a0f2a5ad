#include "net/WebAddress.h"

#include <curl/curl.h>
#include <unicode/uidna.h>

#include <algorithm>
#include <memory>

#include "text/TextOps.h"

namespace mvaddr {
namespace {

struct UrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};
using Url = std::unique_ptr<CURLU, UrlDeleter>;

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsSchemeByte(char c) {
    return IsAsciiLetter(c) || (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.';
}

// Bytes that never stand as they are in a path or a query.
bool AlwaysEncoded(unsigned char byte) {
    return byte <= 0x20 || byte >= 0x7F || byte == '"' || byte == '<' || byte == '>';
}

bool EncodedInPath(unsigned char byte) {
    return AlwaysEncoded(byte) || byte == '`' || byte == '{' || byte == '}';
}

bool EncodedInQuery(unsigned char byte) {
    return AlwaysEncoded(byte) || byte == '\'';
}

void AppendEncoded(std::string& out, unsigned char byte) {
    constexpr char kHex[] = "0123456789ABCDEF";
    out += '%';
    out += kHex[byte >> 4];
    out += kHex[byte & 0x0F];
}

// Where the path begins: after "scheme://authority" or "//authority", else
// after "scheme:", else at the start.
std::size_t PathStart(std::string_view address) {
    std::size_t at = 0;
    if (!address.empty() && IsAsciiLetter(address[0])) {
        const auto end = std::find_if_not(address.begin() + 1, address.end(), IsSchemeByte);
        if (end != address.end() && *end == ':') {
            at = static_cast<std::size_t>(end - address.begin()) + 1;
        }
    }
    if (address.substr(at).starts_with("//")) {
        at = std::min(address.size(), address.find_first_of("/?\\", at + 2));
    }
    return at;
}

// The address with tabs and line breaks dropped, blanks and control bytes
// trimmed at both ends and the fragment cut off.
std::string Cleaned(std::string_view address) {
    std::string cleaned;
    for (const char c : address.substr(0, address.find('#'))) {
        if (c != '\t' && c != '\n' && c != '\r') {
            cleaned += c;
        }
    }
    auto blankOrControl = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
    cleaned.erase(std::find_if_not(cleaned.rbegin(), cleaned.rend(), blankOrControl).base(),
                  cleaned.end());
    cleaned.erase(cleaned.begin(),
                  std::find_if_not(cleaned.begin(), cleaned.end(), blankOrControl));
    return cleaned;
}

std::string UrlPart(CURLU* url, CURLUPart part, unsigned int flags = 0) {
    char* value = nullptr;
    if (curl_url_get(url, part, &value, flags) != CURLUE_OK) {
        return {};
    }
    std::string text(value);
    curl_free(value);
    return text;
}

Url Parsed(const std::string& address) {
    Url url(curl_url());
    if (url == nullptr ||
        curl_url_set(url.get(), CURLUPART_URL, address.c_str(), CURLU_PATH_AS_IS) != CURLUE_OK) {
        return nullptr;
    }
    return url;
}

// A host as browsers send it: in small letters and, when it holds
// characters outside ASCII, mapped and turned into punycode by the IDNA
// rules of the URL standard (UTS #46, nontransitional, hyphens unchecked).
// Nothing for a name that has no such form.
std::optional<std::string> AsciiHost(std::string host) {
    if (std::all_of(host.begin(), host.end(),
                    [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
        std::transform(host.begin(), host.end(), host.begin(), FoldAscii);
        return host;
    }
    static UIDNA* const idna = [] {
        UErrorCode status = U_ZERO_ERROR;
        return uidna_openUTS46(
            UIDNA_NONTRANSITIONAL_TO_ASCII | UIDNA_CHECK_BIDI | UIDNA_CHECK_CONTEXTJ, &status);
    }();
    constexpr uint32_t kHyphenErrors =
        UIDNA_ERROR_LEADING_HYPHEN | UIDNA_ERROR_TRAILING_HYPHEN | UIDNA_ERROR_HYPHEN_3_4;
    if (idna == nullptr) {
        return std::nullopt;
    }
    char ascii[1024];  // a name that does not fit is no host name
    UIDNAInfo info = UIDNA_INFO_INITIALIZER;
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = uidna_nameToASCII_UTF8(
        idna, host.data(), static_cast<int32_t>(host.size()), ascii, sizeof ascii, &info, &status);
    if (U_FAILURE(status) || (info.errors & ~kHyphenErrors) != 0) {
        return std::nullopt;
    }
    return std::string(ascii, static_cast<std::size_t>(length));
}

// The address of a parsed http or https URL, without credentials; nothing
// for another scheme.
std::optional<std::string> WebAddressOfUrl(CURLU* url) {
    const std::string scheme = UrlPart(url, CURLUPART_SCHEME);
    if (scheme != "http" && scheme != "https") {
        return std::nullopt;
    }
    curl_url_set(url, CURLUPART_USER, nullptr, 0);
    curl_url_set(url, CURLUPART_PASSWORD, nullptr, 0);
    curl_url_set(url, CURLUPART_OPTIONS, nullptr, 0);
    curl_url_set(url, CURLUPART_FRAGMENT, nullptr, 0);
    const std::optional<std::string> host = AsciiHost(UrlPart(url, CURLUPART_HOST));
    if (!host) {
        return std::nullopt;
    }
    curl_url_set(url, CURLUPART_HOST, host->c_str(), 0);
    std::string address = UrlPart(url, CURLUPART_URL);
    if (address.empty()) {
        return std::nullopt;
    }
    return address;
}

}  // namespace

std::string EncodeAddress(std::string_view address) {
    const std::string cleaned = Cleaned(address);
    const std::size_t pathStart = PathStart(cleaned);
    std::string out = cleaned.substr(0, pathStart);
    bool inQuery = false;
    for (std::size_t i = pathStart; i < cleaned.size(); ++i) {
        const auto byte = static_cast<unsigned char>(cleaned[i]);
        inQuery = inQuery || byte == '?';
        if (inQuery ? EncodedInQuery(byte) : EncodedInPath(byte)) {
            AppendEncoded(out, byte);
        } else {
            out += !inQuery && byte == '\\' ? '/' : static_cast<char>(byte);
        }
    }
    return out;
}

std::optional<std::string> WebAddressOf(std::string_view address) {
    const Url url = Parsed(EncodeAddress(address));
    return url != nullptr ? WebAddressOfUrl(url.get()) : std::nullopt;
}

std::optional<std::string> ResolveLocation(const std::string& base, std::string_view location) {
    const Url url = Parsed(base);
    if (url == nullptr) {
        return std::nullopt;
    }
    // A Location of a fragment alone leads to the base itself.
    const std::string reference = EncodeAddress(location);
    if (!reference.empty() &&
        curl_url_set(url.get(), CURLUPART_URL, reference.c_str(), 0) != CURLUE_OK) {
        return std::nullopt;
    }
    return WebAddressOfUrl(url.get());
}

std::string OriginOf(const std::string& address) {
    const Url url = Parsed(address);
    if (url == nullptr) {
        return {};
    }
    return UrlPart(url.get(), CURLUPART_SCHEME) + "://" + HostOf(address) + ":" +
           UrlPart(url.get(), CURLUPART_PORT, CURLU_DEFAULT_PORT);
}

std::string HostOf(const std::string& address) {
    const Url url = Parsed(address);
    return url != nullptr ? UrlPart(url.get(), CURLUPART_HOST) : std::string();
}

}  // namespace mvaddr
