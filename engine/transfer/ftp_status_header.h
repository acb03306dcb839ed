// FTP transfers have no response header, yet the crawl reads every answer
// through one: an FTP result gets a plain HTTP-style header whose status is
// the code the transfer layer mapped the FTP reply to (200 for a file sent,
// 404 for a missing one, 403, 401), so the crawl can judge and save it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "HTTP/1.0 200 OK\r\nContent-Length: 12\r\n\r\n"; without the length line
// when `bodyLength` is negative. The answer for a folder of `url` (a path
// ending in "/") is the server's listing, a text: "Content-Type: text/plain",
// so it is saved as a text and never read as a page.
std::string FtpStatusHeader(std::string_view url, int statusCode, std::int64_t bodyLength);
