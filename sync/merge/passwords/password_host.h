#pragma once

#include <string>
#include <string_view>

namespace com::kurno::sync::merge::passwords {

// Whether a saved password's host was stored as a URL (it has a "://" or a "/") and so is
// normalised by the merge.
bool isUrlLikeHost(std::string_view host);

// The site name of a host stored as a URL: a leading scheme and its "://" dropped, then cut
// before the first "/", "?" or "#". Only a scheme at the very start is dropped, so a URL inside
// the path or query ("https://bank.example/login?next=https://evil.example/") never decides the
// site. "https://" alone gives the empty text.
std::string normalizedHost(std::string_view host);

}  // namespace com::kurno::sync::merge::passwords
