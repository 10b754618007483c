/*
 * Sends plain http GET requests over non-blocking sockets and reads no further than the status
 * line. Begin checks the address and prepares a Transfer; from then on each Update calls Advance,
 * which takes it through lookup, connecting, sending and reading as far as it can go without
 * waiting. Host names are resolved on a detached thread that shares only a Lookup with the
 * transfer. Refusals and failures are stored as the transfer's outcome, and Update reports them
 * like any other ending.
 */
#include "engine/net/plain/PlainHttpClient.h"

#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine::net {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

// The status stays 0 unless a valid status line was read.
HttpResponse Failure(HttpResult result, std::string error, long status = 0) {
  HttpResponse response;
  response.result = result;
  response.statusCode = status;
  response.error = std::move(error);
  return response;
}

std::string SystemError(int code) { return std::error_code(code, std::generic_category()).message(); }

struct Target {
  std::string host;
  std::string port = "80";
  std::string authority; // as the Host header names it
  std::string path = "/";
};

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "http://host[:port][/path][?query][#fragment]"; anything else is refused with a reason.
std::optional<Target> ParseUrl(std::string_view url, std::string& error) {
  constexpr std::string_view scheme = "http://";
  // A text shorter than the scheme starts as false, which also keeps the loop from reading past
  // its end.
  bool isHttp = url.size() >= scheme.size();
  for (std::size_t i = 0; isHttp && i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    isHttp = c == scheme[i];
  }
  if (!isHttp) {
    error = "only http addresses are served by this client";
    return std::nullopt;
  }
  // Path and authority are copied unchanged into the request, where a blank or a line break would
  // alter its structure.
  for (unsigned char c : url) {
    if (c <= ' ' || c == 0x7f) {
      error = "the address holds a blank or a control character";
      return std::nullopt;
    }
  }
  std::string_view rest = url.substr(scheme.size());
  if (const auto hash = rest.find('#'); hash != std::string_view::npos) rest = rest.substr(0, hash);
  const auto pathAt = rest.find_first_of("/?");
  std::string_view authority = rest.substr(0, pathAt);
  Target target;
  if (pathAt != std::string_view::npos) {
    target.path = std::string(rest.substr(pathAt));
    // A request target must start with a slash, so "?x" becomes "/?x".
    if (target.path.front() == '?') target.path.insert(0, "/");
  }
  target.authority = std::string(authority);
  std::string_view port;
  // Only the authority is searched; an @ in the path or query is fine.
  if (authority.find('@') != std::string_view::npos) {
    error = "the address names a user";
    return std::nullopt;
  }
  // An IPv6 address has colons of its own, so the port is looked for only after the closing
  // bracket.
  if (authority.starts_with('[')) {
    const auto close = authority.find(']');
    if (close == std::string_view::npos) {
      error = "the address has an unclosed [";
      return std::nullopt;
    }
    target.host = std::string(authority.substr(1, close - 1));
    std::string_view after = authority.substr(close + 1);
    if (!after.empty()) {
      if (after.front() != ':') {
        error = "the address has text after its ]";
        return std::nullopt;
      }
      port = after.substr(1);
      if (port.empty()) {
        error = "the address has an empty port";
        return std::nullopt;
      }
    }
  } else if (const auto colon = authority.find(':'); colon != std::string_view::npos) {
    target.host = std::string(authority.substr(0, colon));
    port = authority.substr(colon + 1);
    if (port.empty()) {
      error = "the address has an empty port";
      return std::nullopt;
    }
  } else {
    target.host = std::string(authority);
  }
  if (target.host.empty()) {
    error = "the address names no host";
    return std::nullopt;
  }
  if (!port.empty()) {
    // The length test comes before stoul, so that at most five digits are converted and it cannot
    // throw for range. "0" and "65536" are both refused.
    if (!AllDigits(port) || port.size() > 5 || std::stoul(std::string(port)) == 0 ||
        std::stoul(std::string(port)) > 65535) {
      error = "the address has a bad port";
      return std::nullopt;
    }
    target.port = std::string(port);
  }
  return target;
}

// "HTTP/<version> <3 digits>[ <reason>]": the status, or nothing for any other line.
std::optional<long> StatusOf(std::string_view line) {
  if (!line.starts_with("HTTP/")) return std::nullopt;
  const auto space = line.find(' ');
  // A blank at index 5 follows the slash directly, which means the version is empty.
  if (space == std::string_view::npos || space == 5) return std::nullopt;
  std::string_view code = line.substr(space + 1, 3);
  if (code.size() != 3 || !AllDigits(code)) return std::nullopt;
  // In "HTTP/1.1 204 No Content" the blank is at 8, the code at 9 to 11, and index 12 must be a
  // blank or the end. This refuses a four-digit code such as "2045".
  if (line.size() > space + 4 && line[space + 4] != ' ') return std::nullopt;
  const long status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  if (status < 100 || status > 599) return std::nullopt;
  return status;
}

// A copy of one getaddrinfo result, so the system's list can be freed right after the lookup.
struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = 0;
};

