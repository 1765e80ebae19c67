#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "faults.h"
#include "robot.h"

namespace tarsel::sim {

constexpr int default_http_port = 8765;

// The faults in force, changed at run time by the control API while the services read them.
class LiveFaults {
 public:
  explicit LiveFaults(Faults start) : start_(start), faults_(std::move(start)) {}

  // A copy, so a fault replaced meanwhile never dangles under a request being answered.
  std::optional<Fault> find(const std::string& topic, std::int64_t api_id) const;
  // Added faults replace those for the same api.
  void add(const Faults& faults);
  void clear();
  void reset();

 private:
  mutable std::mutex mutex_;
  const Faults start_;
  Faults faults_;
};

// The last requests, each numbered, for GET /requests.
class RequestLog {
 public:
  static constexpr std::size_t capacity = 1000;

  void add(nlohmann::json line);
  // Those numbered above `seq`, oldest first.
  nlohmann::json since(std::uint64_t seq) const;

 private:
  mutable std::mutex mutex_;
  std::deque<nlohmann::json> lines_;
  std::uint64_t last_seq_ = 0;
};

// The JSON control API on 127.0.0.1, served from threads of its own.
class ControlServer {
 public:
  ControlServer(Robot& robot, LiveFaults& faults, const RequestLog& requests, nlohmann::json start_detections);
  ~ControlServer();
  ControlServer(const ControlServer&) = delete;
  ControlServer& operator=(const ControlServer&) = delete;

  // Binds (port 0: any free one) and serves; returns the port. Throws std::runtime_error.
  int start(int port);

 private:
  void add_routes();
  void add_live_view();
  // One server-sent event: the state and the requests after `last_seq`, which it moves on.
  std::string next_event(std::uint64_t& last_seq) const;
  // False once the server stops.
  bool wait_while_running(std::chrono::milliseconds interval) const;
  // Whether the request comes from a page of this server, not from another site in a browser.
  bool trusted(const httplib::Request& request) const;

  Robot& robot_;
  LiveFaults& faults_;
  const RequestLog& requests_;
  const nlohmann::json start_detections_;
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
  std::atomic<bool> stopping_ = false;
  std::atomic<int> live_streams_ = 0;
};

}  // namespace tarsel::sim
