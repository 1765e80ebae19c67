#pragma once

#include <string_view>

namespace tarsel::sim {

// The page GET / serves: self-contained (no outside assets), fed by GET /events.
extern const std::string_view live_page;

}  // namespace tarsel::sim