// A host name lookup; the helper thread fills it, the frame loop reads it.
struct Lookup {
  // Guards the fields below once a helper thread is involved.
  std::mutex mutex;
  bool done = false;
  int error = 0; // getaddrinfo's code
  std::vector<Address> addresses;

  // The blocking lookup runs without the lock, which is taken only to publish the results; a frame
  // that checks on it therefore never waits for the name server.
  void Run(const std::string& host, const std::string& port, int flags) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    hints.ai_flags = flags | AI_NUMERICSERV;
    addrinfo* found = nullptr;
    const int code = ::getaddrinfo(host.c_str(), port.c_str(), &hints, &found);
    std::vector<Address> results;
    for (addrinfo* at = found; code == 0 && at; at = at->ai_next) {
      if (at->ai_addrlen > sizeof(sockaddr_storage)) continue;
      Address address;
      ::memcpy(&address.storage, at->ai_addr, at->ai_addrlen);
      address.length = at->ai_addrlen;
      address.family = at->ai_family;
      results.push_back(address);
    }
    if (found) ::freeaddrinfo(found);
    std::lock_guard lock(mutex);
    error = code;
    addresses = std::move(results);
    // Set under the same lock as the error and the addresses, so a reader that sees it true sees
    // both complete.
    done = true;
  }
};

} // namespace

// The state of one request between frames. It owns its socket, so erasing it from the table also
// closes the connection.
struct PlainHttpClient::Transfer {
  enum class Stage { Refused, Resolving, Connecting, Sending, Reading };

  std::uint64_t id = 0;
  Stage stage = Stage::Resolving;
  SteadyTime deadline;
  std::chrono::milliseconds timeout{0};
  HttpResponse outcome;
  std::shared_ptr<Lookup> lookup;
  std::vector<Address> addresses;
  // Index of the next address to try; it only grows, so each address gets one attempt.
  std::size_t nextAddress = 0;
  std::string lastError;
  // Below zero means no socket is open, which the connecting stage takes as the sign to try the
  // next address.
  int fd = -1;
  std::string request;
  // Bytes of the request already accepted by the socket, so a later frame continues there.
  std::size_t sent = 0;
  std::string reply;

