// tarsel-sim: a simulated robot serving every service topic of the SDK on DDS domain 0.
#include <algorithm>
#include <array>
#include <atomic>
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
#include <string_view>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "client/loco.h"
#include "control.h"
#include "dds/messages.h"
#include "dds/node.h"
#include "dds/service.h"
#include "dds/topics.h"
#include "faults.h"
#include "robot.h"
#include "watchdog.h"

namespace {

using nlohmann::json;
using tarsel::sim::str;
using namespace std::chrono_literals;

// Printed by --help, and appended to the message for an argument that parse does not recognise.
constexpr std::string_view usage =
    "usage: tarsel-sim [--log FILE] [--detections FILE] [--scenario FILE] [--fault SERVICE:API_ID:JSON]...\n"
    "                  [--http [PORT]] [--no-watchdog] [--quiet] [--help]\n"
    "Simulates the robot's motion, AI, speech, vision, light and camera services on DDS domain 0.\n"
    "  --log FILE         append one JSON line per request and gripper command to FILE\n"
    "  --detections FILE  JSON array of detected objects reported once vision is started\n"
    "  --scenario FILE    JSON {\"faults\": [{\"service\": TOPIC, \"api_id\": N, FAULT}, ...]}\n"
    "  --fault S:ID:JSON  one FAULT for api ID of service topic S; repeatable, wins over --scenario\n"
    "                     FAULT keys: status+body, delay_ms, silent, intermediate, wrong_uuid_first,\n"
    "                     malformed_body, rate_limit (calls per second)\n"
    "  --http [PORT]      serve a live view and a JSON control API on http://127.0.0.1:PORT/ (default\n"
    "                     8765; 0: any free port), loopback only; prints the address unless --quiet\n"
    "  --no-watchdog      keep walking when the program that set the robot walking leaves\n"
    "  --quiet            print nothing but \"ready\"\n"
    "  --help             show this text\n";

// Written only by on_signal for SIGINT and SIGTERM, and polled every 20 ms by run. A volatile
// sig_atomic_t is the kind of object a signal handler may set.
volatile std::sig_atomic_t stopping = 0;
void on_signal(int) { stopping = 1; }

// An empty http_port means no control server is started. faults gathers --scenario entries first,
// then --fault entries that overwrite them key by key.
struct Options {
  std::optional<std::string> log_path;
  std::optional<std::string> detections_path;
  tarsel::sim::Faults faults;
  std::optional<int> http_port;
  bool watchdog = true;
  bool quiet = false;
};

// Console lines and log lines from several threads, each written whole.
class Output {
 public:
  // The log file opens in append mode, so earlier runs are kept. A file that cannot be opened
  // throws runtime_error, which main reports with exit status 1.
  Output(const Options& options, tarsel::sim::RequestLog& requests) : quiet_(options.quiet), requests_(requests) {
    if (options.log_path) {
      log_.open(*options.log_path, std::ios::app);
      if (!log_) throw std::runtime_error("cannot open log file " + *options.log_path);
    }
  }

  // The time is seconds since the epoch as a double. The replace error handler turns invalid UTF-8
  // in a client's body into replacement characters instead of throwing. The file line, the console
  // line and the RequestLog entry are all written under one lock, so lines from service threads
  // never interleave.
  void record(json line, const std::string& summary) {
    line["time"] = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    const std::string text = line.dump(-1, ' ', false, json::error_handler_t::replace);
    std::lock_guard guard(mutex_);
    if (log_.is_open()) log_ << text << '\n' << std::flush;
    if (!quiet_) std::cout << summary << '\n' << std::flush;
    // Bodies can be large; the control API's list keeps what identifies a request.
    line.erase("header");
    line.erase("body");
    requests_.add(std::move(line));
  }

  // Informational console line, left out by --quiet.
  void note(const std::string& text) {
    // Unlike note, say prints even under --quiet. It is used for "ready" and for failures.
    if (!quiet_) say(text);
  }

  void say(std::string_view text) {
    std::lock_guard guard(mutex_);
    std::cout << text << '\n' << std::flush;
  }

