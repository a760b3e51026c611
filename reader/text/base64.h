// Base64 (RFC 4648, with padding), for binary data carried inside a text
// document: the recordings inside the review page.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace speak {

// `bytes` as base64 text appended to `out`: four characters for every three
// bytes, "=" padding the last group.
void AppendBase64(std::string& out, const std::vector<std::uint8_t>& bytes);

}  // namespace speak
