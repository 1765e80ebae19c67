# `make demo` and `make test` work on a fresh Debian 12 machine as root: they install what is
# missing, configure, build, then run.

PACKAGES := g++ cmake pkg-config iproute2 meson ninja-build python3-mesonpy python3-dev \
	libfastrtps-dev libfastcdr-dev nlohmann-json3-dev libspdlog-dev \
	libgtest-dev python3-pytest python3-numpy cyclonedds-dev cyclonedds-tools \
	python3-venv python3-pip util-linux
BUILD := build
PYTHON := /usr/bin/python3
PREFIX := /usr/local
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

FUZZ_PACKAGES := clang libclang-rt-14-dev
FUZZ_SECONDS := 300

.PHONY: all deps build test install demo bench fuzz clean

all: build

deps:
	@missing=$$(for p in $(PACKAGES) $(EXTRA_PACKAGES); do \
		dpkg-query -W -f='$${Status}\n' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
		echo "installing:" $$missing; \
		$(SUDO) apt-get update && \
		DEBIAN_FRONTEND=noninteractive $(SUDO) apt-get install -y $$missing; \
	fi

build: deps
	@[ -f $(BUILD)/build.ninja ] || meson setup $(BUILD)
	ninja -C $(BUILD)

test: build
	meson test -C $(BUILD) --print-errorlogs
	tests/packaging/check_install.sh $(BUILD)

# The C++ SDK (headers, library, tarsel_sdk.pc) and tarsel-sim; the Python module comes with pip.
# DESTDIR stages the install elsewhere, as meson itself honours it.
install: build
	meson configure $(BUILD) -Dprefix=$(PREFIX)
	meson install -C $(BUILD) --tags devel,runtime

# The tour against a simulator started for it; the simulator is stopped whatever the outcome.
demo: build
	PYTHONPATH=$(BUILD)/tarsel_sdk_py $(PYTHON) examples/run_with_sim.py \
		$(BUILD)/sim/tarsel-sim examples/tour.py

bench: build
	PYTHONPATH=$(BUILD)/tarsel_sdk_py $(PYTHON) bench/import_time.py
	$(BUILD)/bench/rpc_roundtrip
	$(BUILD)/bench/rpc_client_cost
	PYTHONPATH=$(BUILD)/tarsel_sdk_py $(PYTHON) bench/python_client.py --bin $(BUILD)/bench

# Long runs, kept out of `make test`: every fuzz target for FUZZ_SECONDS each.
fuzz:
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	fuzz/build.sh
	build-fuzz/messages_fuzz -max_total_time=$(FUZZ_SECONDS) -malloc_limit_mb=64 \
		build-fuzz/corpus fuzz/corpus/messages

clean:
	rm -rf $(BUILD)
