#pragma once

#include <string>
#include <string_view>

namespace framework {

// The address of a request to the sheet web service (development time). Every parameter is
// escaped, so ids and names from authoring data cannot add parameters of their own.
class RSDFetchRequest {
public:
  // "{server}getSheets?spreadsheetId={id}&requestData={data}".
  static RSDFetchRequest Sheets(std::string_view serverURL, std::string_view spreadsheetId,
                                std::string_view requestData);
  // "{server}getData?spreadsheetId={id}&sheetName={name}".
  static RSDFetchRequest Sheet(std::string_view serverURL, std::string_view spreadsheetId, std::string_view sheetName);

  const std::string& URL() const { return url_; }

  // Percent-encoding of everything but A-Z a-z 0-9 - _ . ~ (upper-case hex).
  static std::string EscapeURL(std::string_view text);

private:
  explicit RSDFetchRequest(std::string url) : url_(std::move(url)) {}
  static std::string WithSlash(std::string_view serverURL);

  std::string url_;
};

} // namespace framework
