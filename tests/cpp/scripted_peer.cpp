// A service process for the Python tests: it answers a service topic's requests as its script
// says and reports, as one JSON line each on stdout, every request and every gripper command.
//
//   scripted_peer <service_topic> [script.json]
//
// The script maps api ids (as strings) and "default" to answers:
//   {"2017": {"header": "{\"status\":0}", "body": "{\"mode\":2}", "delay_ms": 0}, "2019": {"silent": true}}
// Missing fields take those defaults (body "{}"); without any entry the answer is the default one.
// {"echo_as": "tid"} answers with the request's body as the text of that member,
// {"tid": "<request body>"}, so concurrent callers can each recognise their own answer.
// Hostile services: {"strangers": N, "stranger_bytes": B} first sends N answers of B body bytes
// to requests nobody made, one a millisecond; {"intermediate_ms": T} sends {"status":-1} answers to the request for
// T ms, as fast as the writer takes them, before the answer.
// Each line on stdin is merged into the script (null removes an entry) and acknowledged with
// {"kind":"scripted"}: the tests share one peer, so a test changes one answer for a while.
// Lines out: ready (endpoints exist), matched (a client is matched both ways), request, gripper,
// scripted, error. Exits with 0 on SIGTERM or when stdin closes.
#include <poll.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "dds/messages.h"
#include "dds/node.h"
#include "dds/service.h"
#include "dds/topics.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

volatile std::sig_atomic_t terminated = 0;
void on_sigterm(int) { terminated = 1; }

std::mutex output_mutex;

// Whole lines, flushed at once, so the reader never sees half of one.
void emit(const json& line) {
  const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace) + "\n";
  std::lock_guard guard(output_mutex);
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

struct Answer {
  std::string header = R"({"status":0})";
  std::string body = "{}";
  std::chrono::milliseconds delay{0};
  bool silent = false;
  std::optional<std::string> echo_as;
  int strangers = 0;
  std::size_t stranger_bytes = 0;
  std::chrono::milliseconds intermediate{0};
};

Answer answer_from(const std::string& key, const json& entry) {
  if (!entry.is_object()) throw std::runtime_error("answer '" + key + "' is not an object");
  Answer answer;
  answer.header = entry.value("header", answer.header);
  answer.body = entry.value("body", answer.body);
  answer.delay = std::chrono::milliseconds(entry.value("delay_ms", 0));
  answer.silent = entry.value("silent", false);
  if (entry.contains("echo_as")) answer.echo_as = entry["echo_as"].get<std::string>();
  answer.strangers = entry.value("strangers", 0);
  answer.stranger_bytes = entry.value("stranger_bytes", std::size_t{0});
  answer.intermediate = std::chrono::milliseconds(entry.value("intermediate_ms", 0));
  return answer;
}

class Script {
 public:
  // Throws on anything that is not an object of answers, leaving the script unchanged.
  void merge(const json& update) {
    if (!update.is_object()) throw std::runtime_error("a script is a JSON object");
    std::map<std::string, std::optional<Answer>> parsed;
    for (const auto& [key, entry] : update.items()) {
      parsed[key] = entry.is_null() ? std::nullopt : std::optional(answer_from(key, entry));
    }
    std::lock_guard guard(mutex_);
    for (auto& [key, answer] : parsed) {
      if (answer) {
        answers_[key] = *answer;
      } else {
        answers_.erase(key);
      }
    }
  }

  Answer answer_for(const std::string& request_header) const {
    std::string key = "default";
    const json header = json::parse(request_header, nullptr, false);
    if (header.is_object() && header.contains("api_id") && header["api_id"].is_number_integer()) {
      key = std::to_string(header["api_id"].get<std::int64_t>());
    }
    std::lock_guard guard(mutex_);
    if (const auto found = answers_.find(key); found != answers_.end()) return found->second;
    if (const auto found = answers_.find("default"); found != answers_.end()) return found->second;
    return {};
  }

 private:
  mutable std::mutex mutex_;
  std::map<std::string, Answer> answers_;
};