 private:
  bool quiet_;
  tarsel::sim::RequestLog& requests_;
  std::mutex mutex_;
  std::ofstream log_;
};

// Sleeps in short steps so that stopping is not held up.
void pause(std::stop_token stop, int delay_ms) {
  // With delay_ms of 0 or less the loop never runs. A 50 ms delay sleeps 20, 20 and then 10 ms,
  // checking the stop token between steps.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(delay_ms);
  while (!stop.stop_requested() && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(
        std::min<std::chrono::steady_clock::duration>(20ms, until - std::chrono::steady_clock::now()));
  }
}

// The reply a faulty api gives, or nullopt when the model answers.
std::optional<tarsel::sim::Reply> faulty_reply(const tarsel::sim::Fault& fault, tarsel::sim::RateWindow& window) {
  // The rate limit is checked first, so an api over its quota answers 429 even when the fault also
  // has a fixed reply. Within quota, the fixed reply wins, then a status-0 malformed body. nullopt
  // lets the model answer, while delay, silent, intermediate and wrong_uuid_first still shape the
  // responses in serve.
  if (fault.rate_limit && !window.admit(tarsel::sim::Clock::now(), *fault.rate_limit)) {
    return tarsel::sim::Reply{429, str("rate limit exceeded: ", *fault.rate_limit, " per second")};
  }
  if (fault.reply) return fault.reply;
  if (fault.malformed_body) return tarsel::sim::Reply{0, "{not json"};
  return std::nullopt;
}

// True only for move_robot on the locomotion topic. A header without a readable api_id never
// counts.
bool is_walk_command(const tarsel::dds::RpcService& service, const std::expected<std::int32_t, std::string>& api_id) {
  return service.base_topic() == tarsel::loco_api.topic && api_id &&
         *api_id == static_cast<std::int32_t>(tarsel::LocoApiId::move_robot);
}

// One call per service, each on its own thread. It polls in 50 ms steps so a stop request is seen
// quickly. windows keeps one rate window per api_id, so limits are counted per service and api.
void serve(std::stop_token stop, tarsel::dds::RpcService& service, tarsel::sim::Robot& robot,
           const tarsel::sim::LiveFaults& faults, tarsel::sim::Watchdog* watchdog, Output& output) {
  // This thread alone answers its service, so a delay here holds up no other service.
  std::map<std::int64_t, tarsel::sim::RateWindow> windows;
  // Holds the last state printed, so only changes in client matching are reported.
  bool matched = false;
  while (!stop.stop_requested()) {
    // Told on the console so users (and tests) know when a client can be answered.
    if (service.client_matched() != matched) {
      matched = !matched;
      output.note((matched ? "client matched on " : "client left ") + service.base_topic());
    }
    // Filled by next_request with the sending participant, which the watchdog links to a walk
    // command.
    tarsel::dds::ParticipantKey sender{};
    auto request = service.next_request(tarsel::Duration::from_millis(50), &sender);
    if (!request) continue;
    const auto api_id = tarsel::sim::header_api_id(request->header);
    // A header whose api_id cannot be read matches no fault. robot.handle parses it again and
    // answers 400.
    const auto fault = api_id ? faults.find(service.base_topic(), *api_id) : std::nullopt;
    std::optional<tarsel::sim::Reply> injected;
    if (fault) injected = faulty_reply(*fault, windows[*api_id]);
    const auto reply = injected ? *injected : robot.handle(service.base_topic(), request->header, request->body);
    // Only a move_robot that the model itself accepted with status 0 arms the watchdog. Injected
    // replies and refusals never do.
    if (watchdog && !injected && reply.status == 0 && is_walk_command(service, api_id)) {
      watchdog->walk_commanded(sender);
    }
    const auto operation = api_id ? tarsel::sim::operation_name(service.base_topic(), *api_id) : std::nullopt;
    output.record({{"topic", service.base_topic()},
                   {"api_id", api_id ? json(*api_id) : json(nullptr)},
                   {"api", operation ? json(*operation) : json(nullptr)},
                   {"uuid", request->uuid},
                   {"header", request->header},
                   {"body", request->body},
                   {"status", reply.status},
                   {"fault", fault.has_value()}},
                  service.base_topic() + " api_id=" + (api_id ? std::to_string(*api_id) : "?") + " -> " +
                      std::to_string(reply.status) + (reply.status == 0 ? "" : " " + reply.body));
    // Answers are sent in this order: an optional answer under a wrong uuid, then `intermediate`
    // answers with status -1, then the final reply. For example, intermediate 2 with
    // wrong_uuid_first sends four answers.
    std::vector<tarsel::dds::RpcRespMsg> answers;
    if (fault) {
      pause(stop, fault->delay_ms);
      // A silent fault is still logged and still waits out its delay, but sends nothing.
      if (fault->silent) continue;
      if (fault->wrong_uuid_first) answers.push_back({"not-" + request->uuid, json{{"status", 0}}.dump(), "{}"});
      for (int i = 0; i < fault->intermediate; ++i)
        answers.push_back({request->uuid, json{{"status", -1}}.dump(), "{}"});
    }
    answers.push_back({request->uuid, json{{"status", reply.status}}.dump(), reply.body});
    for (const auto& answer : answers) {
      // A failed response is reported and the loop goes on with the next request.
      if (auto sent = service.respond(answer); !sent) output.say("respond failed: " + sent.error().text());
    }
  }
}

// take_next waits up to 50 ms. A false value is a timeout and the loop retries. An error ends only
// this thread, and the services keep running.
void read_gripper(std::stop_token stop, const tarsel::dds::TopicReader<tarsel::dds::GripperControl>& reader,
                  tarsel::sim::Robot& robot, Output& output) {
  const std::string topic = tarsel::dds::gripper_control_topic().name;
  while (!stop.stop_requested()) {
    tarsel::dds::GripperControl sample;
    const auto taken = reader.take_next(sample, std::chrono::steady_clock::now() + 50ms);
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
                  str(topic, " hand=", int{sample.hand}, " position=", sample.position, " force=", sample.force,
                      " speed=", sample.speed, " (#", count, ")"));
  }
}

