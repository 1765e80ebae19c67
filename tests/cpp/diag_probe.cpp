// Imports the module the way Python does (which decides the diagnostics set-up from the
// environment), then emits a fixed set of events so a test can read what reaches stderr.
//   diag_probe           one event of each kind
//   diag_probe late      sets TARSEL_RPC_DEBUG=1 after the first import, then re-imports
//   diag_probe threads   8 threads emitting at once, to show lines never interleave
//   diag_probe dds       a client and its service match, then go: Fast DDS logs the unmatching
#include <Python.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dds/rpc.h"
#include "dds/service.h"
#include "diag/log.h"
#include "lib.h"
#include "runtime.h"

namespace {

using tarsel::diag::Level;
tarsel::diag::Target rpc_log{"tarsel_sdk::rpc"};
tarsel::diag::Target other_log{"tarsel_sdk::dds"};

bool import_module() {
  PyObject* module = PyImport_ImportModule("tarsel_sdk_bindings");
  Py_XDECREF(module);
  return module != nullptr;
}

void emit_each_kind() {
  tarsel::diag::event(
      rpc_log, Level::debug, "send rpc request",
      {{"service_topic", "rt/LocoApiTopic"}, {"api_id", std::int64_t{2017}}, {"body", "{\"x\":\"a\nb\"}"}});
  tarsel::diag::event(rpc_log, Level::warn, "rpc timeout", {{"timeout_ms", std::uint64_t{5000}}});
  tarsel::diag::event(rpc_log, Level::trace, "rpc trace");
  tarsel::diag::event(other_log, Level::info, "other target");
  (void)tarsel::py::wait_for_future([] {
    tarsel::diag::event(rpc_log, Level::debug, "inside call");
    return tarsel::Result<int>(0);
  });
}

void emit_from_threads() {
  static const std::string padding(300, 'p');
  std::vector<std::jthread> threads;
  for (int t = 0; t < 8; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < 200; ++i) {
        tarsel::diag::event(rpc_log, Level::debug, "burst",
                            {{"thread", std::int64_t{t}}, {"i", std::int64_t{i}}, {"padding", padding}});
      }
    });
  }
}

// Returns false if the two never matched.
bool match_and_part() {
  auto node = tarsel::dds::DdsNode::create(0);
  if (!node) return false;
  auto service = tarsel::dds::RpcService::create(*node, "rt/ProbeTopic");
  auto client = tarsel::dds::RpcClient::create({"rt/ProbeTopic", tarsel::Duration::from_secs(1), {}, 0});
  if (!service || !client) return false;
  for (int i = 0; i < 1000 && !((*client)->service_matched() && (*service)->client_matched()); ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return (*client)->service_matched();
}

}  // namespace

int main(int argc, char** argv) {
  const std::string_view mode = argc > 1 ? argv[1] : "";
  PyImport_AppendInittab("tarsel_sdk_bindings", PyInit_tarsel_sdk_bindings);
  Py_InitializeEx(0);
  if (!import_module()) return 2;
  if (mode == "late") {
    setenv("TARSEL_RPC_DEBUG", "1", 1);
    PyRun_SimpleString("import sys\ndel sys.modules['tarsel_sdk_bindings']\n");
    if (!import_module()) return 2;
  }
  if (mode == "threads") {
    emit_from_threads();
  } else if (mode == "dds") {
    if (!match_and_part()) return 4;
  } else {
    emit_each_kind();
  }
  return Py_FinalizeEx() < 0 ? 3 : 0;
}
