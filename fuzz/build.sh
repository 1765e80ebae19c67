#!/bin/sh
# Builds the libFuzzer targets into build-fuzz/:
#   messages_fuzz  the wire message reader
#   sim_fuzz       the simulated robot's request handling
#   answers_fuzz   the SDK's readers of response headers and bodies
# Run one with its seeds, e.g.
#   build-fuzz/sim_fuzz -max_total_time=600 build-fuzz/corpus/sim fuzz/corpus/sim
# (the first directory collects new inputs; the second holds the seeds).
# sim_fuzz and answers_fuzz link the SDK library of the normal build (BUILD, default build):
# clang 16 cannot compile all of it, so only the simulator's model, or the SDK's JSON readers
# and the answer records, are instrumented for coverage.
set -eu
cd "$(dirname "$0")/.."
build=${BUILD:-build}
mkdir -p build-fuzz/corpus/messages build-fuzz/corpus/sim build-fuzz/corpus/answers
# libstdc++ 12 offers std::expected only when __cpp_concepts says C++20 concepts are complete,
# which clang 16 does not claim although it compiles our uses of it.
flags="-std=c++2b -U__cpp_concepts -D__cpp_concepts=202002L -g -O1 \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined -I tarsel_sdk/src"
clang++-16 $flags \
  fuzz/messages_fuzz.cpp tarsel_sdk/src/dds/messages.cpp tarsel_sdk/src/types/text.cpp \
  -lfastcdr -lfastrtps \
  -o build-fuzz/messages_fuzz
clang++-16 $flags -I sim \
  fuzz/sim_fuzz.cpp sim/robot.cpp \
  -L "$build/tarsel_sdk" -Wl,-rpath,"$PWD/$build/tarsel_sdk" -ltarsel_sdk \
  -lspdlog -lfmt -lfastcdr -lfastrtps \
  -o build-fuzz/sim_fuzz
clang++-16 $flags \
  fuzz/answers_fuzz.cpp tarsel_sdk/src/types/json_reader.cpp tarsel_sdk/src/types/json_writer.cpp \
  tarsel_sdk/src/types/text.cpp tarsel_sdk/src/types/robot.cpp tarsel_sdk/src/client/vision.cpp \
  tarsel_sdk/src/client/z2_camera.cpp tarsel_sdk/src/dds/rpc.cpp \
  -L "$build/tarsel_sdk" -ltarsel_sdk -lspdlog -lfmt -lfastcdr -lfastrtps \
  -o build-fuzz/answers_fuzz
