/*
 * Turns fault descriptions, given as JSON in a scenario, over the control API or as a --fault
 * option, into Fault values keyed by service topic and api id, and keeps the one-second window
 * that a rate-limit fault counts calls in. Every check throws std::invalid_argument naming the
 * offending key or value, which the control API answers with 400. parse_scenario and
 * parse_fault_option read the addressing themselves and leave the rest of each entry to
 * parse_fault.
 */
#include "faults.h"

#include <algorithm>
#include <stdexcept>

#include "dds/topics.h"

namespace tarsel::sim {

using nlohmann::json;

namespace {

[[noreturn]] void invalid(const std::string& message) { throw std::invalid_argument(message); }

int non_negative(const json& fault, const char* key) {
  const auto& value = fault[key];
  // The upper bound of 1,000,000 keeps the value within int for the get<int> below.
  if (!value.is_number_integer() || value.get<std::int64_t>() < 0 || value.get<std::int64_t>() > 1'000'000) {
    invalid(str("fault \"", key, "\" must be a non-negative integer, got ", value.dump()));
  }
  return value.get<int>();
}

bool flag(const json& fault, const char* key) {
  if (!fault[key].is_boolean()) invalid(str("fault \"", key, "\" must be true or false, got ", fault[key].dump()));
  return fault[key].get<bool>();
}

std::string known_service(const std::string& service) {
  const auto& all = dds::service_topic::all;
  if (std::ranges::find(all, service) == all.end()) invalid("unknown service topic '" + service + "'");
  return service;
}

}  // namespace

Fault parse_fault(const json& fault) {
  if (!fault.is_object()) invalid("a fault must be a JSON object, got " + fault.dump());
  Fault parsed;
  for (const auto& [key, value] : fault.items()) {
    if (key == "service" || key == "api_id") continue;  // addressing, read by the callers
    if (key == "status") {
      if (!value.is_number_integer()) invalid("fault \"status\" must be an integer, got " + value.dump());
      // A status alone answers with body "{}"; with a "body" key the body is filled in after the
      // loop, since the keys may come in any order.
      parsed.reply = Reply{value.get<int>(), fault.contains("body") ? "" : "{}"};
    } else if (key == "body") {
      if (!value.is_string()) invalid("fault \"body\" must be a string, got " + value.dump());
    } else if (key == "delay_ms") {
      parsed.delay_ms = non_negative(fault, "delay_ms");
    } else if (key == "silent") {
      parsed.silent = flag(fault, "silent");
    } else if (key == "intermediate") {
      parsed.intermediate = non_negative(fault, "intermediate");
    } else if (key == "wrong_uuid_first") {
      parsed.wrong_uuid_first = flag(fault, "wrong_uuid_first");
    } else if (key == "malformed_body") {
      parsed.malformed_body = flag(fault, "malformed_body");
    } else if (key == "rate_limit") {
      parsed.rate_limit = non_negative(fault, "rate_limit");
    } else {
      invalid("unknown fault key \"" + key + "\"");
    }
  }
  // For example {"status": 409, "body": "busy"} gives Reply{409, "busy"}; a "body" without
  // "status" is refused.
  if (fault.contains("body")) {
    if (!parsed.reply) invalid("fault \"body\" needs a \"status\"");
    parsed.reply->body = fault["body"].get<std::string>();
  }
  if (parsed.reply && parsed.malformed_body) invalid("a fault cannot have both \"status\" and \"malformed_body\"");
  return parsed;
}

Faults parse_scenario(const json& scenario) {
  if (!scenario.is_object() || !scenario.contains("faults") || !scenario["faults"].is_array()) {
    invalid("a scenario must be a JSON object with a \"faults\" array");
  }
  Faults faults;
  for (const auto& entry : scenario["faults"]) {
    if (!entry.is_object() || !entry.contains("service") || !entry["service"].is_string() ||
        !entry.contains("api_id") || !entry["api_id"].is_number_integer()) {
      invalid("each scenario fault needs a \"service\" string and an integer \"api_id\", got " + entry.dump());
    }
    FaultKey key{known_service(entry["service"].get<std::string>()), entry["api_id"].get<std::int64_t>()};
    // Unlike LiveFaults::add, a scenario may not name the same api twice; the second entry is an
    // error, not a replacement.
    if (faults.contains(key)) invalid(str("two faults for ", key.first, " api_id ", key.second));
    faults.emplace(std::move(key), parse_fault(entry));
  }
  return faults;
}

std::pair<FaultKey, Fault> parse_fault_option(const std::string& text) {
  try {
    // The JSON part may hold colons; the service topic and api id do not.
    const auto first = text.find(':');
    const auto second = first == std::string::npos ? first : text.find(':', first + 1);
    if (second == std::string::npos) invalid("not SERVICE:API_ID:JSON");
    // For "rt/x:12:{\"silent\":true}" the first colon is at 4 and the second at 7, so the api text
    // is "12" and the JSON is what follows.
    const std::string api_text = text.substr(first + 1, second - first - 1);
    std::int64_t api_id = 0;
    std::size_t used = 0;
    try {
      // stoll throws on no digits or out-of-range values; setting used to 0 sends both to the same
      // error as trailing text such as "12x".
      api_id = std::stoll(api_text, &used);
    } catch (const std::exception&) {
      used = 0;
    }
    if (api_text.empty() || used != api_text.size()) invalid("api id '" + api_text + "' is not an integer");
    const json fault = json::parse(text.substr(second + 1), nullptr, false);
    if (fault.is_discarded()) invalid("the fault is not valid JSON");
    return {{known_service(text.substr(0, first)), api_id}, parse_fault(fault)};
  } catch (const std::invalid_argument& bad) {
    // Every invalid_argument from the steps above is rethrown with the whole option text in front
    // of its message.
    invalid("--fault '" + text + "': " + bad.what());
  }
}

bool RateWindow::admit(Clock::time_point now, int limit) {
  while (!accepted_.empty() && now - accepted_.front() >= std::chrono::seconds(1)) accepted_.pop_front();
  if (std::cmp_greater_equal(accepted_.size(), limit)) return false;
  accepted_.push_back(now);
  return true;
}

}  // namespace tarsel::sim
