/*
 * Turns the survey's service reports and the environment's findings into one diagnosis, then
 * renders it as a text table or as JSON. diagnose derives up to two findings per service, one from
 * its match counts and one from a call that timed out. It merges service findings that read alike
 * across services and appends them after the environment's, so the environment's always come
 * first. Both renderers use every_service_once for the overall verdict.
 */
#include "report.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <utility>

#include <nlohmann/json.hpp>

namespace tarsel::doctor {
namespace {

// Formats with a fixed count of decimals into a 32-character buffer, e.g. fixed(3.0, 1) gives
// "3.0".
std::string fixed(double value, int decimals) {
  std::array<char, 32> text{};
  std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return text.data();
}

// Rounds milliseconds to three decimals, that is to whole microseconds: 12.34567 ms becomes
// 12.346.
double microsecond_ms(double ms) { return std::round(ms * 1000) / 1000; }

// as_millis is whole milliseconds, shown as seconds with one decimal: 2500 ms gives "2.5 s", 3000
// ms gives "3.0 s".
std::string seconds(Duration duration) { return fixed(double(duration.as_millis()) / 1000.0, 1) + " s"; }

std::string_view severity_name(Severity severity) {
  switch (severity) {
    case Severity::problem: return "problem";
    case Severity::check: return "check";
  }
  // Each enumerator returns above, so this is reached only by a value outside the enum. With no
  // default case, the compiler can warn when an enumerator is added.
  std::unreachable();
}

// The order of checks matters. A failed client reports zero matches, so failure is tested first to
// give the SDK's error rather than "no service found". Next come both counts zero, then any count
// above one, then exactly one side zero. nullopt remains only when both counts are 1, the same
// rule as present_once. For example, 2 readers and 1 writer give the doubled finding.
std::optional<Finding> presence_finding(const ServiceReport& report, Duration waited) {
  const std::string service(report.service);
  const auto [readers, writers] = report.matches;
  if (report.failed) {
    return Finding{Severity::problem, service, "the SDK could not create its client: " + *report.failed,
                   "fix what the error names, then run the doctor again"};
  }
  if (readers == 0 && writers == 0) {
    return Finding{Severity::problem, service, "no service found on 127.0.0.1 within " + seconds(waited),
                   "start the robot's services, or tarsel-sim to work without the robot; if they run, they do not "
                   "announce themselves on 127.0.0.1 in domain 0: run the doctor where they start to see why"};
  }
  // With 2 readers and 2 writers this reads "2 programs hear the requests and 2 answer them".
  if (readers > 1 || writers > 1) {
    return Finding{Severity::problem, service,
                   std::to_string(readers) + " programs hear the requests and " + std::to_string(writers) +
                       " answer them: a call takes whichever answer comes first",
                   "a second tarsel-sim or robot serves the same topics on this computer: stop all but one"};
  }
  // Here each count is at most 1 and not both are 0, so one is 0 and the other is 1.
  if (readers == 0 || writers == 0) {
    return Finding{Severity::problem, service,
                   readers == 0 ? "answers are heard, but nothing hears the requests"
                                : "requests are heard, but nothing answers them",
                   "the service is starting, stopping or half broken: run the doctor again, or restart it"};
  }
  return std::nullopt;
}

// Only a timed-out call is a finding. A refused or unreadable answer counts as answered and shows
// only in the table's call cell.
std::optional<Finding> call_finding(const ServiceReport& report) {
  if (!report.call || !report.call->timed_out) return std::nullopt;
  return Finding{
      Severity::problem, std::string(report.service),
      std::string(report.call->operation) + " had no answer although the service is matched: " + report.call->result,
      "the service is busy or hung: restart it"};
}

// Equal counts show as one number; unequal ones show both, e.g. 2 readers and 1 writer give "2
// hear, 1 answer".
std::string responders_cell(const ServiceReport& report) {
  const auto [readers, writers] = report.matches;
  if (report.failed) return "-";
  if (readers == 0 && writers == 0) return "none";
  if (readers == writers) return std::to_string(readers);
  return std::to_string(readers) + " hear, " + std::to_string(writers) + " answer";
}

// "-" when the service is not present, "(no getter)" when it is present but has no call.
std::string call_cell(const ServiceReport& report) {
  if (!report.present()) return "-";
  if (!report.call) return "(no getter)";
  const CallOutcome& call = *report.call;
  return std::string(call.operation) + ": " + (call.timed_out ? "no answer" : call.result);
}

// Shows a round trip only for an answered call, so a timed-out call shows "-" even though its time
// was measured.
std::string round_trip_cell(const ServiceReport& report) {
  if (!report.call || !report.call->answered) return "-";
  return fixed(report.call->round_trip_ms, 1) + " ms";
}

using Row = std::array<std::string, 5>;

// Two passes: the first finds each column's widest cell, the second pads each cell to that width
// plus two spaces. For a column 7 wide, "AI" gets 7 spaces. The last column is never padded, and
// any trailing spaces are stripped.
std::string table(const std::vector<Row>& rows) {
  std::array<std::size_t, 5> widths{};
  for (const Row& row : rows) {
    for (std::size_t column = 0; column < row.size(); ++column) {
      widths[column] = std::max(widths[column], row[column].size());
    }
  }
  std::string text;
  for (const Row& row : rows) {
    std::string line;
    for (std::size_t column = 0; column < row.size(); ++column) {
      line += row[column];
      if (column + 1 < row.size()) line += std::string(widths[column] - row[column].size() + 2, ' ');
    }
    while (!line.empty() && line.back() == ' ') line.pop_back();
    text += line + "\n";
  }
  return text;
}

std::string findings_text(const std::vector<Finding>& findings) {
  // Checks are every finding that is not a problem: 1 problem and 2 checks give "1 problem, 2 to
  // check:". With no checks the clause is left out, but "0 problems" is still printed.
  const auto problems = std::ranges::count(findings, Severity::problem, &Finding::severity);
  std::string text = std::to_string(problems) + (problems == 1 ? " problem" : " problems");
  if (const auto checks = std::ssize(findings) - problems; checks > 0) {
    text += ", " + std::to_string(checks) + " to check";
  }
  text += ":\n";
  for (const Finding& finding : findings) {
    text += "  " + std::string(severity_name(finding.severity)) + "  " + finding.subject + ": " + finding.seen + "\n";
    text += "    hint: " + finding.hint + "\n";
  }
  return text;
}

// One finding for the services it applies to alike, as when a second simulator doubles them all.
std::vector<Finding> grouped(std::vector<Finding> findings) {
  std::vector<Finding> groups;
  for (Finding& finding : findings) {
    // Alike means the same severity, seen text and hint; the subject may differ. Counts are part
    // of the seen text, so services doubled with different counts stay apart. Each group keeps the
    // place of its first member, and later subjects are appended to it, e.g. "motion, AI".
    const auto alike = std::ranges::find_if(groups, [&](const Finding& group) {
      return group.severity == finding.severity && group.seen == finding.seen && group.hint == finding.hint;
    });
    if (alike == groups.end()) {
      groups.push_back(std::move(finding));
    } else {
      alike->subject += ", " + finding.subject;
    }
  }
  return groups;
}

}  // namespace

// all_of is true for an empty list, so no services would count as success.
bool Diagnosis::every_service_once() const {
  return std::ranges::all_of(services, [](const ServiceReport& report) { return report.present_once(); });
}

// Only the service findings are grouped; the environment's findings are kept as given, and the
// service findings are appended to that vector.
Diagnosis diagnose(Duration waited, std::vector<ServiceReport> services, std::vector<Finding> environment) {
  std::vector<Finding> about_services;
  for (const ServiceReport& report : services) {
    // Per service, the presence finding comes before the call finding.
    for (auto finding : {presence_finding(report, waited), call_finding(report)}) {
      if (finding) about_services.push_back(*std::move(finding));
    }
  }
  std::ranges::move(grouped(std::move(about_services)), std::back_inserter(environment));
  return {waited, std::move(services), std::move(environment)};
}

std::string render_text(const Diagnosis& diagnosis) {
  // The header row takes part in the column widths like any other row.
  std::vector<Row> rows{{"service", "topic", "responders", "read-only call", "round trip"}};
  for (const ServiceReport& report : diagnosis.services) {
    rows.push_back({std::string(report.service), std::string(report.topic), responders_cell(report), call_cell(report),
                    round_trip_cell(report)});
  }
  std::string text = "The robot's services on 127.0.0.1, DDS domain 0 (matched within " + seconds(diagnosis.waited) +
                     "):\n\n" + table(rows) + "\n";
  // findings holds the environment's findings too, so this message appears only when nothing at
  // all was found.
  if (diagnosis.findings.empty()) return text + "No problem found: every service is present once.\n";
  return text + findings_text(diagnosis.findings);
}

// ordered_json keeps keys in insertion order, so the output reads in the order written here. call
// is null without a getter, round_trip_ms is null unless the call was answered, and error is null
// unless the client failed.
std::string render_json(const Diagnosis& diagnosis) {
  auto services = nlohmann::ordered_json::array();
  for (const ServiceReport& report : diagnosis.services) {
    nlohmann::ordered_json call = nullptr;
    if (report.call) {
      call = {{"operation", report.call->operation},
              {"answered", report.call->answered},
              {"timed_out", report.call->timed_out},
              {"round_trip_ms",
               report.call->answered ? nlohmann::ordered_json(microsecond_ms(report.call->round_trip_ms)) : nullptr},
              {"result", report.call->result}};
    }
    services.push_back({{"service", report.service},
                        {"topic", report.topic},
                        {"request_readers", report.matches.request_readers},
                        {"response_writers", report.matches.response_writers},
                        {"present_once", report.present_once()},
                        {"call", std::move(call)},
                        {"error", report.failed ? nlohmann::ordered_json(*report.failed) : nullptr}});
  }
  auto findings = nlohmann::ordered_json::array();
  for (const Finding& finding : diagnosis.findings) {
    findings.push_back({{"severity", severity_name(finding.severity)},
                        {"subject", finding.subject},
                        {"seen", finding.seen},
                        {"hint", finding.hint}});
  }
  const nlohmann::ordered_json document = {{"ok", diagnosis.every_service_once()},
                                           {"waited_ms", diagnosis.waited.as_millis()},
                                           {"services", std::move(services)},
                                           {"findings", std::move(findings)}};
  // Indented by two spaces, with a trailing newline as in the text output.
  return document.dump(2) + "\n";
}

}  // namespace tarsel::doctor
