/*
 * Runs PlainHttpClient against real loopback sockets inside the test process. OneReplyServer
 * accepts one connection on its own thread, keeps the request's head and sends a canned reply; the
 * test thread meanwhile steps the engine until the client's task ends, then checks the response
 * and the kept head. The listener is open before the server's thread starts, so a test may connect
 * as soon as the constructor returns. The refusal test uses a bare listener and checks that no
 * connection waits on it.
 */
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Engine.h"
#include "engine/net/plain/PlainHttpClient.h"
#include "support/EngineState.h"

using namespace engine;
using namespace engine::net;
using namespace std::chrono_literals;

namespace {

constexpr float kFrame = 1.0f / 60.0f;

// The zeroed address leaves the port at 0, so the kernel picks a free one in bind and getsockname
// reads it back. The caller closes the descriptor. On failure the test is marked failed and port
// keeps its value.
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

// A loopback server that answers one connection: it reads the request's head, writes
// `reply` (nothing when `silent`), then closes, or holds the connection open when silent.
class OneReplyServer {
public:
  explicit OneReplyServer(std::string reply, bool silent = false) : reply_(std::move(reply)), silent_(silent) {
    listener_ = ListeningSocket(port_);
    thread_ = std::thread([this] { Serve(); });
  }
  ~OneReplyServer() {
    // Stop, join, close, in that order: the thread may still be polling listener_ and looks at
    // stop_ only between waits of up to 20 ms.
    stop_ = true;
    thread_.join();
    if (listener_ >= 0) ::close(listener_);
  }
  int Port() const { return port_; }
  std::string Request() {
    std::lock_guard lock(mutex_);
    return request_;
  }

private:
  // Waits in slices of 20 ms so that stop_ can end it. A negative descriptor is ignored by poll,
  // so Wait(-1) simply lasts until the server is destroyed.
  bool Wait(int fd) {
    while (!stop_) {
      pollfd ready{fd, POLLIN, 0};
      if (::poll(&ready, 1, 20) > 0) return true;
    }
    return false;
  }
  void Serve() {
    if (listener_ < 0 || !Wait(listener_)) return;
    const int fd = ::accept(listener_, nullptr, nullptr);
    if (fd < 0) return;
    std::string head;
    char buffer[512];
    // The blank line may arrive split over several reads, so the whole head is searched each time.
    // The size is tested before reading, so at most 8191 + 512 = 8703 bytes are kept.
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 8192 && Wait(fd)) {
      const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
      if (n <= 0) break;
      head.append(buffer, static_cast<std::size_t>(n));
    }
    {
      // Stored before the reply or the close, so a client that has seen either finds the head in
      // Request().
      std::lock_guard lock(mutex_);
      request_ = head;
    }
    // MSG_NOSIGNAL turns a client that hung up early, as may happen with the 64 KiB line, into a
    // failed send instead of a SIGPIPE that would end the program.
    if (!reply_.empty()) (void)!::send(fd, reply_.data(), reply_.size(), MSG_NOSIGNAL);
    if (silent_) Wait(-1);
    ::close(fd);
  }

  std::string reply_;
  bool silent_;
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::mutex mutex_;
  std::string request_;
  std::thread thread_;
};

class NetPlainHttpTest : public ::testing::Test {
protected:
  void SetUp() override { Clock::SetFixed(*Clock::ParseIso8601("2024-03-01T12:00:00Z")); }

  // Steps frames (with short real pauses: the other end is a real socket) until it ends.
  HttpResponse Await(Task<HttpResponse> task) {
    EXPECT_FALSE(task.IsDone()) << "a request never ends inside Get";
    // The bound lets a request that hangs fail the test after 5000 rounds, at least 5 s of real
    // sleep, instead of blocking the run.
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
  PlainHttpClient client_;
  testsupport::EngineState state_;
};

} // namespace