  ~Transfer() { CloseSocket(); }
  void CloseSocket() {
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

PlainHttpClient::PlainHttpClient() = default;

PlainHttpClient::~PlainHttpClient() {
  // Lookups still running keep only their own state alive; their answers are dropped.
  CancelAll();
}

void PlainHttpClient::Begin(std::uint64_t id, const HttpRequest& request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->timeout = std::chrono::milliseconds(std::clamp<std::int64_t>(request.timeout.count(), 1, 600'000));
  // One deadline for the whole request, counted from here and covering lookup, connecting, sending
  // and reading.
  transfer->deadline = std::chrono::steady_clock::now() + transfer->timeout;
  std::string error;
  const auto target = ParseUrl(request.url, error);
  if (!target || request.keepBody) {
    transfer->stage = Transfer::Stage::Refused;
    // Only stored here, because a request must not finish inside Begin; the next Update hands it
    // out.
    transfer->outcome =
        Failure(HttpResult::ProtocolError, target ? "this client reads no reply body" : "refused address: " + error);
    transfers_.emplace(id, std::move(transfer));
    return;
  }
  // Closing is asked for because each request opens its own socket and never reuses it.
  transfer->request = "GET " + target->path + " HTTP/1.1\r\nHost: " + target->authority +
                      "\r\nUser-Agent: kelvra/0.1\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  transfer->lookup = std::make_shared<Lookup>();
  // A numeric address needs no lookup, nor a thread.
  transfer->lookup->Run(target->host, target->port, AI_NUMERICHOST);
  if (transfer->lookup->error != 0) {
    // A fresh object is needed: the first one is already marked done with an error, which Advance
    // would take for the final answer.
    auto lookup = std::make_shared<Lookup>();
    transfer->lookup = lookup;
    try {
      // The thread holds its own copies and a share of the Lookup, since it may outlive both the
      // transfer and the client.
      std::thread([lookup, host = target->host, port = target->port] {
        lookup->Run(host, port, AI_ADDRCONFIG);
      }).detach();
    } catch (const std::system_error& e) {
      // With no thread to fill it, the Lookup would never be done and the request would only end
      // at its deadline.
      transfer->stage = Transfer::Stage::Refused;
      transfer->outcome =
          Failure(HttpResult::ConnectionError, std::string("the host lookup could not start: ") + e.what());
    }
  }
  transfers_.emplace(id, std::move(transfer));
}

// Returns true once the request has ended and its outcome is set, false when it must wait for a
// later frame. The stages follow each other within a call, so a quick server may be dealt with in
// a single frame.
bool PlainHttpClient::Advance(Transfer& t, SteadyTime now) {
  using Stage = Transfer::Stage;
  auto fail = [&t](HttpResult result, std::string error, long status = 0) {
    t.outcome = Failure(result, std::move(error), status);
    return true;
  };
  // Comes before the deadline check, so a refused request keeps its own reason even if its time
  // has run out.
  if (t.stage == Stage::Refused) return true;
  if (now >= t.deadline) {
    return fail(HttpResult::ConnectionError, "no reply within " + std::to_string(t.timeout.count()) + " ms");
  }
  if (t.stage == Stage::Resolving) {
    std::lock_guard lock(t.lookup->mutex);
    if (!t.lookup->done) return false;
    if (t.lookup->error != 0) {
      return fail(HttpResult::ConnectionError, std::string("the host was not found: ") + gai_strerror(t.lookup->error));
    }
    t.addresses = std::move(t.lookup->addresses);
    t.lookup.reset();
    t.stage = Stage::Connecting;
  }
  // Each turn either opens a socket for the next address or checks the one under way. A failed
  // attempt closes its socket and goes round again, until an address connects or none are left.
  while (t.stage == Stage::Connecting) {
    if (t.fd < 0) {
      if (t.nextAddress >= t.addresses.size()) {
        // Names the failure of the last address tried; earlier ones are overwritten.
        return fail(HttpResult::ConnectionError,
                    "could not connect: " + (t.lastError.empty() ? std::string("no address") : t.lastError));
      }
      const Address& address = t.addresses[t.nextAddress++];
      t.fd = ::socket(address.family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
      if (t.fd < 0) {
        t.lastError = SystemError(errno);
        continue;
      }
      if (::connect(t.fd, reinterpret_cast<const sockaddr*>(&address.storage), address.length) == 0) {
        t.stage = Stage::Sending;
      } else if (errno != EINPROGRESS) {
        t.lastError = SystemError(errno);
        t.CloseSocket();
      }
      continue;
    }
    pollfd ready{t.fd, POLLOUT, 0};
    // The zero timeout only asks for the state, so the frame is not held up.
    if (::poll(&ready, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    // A socket also becomes writable when its connect failed; only SO_ERROR tells the two apart.
    if (::getsockopt(t.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
      t.stage = Stage::Sending;
    } else {
      t.lastError = SystemError(error);
      t.CloseSocket();
    }
  }
  while (t.stage == Stage::Sending) {
    // Without MSG_NOSIGNAL, sending to a closed connection would raise SIGPIPE, which ends the
    // process by default. A send may take only part of the text, so the loop goes on from t.sent.
    const ssize_t n = ::send(t.fd, t.request.data() + t.sent, t.request.size() - t.sent, MSG_NOSIGNAL);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      if (errno == EINTR) continue;
      return fail(HttpResult::ConnectionError, "the request could not be sent: " + SystemError(errno));
    }
    t.sent += static_cast<std::size_t>(n);
    if (t.sent == t.request.size()) t.stage = Stage::Reading;
  }
  // Reading: up to the end of the status line, never more than its bound.
  char buffer[MaxStatusLineBytes];
  while (true) {
    // Never 0, because a full reply without a line end has already failed below. A recv with no
    // room would return 0 and look like a closed connection.
    const std::size_t room = MaxStatusLineBytes - t.reply.size();
    const ssize_t n = ::recv(t.fd, buffer, room, 0);
    if (n < 0) {
      if (errno == EAGAIN || errno == EWOULDBLOCK) return false;
      if (errno == EINTR) continue;
      return fail(HttpResult::ConnectionError, "the reply could not be read: " + SystemError(errno));
    }
    if (n == 0) {
      if (t.reply.empty()) return fail(HttpResult::ConnectionError, "the server closed the connection without a reply");
      return fail(HttpResult::ProtocolError, "the reply ended inside its status line");
    }
    t.reply.append(buffer, static_cast<std::size_t>(n));
    // Searched in the collected text, as the line may arrive in pieces over several frames. Bytes
    // after the line end are ignored.
    const auto end = t.reply.find('\n');
    if (end == std::string::npos) {
      if (t.reply.size() >= MaxStatusLineBytes) {
        return fail(HttpResult::ProtocolError,
                    "the reply's status line is longer than " + std::to_string(MaxStatusLineBytes) + " bytes");
      }
      continue;
    }
    std::string_view line(t.reply.data(), end);
    // Lines ending in a bare line feed are accepted as well.
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto status = StatusOf(line);
    if (!status) return fail(HttpResult::ProtocolError, "the reply is not HTTP");
    // Statuses below 400 count as success, so a 302 is reported as it stands and its target is not
    // followed.
    if (*status >= 400) return fail(HttpResult::ProtocolError, "HTTP " + std::to_string(*status), *status);
    t.outcome = HttpResponse{};
    t.outcome.result = HttpResult::Success;
    t.outcome.statusCode = *status;
    return true;
  }
}

void PlainHttpClient::Update() {
  // Ended requests are taken out first: the awaiting code may start new ones.
  const SteadyTime now = std::chrono::steady_clock::now();
  std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (Advance(*it->second, now)) {
      // The outcome is moved out before the erase, which destroys the transfer and closes its
      // socket before any awaiting code runs.
      finished.emplace_back(it->first, std::move(it->second->outcome));
      it = transfers_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& [id, response] : finished)
    Finish(id, std::move(response));
}

} // namespace engine::net