// Allowing at most five digits keeps stoi from overflowing; "99999" is then refused by the 65535
// bound. This lets --http take an optional port: a following word that is not a port is parsed as
// the next argument.
bool is_port(std::string_view text) {
  return !text.empty() && text.size() <= 5 && std::ranges::all_of(text, [](char c) { return c >= '0' && c <= '9'; }) &&
         std::stoi(std::string(text)) <= 65535;
}

// Returns nullopt after --help.
std::optional<Options> parse(int argc, char** argv) {
  // Every message thrown here ends in a newline because main prints it unchanged. main exits with
  // status 2 for these. A value-taking flag given last falls through to "unexpected argument".
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::cout << usage;
      return std::nullopt;
    }
    if (arg == "--quiet") {
      options.quiet = true;
    } else if (arg == "--no-watchdog") {
      options.watchdog = false;
    } else if (arg == "--http") {
      options.http_port = tarsel::sim::default_http_port;
      if (i + 1 < argc && is_port(argv[i + 1])) options.http_port = std::stoi(argv[++i]);
    } else if ((arg == "--log" || arg == "--detections") && i + 1 < argc) {
      (arg == "--log" ? options.log_path : options.detections_path) = argv[++i];
    } else if (arg == "--scenario" && i + 1 < argc) {
      const std::string path = argv[++i];
      std::ifstream file(path);
      if (!file) throw std::invalid_argument("cannot read scenario file " + path + "\n");
      // Parsing without exceptions marks a syntax error as discarded, which is checked on the next
      // line.
      const json scenario = json::parse(file, nullptr, false);
      if (scenario.is_discarded()) throw std::invalid_argument("scenario file " + path + " is not valid JSON\n");
      try {
        // Faults given by --fault win, wherever they stand on the command line.
        options.faults.merge(tarsel::sim::parse_scenario(scenario));
      } catch (const std::invalid_argument& bad) {
        throw std::invalid_argument("scenario file " + path + ": " + bad.what() + "\n");
      }
    } else if (arg == "--fault" && i + 1 < argc) {
      try {
        auto [key, fault] = tarsel::sim::parse_fault_option(argv[++i]);
        // insert_or_assign makes a later --fault for the same service and api replace an earlier
        // one.
        options.faults.insert_or_assign(std::move(key), fault);
      } catch (const std::invalid_argument& bad) {
        throw std::invalid_argument(std::string(bad.what()) + "\n");
      }
    } else {
      throw std::invalid_argument("unexpected argument '" + std::string(arg) + "'\n" + std::string(usage));
    }
  }
  return options;
}