TEST_F(NetPlainHttpTest, OnlyTheStatusLineOfTheReplyCounts) {
  struct Case {
    const char* name;
    std::string reply;
    HttpResult expected;
    long status;
  };
  // Status 0 means that no valid status line was read; 503 and 404 keep their number although the
  // result is an error.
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
    // The query is sent but the fragment is not: the expected request line ends its target at x=1,
    // without #part.
    const auto response = Get("http://127.0.0.1:" + port + "/generate_204?x=1#part");
    EXPECT_EQ(response.result, c.expected) << response.error;
    EXPECT_EQ(response.statusCode, c.status);
    EXPECT_EQ(response.error.empty(), c.expected == HttpResult::Success) << response.error;
    EXPECT_TRUE(response.body.empty());
    const std::string request = server.Request();
    EXPECT_TRUE(request.starts_with("GET /generate_204?x=1 HTTP/1.1\r\n")) << request;
    EXPECT_NE(request.find("\r\nHost: 127.0.0.1:" + port + "\r\n"), std::string::npos) << request;
    EXPECT_NE(request.find("\r\nConnection: close\r\n"), std::string::npos) << request;
  }
}

TEST_F(NetPlainHttpTest, AddressesItCannotServeAreRefusedWithoutConnecting) {
  int port = 0;
  // Nothing accepts on this listener, so a connection made by mistake would stay queued and show
  // in the poll at the end.
  const int listener = ListeningSocket(port);
  const std::string local = "127.0.0.1:" + std::to_string(port);
  const std::string refused[] = {
      "https://" + local + "/", "ftp://" + local + "/", "HTTP:/" + local + "/", "http://user@" + local + "/",
      "http://[::1/",           "http://:80/",          "http://h:/",           "http://h:0/",
      "http://h:65536/",        "http://h:8o/",         "http://[::1]x/",       "http://" + local + "/a b",
  };
  for (const auto& url : refused) {
    SCOPED_TRACE(url);
    const auto response = Get(url);
    EXPECT_EQ(response.result, HttpResult::ProtocolError);
    EXPECT_FALSE(response.error.empty());
  }
  HttpRequest withBody;
  withBody.url = "http://" + local + "/";
  withBody.keepBody = true;
  const auto response = Await(client_.Get(withBody));
  EXPECT_EQ(response.result, HttpResult::ProtocolError) << "this client reads no body";

  // A listening socket is readable when a connection waits; the zero timeout makes poll answer at
  // once, and 0 means none.
  pollfd waiting{listener, POLLIN, 0};
  EXPECT_EQ(::poll(&waiting, 1, 0), 0) << "nothing connected";
  ::close(listener);
}

TEST_F(NetPlainHttpTest, NoServerOrASilentOneIsNoConnection) {
  // Binding a port and closing it at once yields one on which nothing listens, so the connection
  // is refused.
  int port = 0;
  ::close(ListeningSocket(port));
  auto refused = Get("http://127.0.0.1:" + std::to_string(port) + "/");
  EXPECT_EQ(refused.result, HttpResult::ConnectionError);
  EXPECT_NE(refused.error.find("could not connect"), std::string::npos) << refused.error;

  OneReplyServer silent("", true);
  auto timedOut = Get("http://127.0.0.1:" + std::to_string(silent.Port()) + "/", 100ms);
  EXPECT_EQ(timedOut.result, HttpResult::ConnectionError);
  EXPECT_NE(timedOut.error.find("no reply within 100 ms"), std::string::npos) << timedOut.error;
}

TEST_F(NetPlainHttpTest, AHostNameIsLookedUpAndEachOfItsAddressesTried) {
  // localhost may name ::1 first, where nothing listens; the IPv4 address then answers.
  OneReplyServer server("HTTP/1.1 204 No Content\r\n\r\n");
  const auto response = Get("http://localhost:" + std::to_string(server.Port()) + "/");
  EXPECT_EQ(response.result, HttpResult::Success) << response.error;
  EXPECT_NE(server.Request().find("\r\nHost: localhost:" + std::to_string(server.Port()) + "\r\n"), std::string::npos);

  // The .invalid domain is reserved and does not resolve. A failed lookup and the 2 s limit both
  // count as a connection error, so either may come first.
  auto unknown = Get("http://no-such-host.invalid/", 2s);
  EXPECT_EQ(unknown.result, HttpResult::ConnectionError);
}

TEST_F(NetPlainHttpTest, AClientDestroyedWhileItsLookupRunsCancelsItsRequest) {
  auto client = std::make_unique<PlainHttpClient>();
  HttpRequest request;
  request.url = "http://localhost:9/";
  auto task = client->Get(request);
  // No frame has run since Get, so the cancellation can only come from the destructor.
  client.reset();
  EXPECT_TRUE(task.IsCanceled());
  engine_.Step(kFrame);
}
