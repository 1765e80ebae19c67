#!/bin/sh
# Builds build-fuzz/messages_fuzz, the libFuzzer target for the message reader. Run it with
#   build-fuzz/messages_fuzz -max_total_time=300 build-fuzz/corpus fuzz/corpus/messages
# (the first directory collects new inputs; the second holds the seeds).
set -eu
cd "$(dirname "$0")/.."
mkdir -p build-fuzz/corpus
clang++ -std=c++2b -g -O1 \
  -fsanitize=fuzzer,address,undefined -fno-sanitize-recover=undefined \
  -I tarsel_sdk/src \
  fuzz/messages_fuzz.cpp tarsel_sdk/src/dds/messages.cpp tarsel_sdk/src/types/text.cpp \
  -lfastcdr -lfastrtps \
  -o build-fuzz/messages_fuzz
