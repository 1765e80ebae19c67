#pragma once

namespace tarsel::dds {

// Fast DDS's own log goes to the diagnostics under the target "fastdds" when they let it
// through, and nowhere otherwise (Fast DDS would print errors to stdout by default). Runs once,
// before the first participant exists.
void route_fastdds_log();

}  // namespace tarsel::dds
