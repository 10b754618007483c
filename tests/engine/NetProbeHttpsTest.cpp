/*
 * Runs ProbeHttpsClient against a TLS server in the test process, with certificates made on the
 * spot. Pki() builds one authority and a localhost certificate on first use and writes the
 * authority to a file that the fixture's client is told to trust. OneReplyServer presents an
 * identity, takes one connection on its own thread, keeps the request's head and replies, while
 * the test thread steps the engine until the task ends. Certificate tests swap the identity, so
 * that the handshake fails before a request is sent.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/net/probe/ProbeHttpsClient.h"
#include "support/EngineState.h"
#include "support/TempDir.h"

using namespace engine;
using namespace engine::net;
using namespace std::chrono_literals;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// Port 0 in the zeroed address asks bind for a free port, which getsockname then reports. The
// socket already listens on return, so clients can connect before accept is called. Returns -1 on
// failure; otherwise the caller owns the descriptor.
int ListeningSocket(int& port) {
  const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 || ::listen(fd, 4) != 0 ||
      ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    ADD_FAILURE() << "no loopback socket";
    return -1;
  }
  port = ntohs(address.sin_port);
  return fd;
}

// A key and a certificate made at run time: an authority signs itself, a server's
// certificate is signed by an authority and names `host`.
struct Identity {
  std::unique_ptr<EVP_PKEY, decltype(&::EVP_PKEY_free)> key{nullptr, ::EVP_PKEY_free};
  std::unique_ptr<X509, decltype(&::X509_free)> cert{nullptr, ::X509_free};

  // Without an issuer the certificate is its own signer and becomes an authority; with one it
  // becomes a server certificate. An empty host leaves out the alternative name, which yields a
  // certificate whose only name is its common name.
  static Identity Make(const std::string& commonName, const Identity* issuer, const std::string& host = "") {
    // Gives each certificate of the run its own serial number, since an issuer must not repeat
    // one: the shared authority gets 1, its localhost certificate 2. The counter has no lock, so
    // Make belongs on the test thread.
    static long serial = 1;
    Identity made;
    made.key.reset(::EVP_EC_gen("P-256"));
    made.cert.reset(::X509_new());
    // Version 2 is how X.509 encodes v3, which the extensions need. Validity runs from 3600 s
    // before to 3600 s after the system's time, not the Clock pinned in SetUp, so a certificate is
    // good for an hour from its making.
    X509* cert = made.cert.get();
    ::X509_set_version(cert, 2);
    ::ASN1_INTEGER_set(::X509_get_serialNumber(cert), serial++);
    ::X509_gmtime_adj(::X509_getm_notBefore(cert), -3600);
    ::X509_gmtime_adj(::X509_getm_notAfter(cert), 3600);
    ::X509_set_pubkey(cert, made.key.get());
    // This points into the certificate, so adding the entry changes the subject in place. It must
    // be filled before the issuer is set, because an authority copies its own subject as issuer.
    X509_NAME* name = ::X509_get_subject_name(cert);
    ::X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()),
                                 -1, -1, 0);
    X509* signer = issuer ? issuer->cert.get() : cert;
    ::X509_set_issuer_name(cert, ::X509_get_subject_name(signer));
    X509V3_CTX context;
    X509V3_set_ctx(&context, signer, cert, nullptr, nullptr, 0);
    const std::string names = "DNS:" + host;
    const std::pair<int, const char*> extensions[] = {
        {NID_basic_constraints, issuer ? "critical,CA:FALSE" : "critical,CA:TRUE"},
        {NID_key_usage, issuer ? "critical,digitalSignature" : "critical,keyCertSign,cRLSign"},
        {NID_subject_alt_name, host.empty() ? nullptr : names.c_str()},
    };
    for (const auto& [nid, value] : extensions) {
      if (!value) continue;
      X509_EXTENSION* extension = ::X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      EXPECT_NE(extension, nullptr) << value;
      // X509_add_ext stores a copy, so the extension is freed here in either case, and freeing
      // null does nothing.
      if (extension) ::X509_add_ext(cert, extension, -1);
      ::X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers all the fields and extensions above. The
    // call returns the signature's size, hence the check for more than 0.
    EXPECT_GT(::X509_sign(cert, issuer ? issuer->key.get() : made.key.get(), ::EVP_sha256()), 0);
    return made;
  }

  void WriteCertificate(const fs::path& path) const {
    std::unique_ptr<BIO, decltype(&::BIO_free)> file(::BIO_new_file(path.c_str(), "w"), ::BIO_free);
    ASSERT_TRUE(file && ::PEM_write_bio_X509(file.get(), cert.get()) == 1);
  }
};

// The test authority the client is told to trust, and a server certificate from it for localhost.
struct TestPki {
  // The members are initialised in this order and depend on it: localhost is signed by authority,
  // and trusted lies in dir. The constructor body then writes the file, when all of them exist.
  testsupport::TempDir dir{"kelvra-probe"};
  Identity authority = Identity::Make("Kelvra Test Authority", nullptr);
  Identity localhost = Identity::Make("localhost", &authority, "localhost");
  fs::path trusted = dir.Path() / "authority.pem";

  TestPki() { authority.WriteCertificate(trusted); }
};

TestPki& Pki() {
  // Built once, on first use, and kept until the program ends, so the file stays in place for
  // every test and keys are not made again for each server.
  static TestPki pki;
  return pki;
}

// A loopback TLS server that answers one connection with `identity`: it reads the request's
// head, writes `reply` (nothing when `silent`), then closes, or holds the connection open
// when silent.
class OneReplyServer {
public:
  explicit OneReplyServer(std::string reply, bool silent = false, const Identity& identity = Pki().localhost)
      : reply_(std::move(reply)), silent_(silent) {
    // The context takes its own references to the certificate and key, so identity need not
    // outlive the constructor. It must be complete before the thread starts, because Serve makes
    // its SSL object from it.
    context_ = ::SSL_CTX_new(::TLS_server_method());
    EXPECT_EQ(::SSL_CTX_use_certificate(context_, identity.cert.get()), 1);
    EXPECT_EQ(::SSL_CTX_use_PrivateKey(context_, identity.key.get()), 1);
    listener_ = ListeningSocket(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneReplyServer() {
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
    ::SSL_CTX_free(context_);
  }
  int Port() const { return port_; }
  std::string Request() {
    std::lock_guard lock(mutex_);
    return request_;
  }
  bool Handshook() const { return handshook_; }

private:
  // True when fd has data or was closed by the peer, false once the server is being destroyed.
  // With -1, which poll ignores, it just waits for that.
  bool Wait(int fd) {
    while (!stop_) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 20) > 0) return true;
    }
    return false;
  }
  void Serve() {
    // A client that hangs up while a reply is written must not end the test program.
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    // The mask applies to this thread alone, and a SIGPIPE from a write goes to the writing
    // thread. SSL_write takes no flag like MSG_NOSIGNAL, so the signal is blocked instead and the
    // write fails.
    pthread_sigmask(SIG_BLOCK, &pipe, nullptr);
    if (listener_ < 0 || !Wait(listener_)) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    SSL* ssl = ::SSL_new(context_);
    ::SSL_set_fd(ssl, fd);
    // Waiting first keeps a client that connects but sends nothing from holding the thread in
    // SSL_accept. When the client rejects the certificate the handshake fails, and request_ stays
    // empty.
    if (Wait(fd) && ::SSL_accept(ssl) == 1) {
      handshook_ = true;
      std::string head;
      char buffer[512];
      // One TLS record can hold more than the 512 bytes read at a time; the rest is then already
      // decrypted inside ssl, where poll on the socket does not see it. SSL_pending is asked first
      // so that Wait does not stall on such bytes.
      while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 && (::SSL_pending(ssl) > 0 || Wait(fd))) {
        const int n = ::SSL_read(ssl, buffer, sizeof buffer);
        if (n <= 0) break;
        head.append(buffer, static_cast<std::size_t>(n));
      }
      {
        std::lock_guard lock(mutex_);
        request_ = head;
      }
      if (!reply_.empty()) (void)::SSL_write(ssl, reply_.data(), static_cast<int>(reply_.size()));
      if (silent_) Wait(-1);
      (void)::SSL_shutdown(ssl);
    }
    ::SSL_free(ssl);
    ::close(fd);
  }

  std::string reply_;
  bool silent_;
  SSL_CTX* context_ = nullptr;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<bool> handshook_{false};
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

class NetProbeHttpsTest : public ::testing::Test {
protected:
  void SetUp() override { Clock::SetFixed(*Clock::ParseIso8601("2024-03-01T12:00:00Z")); }

  // Steps frames (with short real pauses: the other end is a real socket) until it ends.
  HttpResponse Await(Task<HttpResponse> task) {
    EXPECT_FALSE(task.IsDone()) << "a request never ends inside Get";
    for (int i = 0; i < 5000 && !task.IsDone(); ++i) {
      engine_.Step(kFrame);
      if (!task.IsDone()) std::this_thread::sleep_for(1ms);
    }
    EXPECT_TRUE(task.IsDone());
    return task.IsDone() && !task.IsCanceled() ? task.Result() : HttpResponse{};
  }
  HttpResponse Get(std::string url, std::chrono::milliseconds timeout = 10s) {
    HttpRequest request;
    request.url = std::move(url);
    request.timeout = timeout;
    return Await(client_.Get(std::move(request)));
  }

  Engine engine_;
  ProbeHttpsClient client_{ProbeHttpsClient::Options{Pki().trusted.string()}};
  testsupport::EngineState state_;
};

} // namespace

TEST_F(NetProbeHttpsTest, OnlyTheStatusLineOfTheReplyCounts) {
  struct Case {
    const char* name;
    std::string reply;
    HttpResult expected;
    long status;
  };
  const Case cases[] = {
      {"no content", "HTTP/1.1 204 No Content\r\nContent-Length: 0\r\n\r\n", HttpResult::Success, 204},
      {"a redirect is a reply, and is not followed", "HTTP/1.0 302 Found\r\nLocation: http://10.0.0.1/\r\n\r\n",
       HttpResult::Success, 302},
      {"a status without a reason", "HTTP/1.1 200\r\n\r\nbody", HttpResult::Success, 200},
      {"a bare line feed ends the line", "HTTP/1.1 200 OK\nServer: x\n\n", HttpResult::Success, 200},
      {"a server error", "HTTP/1.1 503 Service Unavailable\r\n\r\n", HttpResult::ProtocolError, 503},
      {"a client error", "HTTP/1.1 404 Not Found\r\n\r\n", HttpResult::ProtocolError, 404},
      {"another protocol", "SSH-2.0-OpenSSH_9.2\r\n", HttpResult::ProtocolError, 0},
      {"a status of two digits", "HTTP/1.1 20 OK\r\n\r\n", HttpResult::ProtocolError, 0},
      {"a status out of range", "HTTP/1.1 999 What\r\n\r\n", HttpResult::ProtocolError, 0},
      {"a line without its end", "HTTP/1.1 200 OK", HttpResult::ProtocolError, 0},
      {"an endless line is not read past its bound", std::string(64 * 1024, 'x'), HttpResult::ProtocolError, 0},
      {"closed without a reply", "", HttpResult::ConnectionError, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneReplyServer server(c.reply);
    const auto port = std::to_string(server.Port());
    const auto response = Get("https://localhost:" + port + "/generate_204?x=1#part");
    EXPECT_EQ(response.result, c.expected) << response.error;
    EXPECT_EQ(response.statusCode, c.status);
    EXPECT_EQ(response.error.empty(), c.expected == HttpResult::Success) << response.error;
    EXPECT_TRUE(response.body.empty());
    const std::string request = server.Request();
    EXPECT_TRUE(request.starts_with("GET /generate_204?x=1 HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("\r\nHost: localhost:" + port + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos) << request;
  }
}

TEST_F(NetProbeHttpsTest, OnlyATrustedCertificateForTheAddresssHostIsAConnection) {
  // This authority is not in the trusted file. The three below are each wrong in one respect:
  // fromStranger has the right name but an unknown signer, otherHost the right signer but another
  // name, and noNames the right signer and common name but no alternative name.
  const Identity stranger = Identity::Make("Stranger Authority", nullptr);
  const Identity fromStranger = Identity::Make("localhost", &stranger, "localhost");
  const Identity otherHost = Identity::Make("other.example", &Pki().authority, "other.example");
  const Identity noNames = Identity::Make("localhost", &Pki().authority);
  struct Case {
    const char* name;
    const Identity& identity;
    std::string host;
    HttpResult expected;
  };
  const Case cases[] = {
      {"from the trusted authority, for the host", Pki().localhost, "localhost", HttpResult::Success},
      {"from an unknown authority", fromStranger, "localhost", HttpResult::ConnectionError},
      {"a self-signed authority as the server", stranger, "localhost", HttpResult::ConnectionError},
      {"for another host", otherHost, "localhost", HttpResult::ConnectionError},
      {"a name only in the common name", noNames, "localhost", HttpResult::ConnectionError},
      {"a numeric address the certificate does not name", Pki().localhost, "127.0.0.1", HttpResult::ConnectionError},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    OneReplyServer server("HTTP/1.1 204 No Content\r\n\r\n", false, c.identity);
    const auto response = Get("https://" + c.host + ":" + std::to_string(server.Port()) + "/");
    EXPECT_EQ(response.result, c.expected) << response.error;
    if (c.expected != HttpResult::Success) {
      EXPECT_EQ(response.statusCode, 0);
      // The word certificate in the error tells a refused identity from a server that could not be
      // reached.
      EXPECT_NE(response.error.find("certificate"), std::string::npos) << response.error;
      EXPECT_EQ(server.Request(), "") << "nothing is sent to a server that is not trusted";
    }
  }
}

TEST_F(NetProbeHttpsTest, TheSystemsStoreDoesNotTrustATestAuthority) {
  // Default options, with no trusted file given. The server's certificate is the one the fixture's
  // client accepts, so only the choice of trust differs.
  ProbeHttpsClient client;
  OneReplyServer server("HTTP/1.1 204 No Content\r\n\r\n");
  HttpRequest request;
  request.url = "https://localhost:" + std::to_string(server.Port()) + "/";
  const auto response = Await(client.Get(request));
  EXPECT_EQ(response.result, HttpResult::ConnectionError) << response.error;
  EXPECT_NE(response.error.find("not trusted"), std::string::npos) << response.error;
}

TEST_F(NetProbeHttpsTest, AddressesItCannotServeAreRefusedWithoutConnecting) {
  int port = 0;
  // This listener speaks no TLS and accepts nothing; a mistaken connection would still complete in
  // the kernel and wait in its queue, where the poll at the end would find it.
  const int listener = ListeningSocket(port);
  const std::string local = "127.0.0.1:" + std::to_string(port);
  const std::string refused[] = {
      "http://" + local + "/", "ftp://" + local + "/", "HTTPS:/" + local + "/", "https://user@" + local + "/",
      "https://[::1/",         "https://:443/",        "https://h:/",           "https://h:0/",
      "https://h:65536/",      "https://h:8o/",        "https://[::1]x/",       "https://" + local + "/a b",
  };
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    const auto response = Get(url);
    EXPECT_EQ(response.result, HttpResult::ProtocolError);
    EXPECT_FALSE(response.error.empty());
  }
  HttpRequest withBody;
  withBody.url = "https://" + local + "/";
  withBody.keepBody = true;
  const auto response = Await(client_.Get(withBody));
  EXPECT_EQ(response.result, HttpResult::ProtocolError) << "this client reads no body";

  pollfd waiting{listener, POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "nothing connected";
  ::close(listener);
}

TEST_F(NetProbeHttpsTest, NoServerOrASilentOneIsNoConnection) {
  int port = 0;
  ::close(ListeningSocket(port));
  auto refused = Get("https://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(refused.result, HttpResult::ConnectionError);
  EXPECT_NE(refused.error.find("could not connect"), std::string::npos) << refused.error;

  // This server may take the request but writes no reply, so the 100 ms limit is what ends the
  // wait.
  OneReplyServer silent("", true);
  auto timedOut = Get("https://localhost:" + std::to_string(silent.Port()) + "/", 100ms);
  EXPECT_EQ(timedOut.result, HttpResult::ConnectionError);
  EXPECT_NE(timedOut.error.find("no reply within 100 ms"), std::string::npos) << timedOut.error;
}

TEST_F(NetProbeHttpsTest, AHostNameIsLookedUpAndEachOfItsAddressesTried) {
  // localhost may name ::1 first, where nothing listens; the IPv4 address then answers.
  OneReplyServer server("HTTP/1.1 204 No Content\r\n\r\n");
  const auto response = Get("https://localhost:" + std::to_string(server.Port()) + "/");
  EXPECT_EQ(response.result, HttpResult::Success) << response.error;
  EXPECT_NE(server.Request().find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);

  // Names under .invalid are reserved and do not resolve; whether the lookup fails first or the 2
  // s pass, the result is the same.
  auto unknown = Get("https://no-such-host.invalid/", 2s);
  EXPECT_EQ(unknown.result, HttpResult::ConnectionError);
}

TEST_F(NetProbeHttpsTest, AClientDestroyedWhileItsLookupRunsCancelsItsRequest) {
  auto client = std::make_unique<ProbeHttpsClient>();
  HttpRequest request;
  request.url = "https://localhost:9/";
  auto task = client->Get(request);
  // The task is still pending here, as no frame has run since Get. The step after the reset checks
  // that the frame loop copes with the client's absence.
  client.reset();
  EXPECT_TRUE(task.IsCanceled());
  engine_.Step(kFrame);
}
