#!/bin/sh
# Runs the command with a network namespace of its own, loopback up, so that the DDS programs it
# starts reach only each other. 77 tells meson the test was skipped.
if ! unshare -n true 2>/dev/null; then
  echo "skipped: no private network namespace here (needs root or user namespaces)"
  exit 77
fi
# ip runs without the sanitizer runtime that `make test-sanitize` preloads for the suite.
exec unshare -n sh -c 'LD_PRELOAD= ip link set lo up && exec "$@"' sh "$@"
