/*
 * Routes Fast DDS's log into the diagnostics. route_fastdds_log clears Fast DDS's consumers once
 * per process. If any of the three kinds is enabled for the "fastdds" target, it installs one
 * consumer that forwards each entry with its category.
 */
#include "dds/log_bridge.h"

#include <fastdds/dds/log/Log.hpp>

#include <memory>
#include <mutex>

#include "diag/log.h"

namespace tarsel::dds {
namespace {

namespace fdds = eprosima::fastdds::dds;

diag::Target fastdds_log{"fastdds"};

diag::Level level_of(fdds::Log::Kind kind) {
  switch (kind) {
    case fdds::Log::Error: return diag::Level::error;
    case fdds::Log::Warning: return diag::Level::warn;
    case fdds::Log::Info: return diag::Level::info;
  }
  // Reached only for a kind outside the three, which is then logged as an error.
  return diag::Level::error;
}

class DiagnosticsConsumer final : public fdds::LogConsumer {
 public:
  void Consume(const fdds::Log::Entry& entry) override {
    diag::event(fastdds_log, level_of(entry.kind), entry.message,
                {{"category", entry.context.category ? entry.context.category : ""}});
  }
};

}  // namespace

void route_fastdds_log() {
  static std::once_flag once;
  std::call_once(once, [] {
    fdds::Log::ClearConsumers();
    // Kinds are tried from least to most severe, and the first enabled one sets the verbosity:
    // with only warnings enabled, Info is skipped and Warning lets warnings and errors through.
    for (auto kind : {fdds::Log::Info, fdds::Log::Warning, fdds::Log::Error}) {
      if (!diag::enabled(fastdds_log, level_of(kind))) continue;
      fdds::Log::SetVerbosity(kind);
      fdds::Log::RegisterConsumer(std::make_unique<DiagnosticsConsumer>());
      return;
    }
  });
}

}  // namespace tarsel::dds
