// tarsel-sim: a simulated robot serving every service topic of the SDK on DDS domain 0.
#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "dds/messages.h"
#include "dds/node.h"
#include "dds/service.h"
#include "dds/topics.h"
#include "robot.h"

namespace {

using nlohmann::json;
using tarsel::sim::str;
using namespace std::chrono_literals;

constexpr std::string_view usage =
    "usage: tarsel-sim [--log FILE] [--detections FILE] [--quiet] [--help]\n"
    "Simulates the robot's motion, AI, speech, vision, light and camera services on DDS domain 0.\n"
    "  --log FILE         append one JSON line per request and gripper command to FILE\n"
    "  --detections FILE  JSON array of detected objects reported once vision is started\n"
    "  --quiet            print nothing but \"ready\"\n"
    "  --help             show this text\n";

volatile std::sig_atomic_t stopping = 0;
void on_signal(int) { stopping = 1; }

struct Options {
  std::optional<std::string> log_path;
  std::optional<std::string> detections_path;
  bool quiet = false;
};

// Console lines and log lines from several threads, each written whole.
class Output {
 public:
  Output(const Options& options) : quiet_(options.quiet) {
    if (options.log_path) {
      log_.open(*options.log_path, std::ios::app);
      if (!log_) throw std::runtime_error("cannot open log file " + *options.log_path);
    }
  }

  void record(json line, const std::string& summary) {
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    std::lock_guard guard(mutex_);
    if (log_.is_open()) log_ << text << '\n' << std::flush;
    if (!quiet_) std::cout << summary << '\n' << std::flush;
  }

  // Informational console line, left out by --quiet.
  void note(const std::string& text) {
    if (!quiet_) say(text);
  }

  void say(std::string_view text) {
    std::lock_guard guard(mutex_);
    std::cout << text << '\n' << std::flush;
  }

 private:
  bool quiet_;
  std::mutex mutex_;
  std::ofstream log_;
};

std::optional<std::int64_t> api_id_of(const std::string& header) {
  const json parsed = json::parse(header, nullptr, false);
  if (parsed.is_object() && parsed.contains("api_id") && parsed["api_id"].is_number_integer()) {
    return parsed["api_id"].get<std::int64_t>();
  }
  return std::nullopt;
}

void serve(std::stop_token stop, tarsel::dds::RpcService& service, tarsel::sim::Robot& robot, Output& output) {
  bool matched = false;
  while (!stop.stop_requested()) {
    // Told on the console so users (and tests) know when a client can be answered.
    if (service.client_matched() != matched) {
      matched = !matched;
      output.note((matched ? "client matched on " : "client left ") + service.base_topic());
    }
    auto request = service.next_request(tarsel::Duration::from_millis(50));
    if (!request) continue;
    const auto reply = robot.handle(service.base_topic(), request->header, request->body);
    const auto api_id = api_id_of(request->header);
    output.record({{"topic", service.base_topic()},
                   {"api_id", api_id ? json(*api_id) : json(nullptr)},
                   {"uuid", request->uuid},
                   {"header", request->header},
                   {"body", request->body},
                   {"status", reply.status}},
                  service.base_topic() + " api_id=" + (api_id ? std::to_string(*api_id) : "?") + " -> " +
                      std::to_string(reply.status) + (reply.status == 0 ? "" : " " + reply.body));
    const std::string header = json{{"status", reply.status}}.dump();
    if (auto sent = service.respond({request->uuid, header, reply.body}); !sent) {
      output.say("respond failed: " + sent.error().text());
    }
  }
}

void read_gripper(std::stop_token stop, const tarsel::dds::TopicReader& reader, tarsel::sim::Robot& robot,
                  Output& output) {
  const std::string topic = tarsel::dds::gripper_control_topic().name;
  while (!stop.stop_requested()) {
    tarsel::dds::GripperControl sample;
    const auto taken = reader.take_next(&sample, std::chrono::steady_clock::now() + 50ms);
    if (!taken) {
      output.say("gripper reader failed: " + taken.error());
      return;
    }
    if (!*taken) continue;
    const auto count = robot.note_gripper(sample);
    output.record({{"topic", topic},
                   {"hand", sample.hand},
                   {"position", sample.position},
                   {"force", sample.force},
                   {"speed", sample.speed},
                   {"count", count}},
                  str(topic, " hand=", int{sample.hand}, " position=", sample.position, " force=", sample.force, " speed=", sample.speed, " (#", count, ")"));
  }
}

// Returns nullopt after --help.
std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return std::nullopt;
    }
    if (arg == "--quiet") {
      options.quiet = true;
    } else if ((arg == "--log" || arg == "--detections") && i + 1 < argc) {
      (arg == "--log" ? options.log_path : options.detections_path) = argv[++i];
    } else {
      throw std::invalid_argument("unexpected argument '" + std::string(arg) + "'\n" + std::string(usage));
    }
  }
  return options;
}

json read_detections(const std::optional<std::string>& path) {
  if (!path) return tarsel::sim::Robot::default_detections();
  std::ifstream file(*path);
  if (!file) throw std::runtime_error("cannot read " + *path);
  json detections = json::parse(file, nullptr, false);
  if (!detections.is_array()) throw std::runtime_error(*path + " does not hold a JSON array");
  return detections;
}

int run(const Options& options) {
  tarsel::sim::Robot robot(read_detections(options.detections_path));
  Output output(options);

  struct sigaction action {};
  action.sa_handler = on_signal;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  auto node = tarsel::dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  std::vector<std::unique_ptr<tarsel::dds::RpcService>> services;
  for (const std::string_view topic : tarsel::dds::service_topic::all) {
    auto service = tarsel::dds::RpcService::create(*node, topic);
    if (!service) throw std::runtime_error(service.error().text());
    services.push_back(std::move(*service));
  }
  auto gripper = tarsel::dds::TopicReader::open(*node, tarsel::dds::gripper_control_topic());
  if (!gripper) throw std::runtime_error(gripper.error().text());

  {
    // Threads end before the endpoints they use.
    std::vector<std::jthread> workers;
    for (auto& service : services) workers.emplace_back(serve, std::ref(*service), std::ref(robot), std::ref(output));
    workers.emplace_back(read_gripper, std::cref(**gripper), std::ref(robot), std::ref(output));
    output.say("ready");
    while (!stopping) std::this_thread::sleep_for(20ms);
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const auto options = parse(argc, argv);
    if (!options) return 0;
    return run(*options);
  } catch (const std::invalid_argument& bad) {
    std::cerr << "tarsel-sim: " << bad.what();
    return 2;
  } catch (const std::exception& failure) {
    std::cerr << "tarsel-sim: " << failure.what() << "\n";
    return 1;
  }
}
