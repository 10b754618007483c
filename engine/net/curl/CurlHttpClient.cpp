/*
 * Runs GET requests on one libcurl multi handle. Begin sets up an easy handle with a Transfer that
 * receives its data, and Update advances all of them without waiting, turns ended ones into
 * responses and passes these to Finish. Requests that fail during setup are parked in
 * failedAtStart_ and take the same way out, since Begin must not finish a request itself. The
 * handles are freed in Release or, for those still running, in the destructor.
 */
#include "engine/net/curl/CurlHttpClient.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <curl/curl.h>

#include "engine/core/Log.h"
#include "engine/net/curl/CurlLibrary.h"

namespace engine::net {

namespace {

HttpResponse Failure(HttpResult result, std::string error) {
  HttpResponse response;
  response.result = result;
  response.error = std::move(error);
  return response;
}

// Sorts libcurl's codes by whether the address or the reply was at fault; everything else, such as
// a timeout or a failed name lookup, counts as no connection.
HttpResult ResultOf(CURLcode code) {
  switch (code) {
  case CURLE_UNSUPPORTED_PROTOCOL:
  case CURLE_URL_MALFORMAT:
  case CURLE_TOO_MANY_REDIRECTS:
  case CURLE_WEIRD_SERVER_REPLY:
  case CURLE_HTTP_RETURNED_ERROR:
  case CURLE_FILESIZE_EXCEEDED: return HttpResult::ProtocolError;
  default: return HttpResult::ConnectionError;
  }
}

} // namespace

// libcurl keeps raw pointers to this object and to its error buffer, so it lives behind a
// unique_ptr at a fixed address until its easy handle is cleaned up.
struct CurlHttpClient::Transfer {
  std::uint64_t id = 0;
  bool keepBody = false;
  std::size_t maxBodyBytes = 0;
  bool overflow = false;
  std::string body;
  char errors[CURL_ERROR_SIZE] = {};

