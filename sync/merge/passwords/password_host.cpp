/*
 * Normalizes password host text that may hold a whole URL. A leading scheme and "://" are removed,
 * and everything from the first path, query or fragment mark onward is cut, leaving the host and
 * any port.
 */
#include "sync/merge/passwords/password_host.h"

#include <algorithm>

namespace com::kurno::sync::merge::passwords {
namespace {

constexpr std::string_view kSchemeSeparator = "://";

bool isSchemeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '+' ||
           c == '-' || c == '.';
}

// The text after a leading "scheme://", or the whole text when it does not start with one.
std::string_view withoutLeadingScheme(std::string_view host) {
    const size_t separator = host.find(kSchemeSeparator);
    if (separator == std::string_view::npos) return host;
    const std::string_view scheme = host.substr(0, separator);
    if (!std::all_of(scheme.begin(), scheme.end(), isSchemeCharacter)) return host;
    return host.substr(separator + kSchemeSeparator.size());
}

}  // namespace

bool isUrlLikeHost(std::string_view host) {
    // Any slash counts, even without a scheme.
    return host.find(kSchemeSeparator) != std::string_view::npos || host.find('/') != std::string_view::npos;
}

std::string normalizedHost(std::string_view host) {
    const std::string_view rest = withoutLeadingScheme(host);
    return std::string(rest.substr(0, rest.find_first_of("/?#")));
}

}  // namespace com::kurno::sync::merge::passwords
