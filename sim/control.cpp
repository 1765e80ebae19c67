#include "control.h"

#include <charconv>
#include <chrono>
#include <functional>
#include <memory>
#include <stdexcept>

#include "live_view.h"

namespace tarsel::sim {

using nlohmann::json;

namespace {

// Control requests are small; this keeps a stray upload from filling memory.
constexpr std::size_t max_body_bytes = 1 << 20;
// Each open live view holds one of the server's threads (8 or more): the rest stay for the API.
constexpr int max_live_streams = 4;
constexpr auto live_interval = std::chrono::milliseconds(250);

void answer(httplib::Response& response, int status, const json& body) {
  response.status = status;
  // The replace handler puts a replacement character in place of invalid UTF-8 in strings instead
  // of letting dump throw.
  response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void refuse(httplib::Response& response, int status, const std::string& message) {
  answer(response, status, {{"error", message}});
}

json json_body(const httplib::Request& request) {
  // The non-throwing parse returns a discarded value on bad text; turning it into invalid_argument
  // makes guarded() answer 400.
  json body = json::parse(request.body, nullptr, false);
  if (body.is_discarded()) throw std::invalid_argument("the request body is not valid JSON");
  return body;
}

std::uint64_t since_parameter(const httplib::Request& request) {
  if (!request.has_param("since")) return 0;
  const std::string text = request.get_param_value("since");
  std::uint64_t seq = 0;
  // from_chars into an unsigned type stops at a '-', so "-1" fails here; "12abc" stops early and
  // is caught by the end check below.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seq);
  if (text.empty() || error != std::errc{} || end != text.data() + text.size()) {
    throw std::invalid_argument("'since' must be a non-negative integer, got '" + text + "'");
  }
  return seq;
}

// Bad input answers 400 with the reason; nothing a client sends may stop the simulator.
httplib::Server::Handler guarded(std::function<json(const httplib::Request&)> handle) {
  // Only std::exception types are caught: invalid_argument becomes 400 with its message, any other
  // one 500.
  return [handle = std::move(handle)](const httplib::Request& request, httplib::Response& response) {
    try {
      answer(response, 200, handle(request));
    } catch (const std::invalid_argument& bad) {
      refuse(response, 400, bad.what());
    } catch (const std::exception& failure) {
      refuse(response, 500, failure.what());
    }
  };
}

}  // namespace

std::optional<Fault> LiveFaults::find(const std::string& topic, std::int64_t api_id) const {
  std::lock_guard guard(mutex_);
  // The key is the (topic, api id) pair, so a fault applies to exactly one api of one service.
  const auto found = faults_.find({topic, api_id});
  if (found == faults_.end()) return std::nullopt;
  return found->second;
}

void LiveFaults::add(const Faults& faults) {
  std::lock_guard guard(mutex_);
  // insert_or_assign lets a later fault for the same key replace the earlier one rather than be
  // ignored.
  for (const auto& [key, fault] : faults) faults_.insert_or_assign(key, fault);
}

void LiveFaults::clear() {
  std::lock_guard guard(mutex_);
  faults_.clear();
}

void LiveFaults::reset() {
  std::lock_guard guard(mutex_);
  faults_ = start_;
}

void RequestLog::add(json line) {
  std::lock_guard guard(mutex_);
  // Numbers start at 1 and keep rising after old lines are dropped, so since(0) returns everything
  // still held.
  line["seq"] = ++last_seq_;
  lines_.push_back(std::move(line));
  // At most capacity lines are kept; the oldest goes first, so a client that falls behind by more
  // than 1000 misses some.
  if (lines_.size() > capacity) lines_.pop_front();
}

json RequestLog::since(std::uint64_t seq) const {
  std::lock_guard guard(mutex_);
  json lines = json::array();
  for (const json& line : lines_) {
    if (line["seq"].get<std::uint64_t>() > seq) lines.push_back(line);
  }
  return {{"requests", lines}, {"last_seq", last_seq_}};
}

ControlServer::ControlServer(Robot& robot, LiveFaults& faults, const RequestLog& requests, json start_detections)
    : robot_(robot), faults_(faults), requests_(requests), start_detections_(std::move(start_detections)) {
  add_routes();
}

ControlServer::~ControlServer() {
  // Set before stop() so that any live view waiting in wait_while_running ends its stream instead
  // of holding the join up.
  stopping_ = true;
  server_.stop();
  if (thread_.joinable()) thread_.join();
}

int ControlServer::start(int port) {
  // Loopback only: the API drives the robot model and needs no password.
  port_ = port == 0 ? server_.bind_to_any_port("127.0.0.1") : port;
  // bind_to_any_port returns -1 on failure; a fixed port is bound here instead. For port 0 the
  // message names port 0, not the one tried.
  if (port_ < 0 || (port != 0 && !server_.bind_to_port("127.0.0.1", port))) {
    throw std::runtime_error(str("cannot listen on 127.0.0.1:", port));
  }
  // The listener runs on its own thread, so start() returns the port at once.
  thread_ = std::thread([this] { server_.listen_after_bind(); });
  return port_;
}

bool ControlServer::trusted(const httplib::Request& request) const {
  const std::string port = std::to_string(port_);
  const std::string host = request.get_header_value("Host");
  // With port 8765, Host "localhost:8765" passes and "example.com:8765" is refused; an Origin,
  // when sent, must be one of the two matching http origins.
  if (host != "127.0.0.1:" + port && host != "localhost:" + port) return false;
  if (!request.has_header("Origin")) return true;
  const std::string origin = request.get_header_value("Origin");
  return origin == "http://127.0.0.1:" + port || origin == "http://localhost:" + port;
}

void ControlServer::add_routes() {
  server_.set_payload_max_length(max_body_bytes);
  // A page on another site, even one whose name resolves to 127.0.0.1, sends its own Host or
  // Origin: refused before any route runs.
  server_.set_pre_routing_handler([this](const httplib::Request& request, httplib::Response& response) {
    if (trusted(request)) return httplib::Server::HandlerResponse::Unhandled;
    refuse(response, 403,
           "only http://127.0.0.1:" + std::to_string(port_) + "/ and http://localhost:" + std::to_string(port_) +
               "/ may use this server");
    return httplib::Server::HandlerResponse::Handled;
  });
  server_.set_error_handler([](const httplib::Request& request, httplib::Response& response) {
    // A route that already wrote a body keeps it; only empty error answers get a JSON message, "no
    // route for GET /x" for a 404.
    if (!response.body.empty()) return;
    refuse(response, response.status,
           response.status == 404 ? "no route for " + request.method + " " + request.path
                                  : str("request refused with HTTP status ", response.status));
  });

  server_.Get("/state", guarded([this](const httplib::Request&) { return robot_.state_json(); }));
  server_.Get("/requests",
              guarded([this](const httplib::Request& request) { return requests_.since(since_parameter(request)); }));
  server_.Post("/faults", guarded([this](const httplib::Request& request) {
                 // parse_scenario throws invalid_argument on any bad entry before anything is
                 // added, so a refused scenario leaves the faults unchanged.
                 const Faults added = parse_scenario(json_body(request));
                 faults_.add(added);
                 return json{{"added", added.size()}};
               }));
  server_.Delete("/faults", guarded([this](const httplib::Request&) {
                   faults_.clear();
                   return json::object();
                 }));
  server_.Post("/reset", guarded([this](const httplib::Request&) {
                 robot_.reset(start_detections_);
                 // Restores the faults given at startup rather than emptying them, which is what
                 // DELETE /faults does.
                 faults_.reset();
                 return json::object();
               }));
  server_.Post("/detections", guarded([this](const httplib::Request& request) {
                 json detections = json_body(request);
                 if (!detections.is_array()) throw std::invalid_argument("detections must be a JSON array");
                 robot_.replace_detections(std::move(detections));
                 return json::object();
               }));
  add_live_view();
}

void ControlServer::add_live_view() {
  server_.Get("/", [](const httplib::Request&, httplib::Response& response) {
    response.set_content(live_page.data(), live_page.size(), "text/html; charset=utf-8");
  });
  server_.Get("/events", [this](const httplib::Request&, httplib::Response& response) {
    // The counter is raised first and given back on refusal; an accepted stream gives it back in
    // the done callback below.
    if (++live_streams_ > max_live_streams) {
      --live_streams_;
      refuse(response, 503, str("at most ", max_live_streams, " live views at once"));
      return;
    }
    response.set_header("Cache-Control", "no-store");
    // Shared because the provider is called once per event and must keep where the last event
    // ended; empty means no event has gone out yet.
    auto last_seq = std::make_shared<std::optional<std::uint64_t>>();
    response.set_chunked_content_provider(
        "text/event-stream",
        [this, last_seq](std::size_t, httplib::DataSink& sink) {
          // The first event goes at once, later ones every interval.
          if (last_seq->has_value() && !wait_while_running(live_interval)) return false;
          std::uint64_t seq = last_seq->value_or(0);
          const std::string event = next_event(seq);
          *last_seq = seq;
          return sink.write(event.data(), event.size());
        },
        [this](bool) { --live_streams_; });
  });
}

bool ControlServer::wait_while_running(std::chrono::milliseconds interval) const {
  // In short steps, so that stopping the simulator is not held up by a live view.
  const auto until = std::chrono::steady_clock::now() + interval;
  // Polling in 20 ms steps means a stop is noticed within about 20 ms; returning false ends the
  // stream.
  while (!stopping_ && std::chrono::steady_clock::now() < until)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !stopping_;
}

std::string ControlServer::next_event(std::uint64_t& last_seq) const {
  json requests = requests_.since(last_seq);
  // Moves the caller on to the log's newest number, so the next event carries only requests logged
  // after this one.
  last_seq = requests["last_seq"].get<std::uint64_t>();
  const json update{{"state", robot_.state_json()}, {"requests", std::move(requests["requests"])}};
  return "data: " + update.dump(-1, ' ', false, json::error_handler_t::replace) + "\n\n";
}

}  // namespace tarsel::sim
