// RPC calls answered by a peer on Cyclone DDS: our RTPS discovery, QoS matching and CDR
// encoding must agree with an implementation that shares no code with ours.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <expected>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "dds/rpc.h"

extern char** environ;

namespace tarsel::dds {
namespace {

using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

// What the peer says it read: the request header's api_id, the body's byte count, the body.
struct Echo {
  std::int64_t api_id = 0;
  std::uint64_t body_length = 0;
  std::string echo;

  static std::expected<Echo, std::string> from_json(std::string_view text) {
    const auto value = nlohmann::json::parse(text, nullptr, false);
    if (value.is_discarded() || !value.is_object()) return std::unexpected("not a JSON object: " + std::string(text));
    const auto api_id = value.find("api_id");
    const auto body_length = value.find("body_length");
    const auto echo = value.find("echo");
    if (api_id == value.end() || !api_id->is_number_integer() || body_length == value.end() ||
        !body_length->is_number_unsigned() || echo == value.end() || !echo->is_string()) {
      return std::unexpected("missing or mistyped field in " + std::string(text.substr(0, 200)));
    }
    return Echo{api_id->get<std::int64_t>(), body_length->get<std::uint64_t>(), echo->get<std::string>()};
  }
};

// The peer as a child process: its stdin is ours to hold (closing it stops the peer), its
// stdout gives its progress lines.
class PeerProcess {
 public:
  static std::expected<std::unique_ptr<PeerProcess>, std::string> start(const std::string& path,
                                                                        const std::string& service_topic) {
    int to_peer[2];
    int from_peer[2];
    if (pipe2(to_peer, O_CLOEXEC) != 0) return std::unexpected("pipe2 failed");
    if (pipe2(from_peer, O_CLOEXEC) != 0) {
      close(to_peer[0]);
      close(to_peer[1]);
      return std::unexpected("pipe2 failed");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to_peer[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, from_peer[1], STDOUT_FILENO);
    std::vector<char*> argv{const_cast<char*>(path.c_str()), const_cast<char*>(service_topic.c_str()), nullptr};
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, path.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(to_peer[0]);
    close(from_peer[1]);
    if (spawned != 0) {
      close(to_peer[1]);
      close(from_peer[0]);
      return std::unexpected("cannot start " + path + ": " + std::strerror(spawned));
    }
    return std::unique_ptr<PeerProcess>(new PeerProcess(pid, to_peer[1], from_peer[0]));
  }

  ~PeerProcess() {
    if (pid_ > 0) stop();
    close(stdin_);
    close(stdout_);
  }

  // Reads progress lines until `line`; false on the peer's EOF or at the time-out. `seen` keeps
  // every line read, for the failure message.
  bool wait_for_line(std::string_view line, Clock::duration timeout, std::string& seen) {
    const Clock::time_point deadline = Clock::now() + timeout;
    while (true) {
      for (std::size_t end; (end = pending_.find('\n')) != std::string::npos;) {
        const std::string got = pending_.substr(0, end);
        pending_.erase(0, end + 1);
        seen += got + "; ";
        if (got == line) return true;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left <= 0ms) return false;
      pollfd fd{stdout_, POLLIN, 0};
      if (poll(&fd, 1, static_cast<int>(left.count())) <= 0) continue;
      char buf[256];
      const ssize_t n = read(stdout_, buf, sizeof buf);
      if (n == 0) return false;
      if (n > 0) pending_.append(buf, static_cast<std::size_t>(n));
    }
  }

  // SIGTERM, then the exit status; SIGKILL if it does not end within 5 s. nullopt if killed.
  std::optional<int> stop() {
    kill(pid_, SIGTERM);
    int status = 0;
    const Clock::time_point deadline = Clock::now() + 5s;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) {
        kill(pid_, SIGKILL);
        waitpid(pid_, &status, 0);
        break;
      }
      std::this_thread::sleep_for(10ms);
    }
    pid_ = -1;
    if (!WIFEXITED(status)) return std::nullopt;
    return WEXITSTATUS(status);
  }

 private:
  PeerProcess(pid_t pid, int stdin_fd, int stdout_fd) : pid_(pid), stdin_(stdin_fd), stdout_(stdout_fd) {}

