#include "engine/net/probe/ProbeHttpsClient.h"

#include <arpa/inet.h>
#include <errno.h>
#include <netdb.h>
#include <poll.h>
#include <string.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <optional>
#include <string_view>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>
#include <openssl/x509v3.h>

#include "engine/core/Log.h"

namespace engine::net {

namespace {

using SteadyTime = std::chrono::steady_clock::time_point;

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
  std::string port = "443";
  std::string authority; // as the Host header names it
  std::string path = "/";
};

bool AllDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// "https://host[:port][/path][?query][#fragment]"; anything else is refused with a reason.
std::optional<Target> ParseUrl(std::string_view url, std::string& error) {
  constexpr std::string_view scheme = "https://";
  bool isHttp = url.size() >= scheme.size();
  for (std::size_t i = 0; isHttp && i < scheme.size(); ++i) {
    char c = url[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    isHttp = c == scheme[i];
  }
  if (!isHttp) {
    error = "only https addresses are served by this client";
    return std::nullopt;
  }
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
    if (target.path.front() == '?') target.path.insert(0, "/");
  }
  target.authority = std::string(authority);
  std::string_view port;
  if (authority.find('@') != std::string_view::npos) {
    error = "the address names a user";
    return std::nullopt;
  }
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
  if (space == std::string_view::npos || space == 5) return std::nullopt;
  std::string_view code = line.substr(space + 1, 3);
  if (code.size() != 3 || !AllDigits(code)) return std::nullopt;
  if (line.size() > space + 4 && line[space + 4] != ' ') return std::nullopt;
  const long status = (code[0] - '0') * 100 + (code[1] - '0') * 10 + (code[2] - '0');
  if (status < 100 || status > 599) return std::nullopt;
  return status;
}

bool IsIpAddress(const std::string& host) {
  unsigned char bytes[16];
  return ::inet_pton(AF_INET, host.c_str(), bytes) == 1 || ::inet_pton(AF_INET6, host.c_str(), bytes) == 1;
}

// The oldest queued OpenSSL error as text (the queue is emptied), or `fallback`.
std::string TlsError(std::string_view fallback) {
  const unsigned long code = ::ERR_get_error();
  ::ERR_clear_error();
  if (code == 0) return std::string(fallback);
  char text[256];
  ::ERR_error_string_n(code, text, sizeof text);
  return text;
}

// A socket BIO that writes with MSG_NOSIGNAL: OpenSSL's own writes with write(), which
// raises SIGPIPE (ending the game) when the server has already closed. Its data is the
// transfer's socket number, which outlives the session.
int SocketOf(BIO* bio) { return *static_cast<const int*>(::BIO_get_data(bio)); }

int BioWrite(BIO* bio, const char* data, int size) {
  ::BIO_clear_retry_flags(bio);
  const ssize_t n = ::send(SocketOf(bio), data, static_cast<std::size_t>(size), MSG_NOSIGNAL);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) ::BIO_set_retry_write(bio);
  return static_cast<int>(n);
}

int BioRead(BIO* bio, char* data, int size) {
  ::BIO_clear_retry_flags(bio);
  const ssize_t n = ::recv(SocketOf(bio), data, static_cast<std::size_t>(size), 0);
  if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR)) ::BIO_set_retry_read(bio);
  return static_cast<int>(n);
}

long BioControl(BIO*, int command, long, void*) { return command == BIO_CTRL_FLUSH ? 1 : 0; }

struct Address {
  sockaddr_storage storage{};
  socklen_t length = 0;
  int family = 0;
};

// A host name lookup; the helper thread fills it, the frame loop reads it.
struct Lookup {
  std::mutex mutex;
  bool done = false;
  int error = 0; // getaddrinfo's code
  std::vector<Address> addresses;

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
    done = true;
  }
};

} // namespace

struct ProbeHttpsClient::Tls {
  SSL_CTX* context = nullptr;
  BIO_METHOD* socketMethod = nullptr;
  std::string error; // why there is no context