void serve(std::stop_token stop, tarsel::dds::RpcService& service, const Script& script) {
  while (!stop.stop_requested()) {
    auto request = service.next_request(tarsel::Duration::from_millis(50));
    if (!request) continue;
    emit({{"kind", "request"}, {"uuid", request->uuid}, {"header", request->header}, {"body", request->body}});
    const Answer answer = script.answer_for(request->header);
    if (answer.silent) continue;
    // In small steps, so a stop is not held up by a long delay.
    const auto due = Clock::now() + answer.delay;
    while (Clock::now() < due && !stop.stop_requested()) std::this_thread::sleep_for(5ms);
    const std::string stranger_body(answer.stranger_bytes, 'x');
    for (int i = 0; i < answer.strangers && !stop.stop_requested(); ++i) {
      (void)service.respond({"stranger-" + std::to_string(i), R"({"status":0})", stranger_body});
      // Paced, so they reach the client rather than overflow its socket and drop out of this
      // writer's history unsent.
      std::this_thread::sleep_for(1ms);
    }
    for (const auto until = Clock::now() + answer.intermediate; Clock::now() < until && !stop.stop_requested();) {
      (void)service.respond({request->uuid, R"({"status":-1})", "{}"});
    }
    const std::string body = answer.echo_as ? json{{*answer.echo_as, request->body}}.dump() : answer.body;
    if (auto sent = service.respond({request->uuid, answer.header, body}); !sent) {
      emit({{"kind", "error"}, {"message", "respond failed: " + sent.error().text()}});
    }
  }
}

void read_gripper(std::stop_token stop, const tarsel::dds::TopicReader<tarsel::dds::GripperControl>& reader) {
  while (!stop.stop_requested()) {
    tarsel::dds::GripperControl sample;
    const auto taken = reader.take_next(sample, Clock::now() + 50ms);
    if (!taken) {
      emit({{"kind", "error"}, {"message", taken.error()}});
      return;
    }
    if (!*taken) continue;
    emit({{"kind", "gripper"},
          {"hand", sample.hand},
          {"position", sample.position},
          {"force", sample.force},
          {"speed", sample.speed}});
  }
}

// Script updates from stdin until it closes or SIGTERM arrives.
void follow_stdin(const tarsel::dds::RpcService& service, Script& script) {
  std::string pending;
  bool matched = false;
  while (!terminated) {
    if (!matched && service.client_matched()) {
      matched = true;
      emit({{"kind", "matched"}});
    }
    pollfd input{STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, 20);
    if (ready < 0) {
      if (errno == EINTR) continue;
      return;
    }
    if (ready == 0) continue;
    char buffer[4096];
    const ssize_t got = ::read(STDIN_FILENO, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return;
    pending.append(buffer, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos; pending.erase(0, end + 1)) {
      try {
        script.merge(json::parse(pending.substr(0, end)));
        emit({{"kind", "scripted"}});
      } catch (const std::exception& bad) {
        emit({{"kind", "error"}, {"message", bad.what()}});
      }
    }
  }
}

int run(int argc, char** argv) {
  if (argc < 2 || argc > 3) {
    std::cerr << "usage: scripted_peer <service_topic> [script.json]\n";
    return 2;
  }
  Script script;
  if (argc == 3) {
    std::ifstream file(argv[2]);
    if (!file) throw std::runtime_error(std::string("cannot read ") + argv[2]);
    script.merge(json::parse(file));
  }

  struct sigaction action {};
  action.sa_handler = on_sigterm;
  ::sigaction(SIGTERM, &action, nullptr);
  // A reader that went away must not kill the peer before it cleans up.
  std::signal(SIGPIPE, SIG_IGN);

  auto node = tarsel::dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  auto service = tarsel::dds::RpcService::create(*node, argv[1]);
  if (!service) throw std::runtime_error(service.error().text());
  auto gripper =
      tarsel::dds::TopicReader<tarsel::dds::GripperControl>::open(*node, tarsel::dds::gripper_control_topic());
  if (!gripper) throw std::runtime_error(gripper.error().text());

  std::jthread server(serve, std::ref(**service), std::cref(script));
  std::jthread gripper_reader(read_gripper, std::cref(*gripper));
  emit({{"kind", "ready"}});
  follow_stdin(**service, script);
  // Threads first: they use the endpoints, which go before the node.
  server = {};
  gripper_reader = {};
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& failure) {
    std::cerr << "scripted_peer: " << failure.what() << "\n";
    return 2;
  }
}