  pid_t pid_;
  int stdin_;
  int stdout_;
  std::string pending_;
};

constexpr auto match_timeout = 10s;

std::string service_topic() { return "rt/InteropApiTopic" + std::to_string(getpid()); }

// A client whose request writer and response reader are matched with the peer, and the peer's
// with it; empty with the reason otherwise.
std::expected<std::shared_ptr<RpcClient>, std::string> matched_client(PeerProcess& peer, int clients) {
  auto client = RpcClient::create({service_topic(), Duration::from_secs(5), Duration{}, 0});
  if (!client) return std::unexpected("RpcClient::create: " + client.error().text());
  const Clock::time_point deadline = Clock::now() + match_timeout;
  while (!(*client)->service_matched()) {
    if (Clock::now() > deadline) return std::unexpected("the client never matched the peer's endpoints");
    std::this_thread::sleep_for(20ms);
  }
  std::string seen;
  if (!peer.wait_for_line("matched " + std::to_string(clients), match_timeout, seen)) {
    return std::unexpected("the peer never matched " + std::to_string(clients) + " client(s); it said: " + seen);
  }
  return *std::move(client);
}

class Interop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const char* path = std::getenv("TARSEL_INTEROP_PEER");
    if (!path || !*path) {
      setup_error_ = "TARSEL_INTEROP_PEER names no peer executable";
      return;
    }
    auto started = PeerProcess::start(path, service_topic());
    if (!started) {
      setup_error_ = started.error();
      return;
    }
    peer_ = std::move(*started);
    std::string seen;
    if (!peer_->wait_for_line("ready", match_timeout, seen)) {
      setup_error_ = "the peer never became ready; it said: " + seen;
      return;
    }
    auto client = matched_client(*peer_, 1);
    if (!client) {
      setup_error_ = client.error();
      return;
    }
    client_ = *std::move(client);
  }

  static void TearDownTestSuite() {
    client_.reset();
    if (!peer_) return;
    // Exit status 0 means the peer never failed a take or a write.
    EXPECT_EQ(peer_->stop(), std::optional<int>(0));
    peer_.reset();
  }

  void SetUp() override {
    if (!client_) GTEST_FAIL() << setup_error_;
  }

  // A failed call has waited out the 5 s time-out; callers stop at the first.
  static void expect_echoed(RpcClient& client, std::int32_t api_id, const std::string& body) {
    const auto answer = client.call<Echo>(api_id, body);
    ASSERT_TRUE(answer.has_value()) << answer.error().text();
    EXPECT_EQ(answer->api_id, api_id);
    EXPECT_EQ(answer->body_length, body.size());
    EXPECT_EQ(answer->echo, body);
  }

  static inline std::unique_ptr<PeerProcess> peer_;
  static inline std::shared_ptr<RpcClient> client_;
  static inline std::string setup_error_;
};

TEST_F(Interop, AnswersCarryWhatTheRequestHeld) {
  const std::pair<std::int32_t, std::string> cases[] = {
      {1001, ""},
      {0, R"({"x":1,"y":[true,null]})"},
      {-7, "a"},
      {std::numeric_limits<std::int32_t>::max(), "h\u00e9llo w\u00f6rld \u2713"},  // UTF-8, 17 bytes
      {std::numeric_limits<std::int32_t>::min(), "quote \" backslash \\ newline \n tab \t end"},
  };
  for (const auto& [api_id, body] : cases) {
    SCOPED_TRACE(api_id);
    ASSERT_NO_FATAL_FAILURE(expect_echoed(*client_, api_id, body));
  }
}

// CDR strings end on any byte; the writer pads the payload to a multiple of 4 and says how much
// in the encapsulation options. Eight consecutive lengths give every padding in both directions.
TEST_F(Interop, EveryPaddingReadsBack) {
  for (std::size_t length = 0; length < 8; ++length) {
    SCOPED_TRACE(length);
    const auto api_id = static_cast<std::int32_t>(5000 + length);
    ASSERT_NO_FATAL_FAILURE(expect_echoed(*client_, api_id, std::string(length, 'p')));
  }
}

// Past the UDP datagram size, both sides send the sample in fragments and reassemble it.
TEST_F(Interop, LargeBodiesCrossInFragments) {
  for (const std::size_t size : {std::size_t{100 * 1024}, std::size_t{1024 * 1024 + 3}}) {
    SCOPED_TRACE(size);
    std::string body(size, '\0');
    for (std::size_t i = 0; i < size; ++i) body[i] = static_cast<char>('a' + i % 26);
    ASSERT_NO_FATAL_FAILURE(expect_echoed(*client_, 77, body));
  }
}

// The peer's response writer keeps its last answers for readers that join later; a new client
// receives those first and must pass over them to its own.
TEST_F(Interop, LateClientSkipsEarlierAnswers) {
  for (int i = 0; i < 3; ++i) {
    ASSERT_NO_FATAL_FAILURE(expect_echoed(*client_, 300 + i, "before " + std::to_string(i)));
  }
  auto late = matched_client(*peer_, 2);
  ASSERT_TRUE(late.has_value()) << late.error();
  ASSERT_NO_FATAL_FAILURE(expect_echoed(**late, 400, "late client"));
  // The first client has just seen the late one's answer go by.
  expect_echoed(*client_, 401, "first client again");
}

// A client made while the peer runs, with no start-up wait, writes its first request as soon as
// it matches the peer's reader: the peer's reader must hear it although it matches the client's
// writer only a little later (it drops what comes before, then acknowledges it unread); about
// one in twenty such requests was lost before. Last, so that these clients' comings and goings
// do not reach the tests that count the peer's.
TEST_F(Interop, ANewClientsFirstRequestIsHeard) {
  for (int round = 0; round < 30; ++round) {
    SCOPED_TRACE(round);
    auto fresh = RpcClient::create({service_topic(), Duration::from_secs(5), Duration{}, 0});
    ASSERT_TRUE(fresh.has_value()) << fresh.error().text();
    ASSERT_NO_FATAL_FAILURE(expect_echoed(**fresh, 500 + round, "first request"));
  }
}

}  // namespace
}  // namespace tarsel::dds