  explicit Tls(const Options& options) {
    ::ERR_clear_error();
    context = ::SSL_CTX_new(::TLS_client_method());
    socketMethod = ::BIO_meth_new(BIO_TYPE_SOURCE_SINK | ::BIO_get_new_index(), "kelvra socket");
    if (socketMethod &&
        (::BIO_meth_set_write(socketMethod, BioWrite) != 1 || ::BIO_meth_set_read(socketMethod, BioRead) != 1 ||
         ::BIO_meth_set_ctrl(socketMethod, BioControl) != 1)) {
      ::BIO_meth_free(socketMethod);
      socketMethod = nullptr;
    }
    if (!context || !socketMethod) {
      error = TlsError("no TLS context");
      return;
    }
    bool trusted = false;
    if (!options.trustedCaFile.empty()) {
      trusted = ::SSL_CTX_load_verify_locations(context, options.trustedCaFile.c_str(), nullptr) == 1;
    } else {
      // The hashed folder only: a certificate is read from it when a chain asks for it,
      // where the default paths would also parse the whole bundle file up front.
      const char* dir = std::getenv(::X509_get_default_cert_dir_env());
      if (!dir || !*dir) dir = ::X509_get_default_cert_dir();
      trusted = ::SSL_CTX_load_verify_locations(context, nullptr, dir) == 1;
    }
    if (!trusted || ::SSL_CTX_set_min_proto_version(context, TLS1_2_VERSION) != 1) {
      error = TlsError("the trusted certificates could not be loaded");
      ::SSL_CTX_free(context);
      context = nullptr;
      return;
    }
    ::SSL_CTX_set_verify(context, SSL_VERIFY_PEER, nullptr);
#ifdef SSL_OP_IGNORE_UNEXPECTED_EOF
    // Servers that close without a TLS goodbye are common; what was read still counts.
    ::SSL_CTX_set_options(context, SSL_OP_IGNORE_UNEXPECTED_EOF);
#endif
  }
  ~Tls() {
    if (context) ::SSL_CTX_free(context);
    if (socketMethod) ::BIO_meth_free(socketMethod);
  }
  Tls(const Tls&) = delete;
  Tls& operator=(const Tls&) = delete;
};

struct ProbeHttpsClient::Transfer {
  enum class Stage { Refused, Resolving, Connecting, Handshaking, Sending, Reading };

  std::uint64_t id = 0;
  Stage stage = Stage::Resolving;
  SteadyTime deadline;
  std::chrono::milliseconds timeout{0};
  HttpResponse outcome;
  std::shared_ptr<Lookup> lookup;
  std::vector<Address> addresses;
  std::size_t nextAddress = 0;
  std::string lastError;
  int fd = -1;
  std::string host;
  SSL* ssl = nullptr;
  std::string request;
  std::size_t sent = 0;
  std::string reply;

  ~Transfer() { CloseSocket(); }
  void CloseSocket() {
    if (ssl) ::SSL_free(ssl);
    ssl = nullptr;
    if (fd >= 0) ::close(fd);
    fd = -1;
  }
};

ProbeHttpsClient::ProbeHttpsClient() : ProbeHttpsClient(Options{}) {}

ProbeHttpsClient::ProbeHttpsClient(Options options) : options_(std::move(options)) {}

ProbeHttpsClient::~ProbeHttpsClient() {
  // Lookups still running keep only their own state alive; their answers are dropped.
  CancelAll();
}