// Without a path the built-in detections are used. A file that fails to parse yields a discarded
// value, which is not an array, so it gets the same error.
json read_detections(const std::optional<std::string>& path) {
  if (!path) return tarsel::sim::Robot::default_detections();
  std::ifstream file(*path);
  if (!file) throw std::runtime_error("cannot read " + *path);
  json detections = json::parse(file, nullptr, false);
  if (!detections.is_array()) throw std::runtime_error(*path + " does not hold a JSON array");
  return detections;
}

// Objects are destroyed in reverse order, so the order of construction matters. The watchdog
// outlives the node that calls it, and the worker threads are joined at the end of the inner
// block, before the services, the gripper reader and the node go away.
int run(const Options& options) {
  const json detections = read_detections(options.detections_path);
  tarsel::sim::Robot robot(detections);
  tarsel::sim::LiveFaults faults(options.faults);
  tarsel::sim::RequestLog requests;
  Output output(options, requests);

  struct sigaction action {};
  // The signal mask and flags stay zeroed. The handler only sets the flag that the loop below
  // reads.
  action.sa_handler = on_signal;
  ::sigaction(SIGINT, &action, nullptr);
  ::sigaction(SIGTERM, &action, nullptr);

  // Before the node, whose participant calls it until deleted.
  std::optional<tarsel::sim::Watchdog> watchdog;
  if (options.watchdog) {
    watchdog.emplace(robot, [&output](const std::string& warning) {
      output.record({{"event", "watchdog"}, {"message", warning}}, warning);
    });
  }
  auto node = tarsel::dds::DdsNode::create(0);
  if (!node) throw std::runtime_error(node.error().text());
  if (watchdog) node->on_participant_left([&watchdog](const auto& who) { watchdog->participant_left(who); });
  std::vector<std::unique_ptr<tarsel::dds::RpcService>> services;
  // One RpcService per topic in service_topic::all. Any creation failure throws, and main exits
  // with status 1.
  for (const std::string_view topic : tarsel::dds::service_topic::all) {
    auto service = tarsel::dds::RpcService::create(*node, topic);
    if (!service) throw std::runtime_error(service.error().text());
    services.push_back(std::move(*service));
  }
  auto gripper =
      tarsel::dds::TopicReader<tarsel::dds::GripperControl>::open(*node, tarsel::dds::gripper_control_topic());
  if (!gripper) throw std::runtime_error(gripper.error().text());

  {
    // Threads end before the endpoints they use.
    std::vector<std::jthread> workers;
    // A null watchdog pointer, from --no-watchdog, makes serve skip walk tracking.
    for (auto& service : services)
      workers.emplace_back(serve, std::ref(*service), std::ref(robot), std::cref(faults),
                           watchdog ? &*watchdog : nullptr, std::ref(output));
    workers.emplace_back(read_gripper, std::cref(*gripper), std::ref(robot), std::ref(output));
    // Declared after the workers, so the control server is destroyed first. Only then do the
    // jthreads request stop and join.
    std::optional<tarsel::sim::ControlServer> control;
    if (options.http_port) {
      // start returns the port actually bound, which differs from the one asked for when 0 is
      // given.
      const int port = control.emplace(robot, faults, requests, detections).start(*options.http_port);
      output.note(tarsel::sim::str("http://127.0.0.1:", port, "/"));
    }
    // Printed even under --quiet, once every service thread and the gripper reader have been
    // started.
    output.say("ready");
    while (!stopping) std::this_thread::sleep_for(20ms);
  }
  return 0;
}

}  // namespace

// Exit status 0 follows --help or a signal, 2 a bad command line, and 1 any other failure.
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
