/*
 * Builds the addresses of the sheet service's two requests from a server address and escaped
 * parameter values. The server part only gets a closing slash and is not escaped, so it must
 * already be a valid address.
 */
#include "framework/data/RSDFetchRequest.h"

namespace framework {

std::string RSDFetchRequest::EscapeURL(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    // Unsigned, because a plain char may be negative and would then give a negative index into
    // kHex.
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' || byte == '~';
    if (unreserved) {
      out += c;
    } else {
      out += '%';
      // High four bits first: ':' is 0x3A and becomes %3A.
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

std::string RSDFetchRequest::WithSlash(std::string_view serverURL) {
  std::string server(serverURL);
  // The empty test comes first, since back() needs at least one character.
  if (server.empty() || server.back() != '/') server += '/';
  return server;
}

RSDFetchRequest RSDFetchRequest::Sheets(std::string_view serverURL, std::string_view spreadsheetId,
                                        std::string_view requestData) {
  return RSDFetchRequest(WithSlash(serverURL) + "getSheets?spreadsheetId=" + EscapeURL(spreadsheetId) +
                         "&requestData=" + EscapeURL(requestData));
}

RSDFetchRequest RSDFetchRequest::Sheet(std::string_view serverURL, std::string_view spreadsheetId,
                                       std::string_view sheetName) {
  return RSDFetchRequest(WithSlash(serverURL) + "getData?spreadsheetId=" + EscapeURL(spreadsheetId) +
                         "&sheetName=" + EscapeURL(sheetName));
}

} // namespace framework