void ProbeHttpsClient::Begin(std::uint64_t id, const HttpRequest& request) {
  auto transfer = std::make_unique<Transfer>();
  transfer->id = id;
  transfer->timeout = std::chrono::milliseconds(std::clamp<std::int64_t>(request.timeout.count(), 1, 600'000));
  transfer->deadline = std::chrono::steady_clock::now() + transfer->timeout;
  std::string error;
  const auto target = ParseUrl(request.url, error);
  if (!target || request.keepBody) {
    transfer->stage = Transfer::Stage::Refused;
    transfer->outcome =
        Failure(HttpResult::ProtocolError, target ? "this client reads no reply body" : "refused address: " + error);
    transfers_.emplace(id, std::move(transfer));
    return;
  }
  transfer->host = target->host;
  transfer->request = "GET " + target->path + " HTTP/1.1\r\nHost: " + target->authority +
                      "\r\nUser-Agent: kelvra/0.1\r\nAccept: */*\r\nConnection: close\r\n\r\n";
  transfer->lookup = std::make_shared<Lookup>();
  // A numeric address needs no lookup, nor a thread.
  transfer->lookup->Run(target->host, target->port, AI_NUMERICHOST);
  if (transfer->lookup->error != 0) {
    auto lookup = std::make_shared<Lookup>();
    transfer->lookup = lookup;
    try {
      std::thread([lookup, host = target->host, port = target->port] {
        lookup->Run(host, port, AI_ADDRCONFIG);
      }).detach();
    } catch (const std::system_error& e) {
      transfer->stage = Transfer::Stage::Refused;
      transfer->outcome =
          Failure(HttpResult::ConnectionError, std::string("the host lookup could not start: ") + e.what());
    }
  }
  transfers_.emplace(id, std::move(transfer));
}

bool ProbeHttpsClient::Advance(Transfer& t, SteadyTime now) {
  using Stage = Transfer::Stage;
  auto fail = [&t](HttpResult result, std::string error, long status = 0) {
    t.outcome = Failure(result, std::move(error), status);
    return true;
  };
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
  while (t.stage == Stage::Connecting) {
    if (t.fd < 0) {
      if (t.nextAddress >= t.addresses.size()) {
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
        t.stage = Stage::Handshaking;
      } else if (errno != EINPROGRESS) {
        t.lastError = SystemError(errno);
        t.CloseSocket();
      }
      continue;
    }
    pollfd ready{t.fd, POLLOUT, 0};
    if (::poll(&ready, 1, 0) <= 0) return false;
    int error = 0;
    socklen_t length = sizeof error;
    if (::getsockopt(t.fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0) error = errno;
    if (error == 0) {
      t.stage = Stage::Handshaking;
    } else {
      t.lastError = SystemError(error);
      t.CloseSocket();
    }
  }
  // A failed TLS call: false when it only waits for the socket, else the transfer ended.
  auto endsOn = [&t, &fail](int returned, std::string_view doing) {
    const int code = ::SSL_get_error(t.ssl, returned);
    if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) return false;
    const long verified = ::SSL_get_verify_result(t.ssl);
    if (verified != X509_V_OK) {
      ::ERR_clear_error();
      return fail(HttpResult::ConnectionError,
                  std::string("the server's certificate is not trusted: ") + ::X509_verify_cert_error_string(verified));
    }
    return fail(HttpResult::ConnectionError, std::string(doing) + ": " + TlsError("the connection broke"));
  };
  if (t.stage == Stage::Handshaking) {
    if (!t.ssl) {
      if (!tls_) tls_ = std::make_unique<Tls>(options_);
      if (!tls_->context) return fail(HttpResult::ConnectionError, "no TLS: " + tls_->error);
      ::ERR_clear_error();
      t.ssl = ::SSL_new(tls_->context);
      BIO* socket = t.ssl ? ::BIO_new(tls_->socketMethod) : nullptr;
      bool ready = socket != nullptr;
      if (ready) {
        ::BIO_set_data(socket, &t.fd);
        ::BIO_set_init(socket, 1);
        ::SSL_set_bio(t.ssl, socket, socket); // the session owns it from here
      }
      if (ready && IsIpAddress(t.host)) {
        ready = ::X509_VERIFY_PARAM_set1_ip_asc(::SSL_get0_param(t.ssl), t.host.c_str()) == 1;
      } else if (ready) {
        // The name must be among the certificate's names, never only in its subject.
        ::SSL_set_hostflags(t.ssl, X509_CHECK_FLAG_NEVER_CHECK_SUBJECT | X509_CHECK_FLAG_NO_PARTIAL_WILDCARDS);
        ready = ::SSL_set_tlsext_host_name(t.ssl, t.host.c_str()) == 1 && ::SSL_set1_host(t.ssl, t.host.c_str()) == 1;
      }
      if (!ready) return fail(HttpResult::ConnectionError, "TLS could not start: " + TlsError("no TLS session"));
    }
    ::ERR_clear_error();
    const int n = ::SSL_connect(t.ssl);
    if (n != 1) return endsOn(n, "the TLS handshake failed");
    t.stage = Stage::Sending;
  }
  while (t.stage == Stage::Sending) {
    // After a WANT_* answer, the same bytes are offered again, as OpenSSL asks.
    ::ERR_clear_error();
    const int n = ::SSL_write(t.ssl, t.request.data() + t.sent, static_cast<int>(t.request.size() - t.sent));
    if (n <= 0) return endsOn(n, "the request could not be sent");
    t.sent += static_cast<std::size_t>(n);
    if (t.sent == t.request.size()) t.stage = Stage::Reading;
  }
  // Reading: up to the end of the status line, never more than its bound.
  char buffer[MaxStatusLineBytes];
  while (true) {
    const std::size_t room = MaxStatusLineBytes - t.reply.size();
    ::ERR_clear_error();
    const int n = ::SSL_read(t.ssl, buffer, static_cast<int>(room));
    if (n <= 0) {
      const int code = ::SSL_get_error(t.ssl, n);
      if (code == SSL_ERROR_WANT_READ || code == SSL_ERROR_WANT_WRITE) return false;
      if (code != SSL_ERROR_ZERO_RETURN) {
        return fail(HttpResult::ConnectionError, "the reply could not be read: " + TlsError("the connection broke"));
      }
      ::ERR_clear_error();
      if (t.reply.empty()) return fail(HttpResult::ConnectionError, "the server closed the connection without a reply");
      return fail(HttpResult::ProtocolError, "the reply ended inside its status line");
    }
    t.reply.append(buffer, static_cast<std::size_t>(n));
    const auto end = t.reply.find('\n');
    if (end == std::string::npos) {
      if (t.reply.size() >= MaxStatusLineBytes) {
        return fail(HttpResult::ProtocolError,
                    "the reply's status line is longer than " + std::to_string(MaxStatusLineBytes) + " bytes");
      }
      continue;
    }
    std::string_view line(t.reply.data(), end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    const auto status = StatusOf(line);
    if (!status) return fail(HttpResult::ProtocolError, "the reply is not HTTP");
    if (*status >= 400) return fail(HttpResult::ProtocolError, "HTTP " + std::to_string(*status), *status);
    t.outcome = HttpResponse{};
    t.outcome.result = HttpResult::Success;
    t.outcome.statusCode = *status;
    return true;
  }
}

void ProbeHttpsClient::Update() {
  // Ended requests are taken out first: the awaiting code may start new ones.
  const SteadyTime now = std::chrono::steady_clock::now();
  std::vector<std::pair<std::uint64_t, HttpResponse>> finished;
  for (auto it = transfers_.begin(); it != transfers_.end();) {
    if (Advance(*it->second, now)) {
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