  // libcurl's write callback; returning fewer bytes than were offered makes libcurl abort the
  // transfer.
  static std::size_t Write(char* data, std::size_t size, std::size_t count, void* user) {
    auto* transfer = static_cast<Transfer*>(user);
    const std::size_t bytes = size * count;
    // Reporting the bytes as taken lets the transfer run to its end without storing them.
    if (!transfer->keepBody) return bytes;
    // Compares with the room left, so the sum cannot overflow. With a limit of 100 and 60 bytes
    // held, the room is 40: a block of 50 is refused and one of 40 still fits. The min keeps the
    // subtraction from going below zero.
    if (bytes > transfer->maxBodyBytes - std::min(transfer->maxBodyBytes, transfer->body.size())) {
      transfer->overflow = true;
      return 0; // ends the transfer with a write error
    }
    transfer->body.append(data, bytes);
    return bytes;
  }
};

CurlHttpClient::CurlHttpClient(CurlOptions options) : options_(std::move(options)) {}

CurlHttpClient::~CurlHttpClient() {
  // Must happen in this destructor: the awaiting tasks are cancelled before the handles under them
  // are freed.
  CancelAll();
  auto transfers = std::move(transfers_);
  transfers_.clear();
  // Transfers exist only once libcurl was loaded and its multi handle made.
  if (!multi_) return;
  const CurlApi& curl = *Curl();
  // Each easy handle leaves the multi handle before its cleanup, and the multi handle goes last,
  // as libcurl requires. The Transfers are still alive in the local map meanwhile.
  for (auto& [easy, transfer] : transfers) {
    curl.curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
    curl.curl_easy_cleanup(static_cast<CURL*>(easy));
  }
  curl.curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

// Tries only once: after a failure, triedToStart_ makes each later request fail at once instead of
// loading again.
bool CurlHttpClient::Ready() {
  if (multi_ || triedToStart_) return multi_ != nullptr;
  triedToStart_ = true;
  const CurlApi* curl = Curl();
  if (!curl) return false;
  multi_ = curl->curl_multi_init();
  if (!multi_) Log::Error("libcurl could not make a multi handle; every HTTP request will fail");
  return multi_ != nullptr;
}

void CurlHttpClient::Begin(std::uint64_t id, const HttpRequest& request) {
  if (!Ready()) {
    failedAtStart_[id] = Failure(HttpResult::ConnectionError, "libcurl is not available");
    return;
  }
  const CurlApi& curl = *Curl();
  CURL* easy = curl.curl_easy_init();
  if (!easy) {
    failedAtStart_[id] = Failure(HttpResult::ConnectionError, "libcurl could not make a transfer");
    return;
  }
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->keepBody = request.keepBody;
  transfer->maxBodyBytes = request.maxBodyBytes;

  // At least 1 ms, because libcurl reads 0 as no limit; at most ten minutes.
  const long timeoutMs = static_cast<long>(std::clamp<std::int64_t>(request.timeout.count(), 1, 600'000));
  // The connect limit never exceeds the total one: a request with 3000 ms and the default 5000 ms
  // for connecting gets 3000 for both.
  const long connectMs = std::min<long>(
      timeoutMs, static_cast<long>(std::clamp<std::int64_t>(options_.connectTimeout.count(), 1, 600'000)));
  // libcurl copies string options, so the request need not outlive this call. The pointers given
  // for WRITEDATA and ERRORBUFFER are not copied.
  CURLcode setup = curl.curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
  if (setup == CURLE_OK) {
    curl.curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, options_.allowedProtocols.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, options_.allowedProtocols.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_MAXREDIRS, options_.maxRedirects);
    // Certificates are never skipped, whatever the address.
    curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl.curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl.curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs);
    // Signals are the game's; timeouts must not use them.
    curl.curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl.curl_easy_setopt(easy, CURLOPT_USERAGENT, options_.userAgent.c_str());
    curl.curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl.curl_easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl.curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->errors);
    if (request.keepBody) {
      // Lets libcurl refuse a reply early when its announced length is too large; Write catches
      // those that announce none.
      curl.curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
    }
  }
  if (setup != CURLE_OK) {
    curl.curl_easy_cleanup(easy);
    failedAtStart_[id] = Failure(ResultOf(setup), curl.curl_easy_strerror(setup));
    return;
  }
  // From here the multi handle drives the transfer; on failure the easy handle is still only ours
  // to clean up.
  if (CURLMcode added = curl.curl_multi_add_handle(static_cast<CURLM*>(multi_), easy); added != CURLM_OK) {
    curl.curl_easy_cleanup(easy);
    failedAtStart_[id] = Failure(HttpResult::ConnectionError, curl.curl_multi_strerror(added));
    return;
  }
  transfers_.emplace(easy, std::move(transfer));
}

// Ends the Transfer too, so whatever is needed from it must be taken out before the call.
void CurlHttpClient::Release(void* easy) {
  const CurlApi& curl = *Curl();
  curl.curl_multi_remove_handle(static_cast<CURLM*>(multi_), static_cast<CURL*>(easy));
  curl.curl_easy_cleanup(static_cast<CURL*>(easy));
  transfers_.erase(easy);
}

void CurlHttpClient::Update() {
  // Finished requests are collected first and handed out afterwards: the awaiting code
  // may start new requests, which must not happen while libcurl is reporting.
  std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  for (auto& [id, response] : failedAtStart_)
    finished.emplace_back(id, std::move(response));
  failedAtStart_.clear();

  if (multi_ && !transfers_.empty()) {
    const CurlApi& curl = *Curl();
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    // A failure here ends no request by itself; messages already queued are still read below.
    if (CURLMcode code = curl.curl_multi_perform(multi, &running); code != CURLM_OK) {
      Log::Error(std::string("libcurl failed to advance its transfers: ") + curl.curl_multi_strerror(code));
    }
    int queued = 0;
    while (CURLMsg* message = curl.curl_multi_info_read(multi, &queued)) {
      if (message->msg != CURLMSG_DONE) continue;
      CURL* easy = message->easy_handle;
      auto it = transfers_.find(easy);
      if (it == transfers_.end()) continue;
      Transfer& transfer = *it->second;
      // Copied now, because the message is no longer valid once its handle is removed in Release.
      const CURLcode code = message->data.result;
      HttpResponse response;
      long status = 0;
      // Stays 0 when no reply came. A reply cut off for its size keeps its real status beside the
      // error.
      curl.curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
      response.statusCode = status;
      if (code == CURLE_OK) {
        if (status >= 400) {
          response.result = HttpResult::ProtocolError;
          response.error = "HTTP " + std::to_string(status);
        } else {
          response.result = HttpResult::Success;
          response.body = std::move(transfer.body);
        }
      } else if (transfer.overflow || code == CURLE_FILESIZE_EXCEEDED) {
        response.result = HttpResult::ProtocolError;
        response.error = "the reply is larger than " + std::to_string(transfer.maxBodyBytes) + " bytes";
      } else {
        response.result = ResultOf(code);
        // The buffer holds the more detailed text, but libcurl may leave it empty.
        response.error = transfer.errors[0] ? std::string(transfer.errors) : std::string(curl.curl_easy_strerror(code));
      }
      const std::uint64_t id = transfer.id;
      Release(easy);
      finished.emplace_back(id, std::move(response));
    }
  }
  for (auto& [id, response] : finished)
    Finish(id, std::move(response));
}

} // namespace engine::net
