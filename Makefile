# `make demo` and `make test` work on a fresh Debian 12 machine as root: they install what is
# missing, configure, build, then run.

PACKAGES := g++ cmake pkg-config iproute2 meson ninja-build python3-mesonpy python3-dev \
	libfastrtps-dev libfastcdr-dev nlohmann-json3-dev libspdlog-dev \
	libgtest-dev python3-pytest python3-numpy cyclonedds-dev cyclonedds-tools libcpp-httplib-dev \
	python3-venv python3-pip util-linux
BUILD := build
PYTHON := /usr/bin/python3
PREFIX := /usr/local
SUDO := $(if $(filter 0,$(shell id -u)),,sudo)

LINT_PACKAGES := clang-format python3-pyflakes mypy
DOC_PACKAGES := python3-sphinx python3-sphinx-autoapi graphviz
# The live view's and the documentation's tests render pages in a real browser.
TEST_PACKAGES := chromium $(DOC_PACKAGES)
FUZZ_PACKAGES := clang-16 libclang-rt-16-dev
FUZZ_SECONDS := 600

SANITIZE_BUILD := build-sanitize
# UB must fail the run, not print and go on; frame pointers give whole stacks in the reports.
SANITIZE_FLAGS := -fno-sanitize-recover=undefined -fno-omit-frame-pointer
VALGRIND_PACKAGES := valgrind
# Every DDS run gets a loopback of its own, so runs by others on this host cannot answer ours.
PRIVATE_NET := unshare -n sh -c

.PHONY: all deps build lint docs test test-sanitize install demo bench soak fuzz valgrind clean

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

# Warnings fail our own build; the sanitizer and fuzz builds keep them as warnings, since
# their compilers' extra analyses are not what the code is kept clean against.
build: deps
	@[ -f $(BUILD)/build.ninja ] || meson setup $(BUILD) -Dwerror=true
	ninja -C $(BUILD)

# Style and static checks, no build needed: C and C++ against .clang-format; pyflakes over the
# Python programs; every function returning a Result marked [[nodiscard]]; mypy over the stub
# (strictly) and over the examples as typed against it.
lint:
	$(MAKE) deps EXTRA_PACKAGES="$(LINT_PACKAGES)"
	git ls-files -z '*.c' '*.cpp' '*.h' | xargs -0 clang-format --dry-run --Werror
	pyflakes3 tests bench examples
	$(PYTHON) tests/lint/nodiscard.py tarsel_sdk tarsel_sdk_py sim tools tests bench examples fuzz
	MYPYPATH=tarsel_sdk_py mypy --no-incremental --cache-dir=/dev/null --strict tarsel_sdk_py/tarsel_sdk_bindings.pyi
	MYPYPATH=tarsel_sdk_py mypy --no-incremental --cache-dir=/dev/null --check-untyped-defs --warn-unused-ignores \
		examples

# The documentation site, from docs/ and the stub (read, not imported): any warning fails it.
docs:
	$(MAKE) deps EXTRA_PACKAGES="$(DOC_PACKAGES)"
	sphinx-build -W --keep-going -q -b html docs $(BUILD)/docs
	@echo "the site is in $(BUILD)/docs/index.html"

test: build
	$(MAKE) deps EXTRA_PACKAGES="$(TEST_PACKAGES)"
	meson test -C $(BUILD) --print-errorlogs
	tests/packaging/check_install.sh $(BUILD)

# The C++ SDK (headers, library, tarsel_sdk.pc) and tarsel-sim; the Python module comes with pip.
# DESTDIR stages the install elsewhere, as meson itself honours it.
install: build
	meson configure $(BUILD) -Dprefix=$(PREFIX)
	meson install -C $(BUILD) --tags devel,runtime

# Every suite again, built with AddressSanitizer and UBSan; the `sanitize` test setup
# (meson.build) carries the run-time options and the leak policy.
test-sanitize: deps
	$(MAKE) deps EXTRA_PACKAGES="$(TEST_PACKAGES)"
	@[ -f $(SANITIZE_BUILD)/build.ninja ] || meson setup $(SANITIZE_BUILD) \
		-Dbuildtype=debugoptimized -Db_sanitize=address,undefined -Db_lundef=false \
		-Dcpp_args='$(SANITIZE_FLAGS)' -Dc_args='$(SANITIZE_FLAGS)'
	ninja -C $(SANITIZE_BUILD)
	$(PRIVATE_NET) 'ip link set lo up && meson test -C $(SANITIZE_BUILD) --setup sanitize --print-errorlogs'

# The tour against a simulator started for it; the simulator is stopped whatever the outcome.
demo: build
	PYTHONPATH=$(BUILD)/tarsel_sdk_py $(PYTHON) examples/run_with_sim.py \
		$(BUILD)/sim/tarsel-sim examples/tour.py

bench: build
	$(PYTHON) bench/table.py --build $(BUILD)

# Long runs, kept out of `make test`. The soak: 100,000 calls, 1,000 clients and a flooded
# response topic in one Python process; fails if its threads or descriptors keep growing.
# Then ten floods of 20,000 raw requests to the simulator from writers that keep every
# unacknowledged sample, and ten from writers that keep the last 10: after each it must answer
# a client again within 5 s (under 0.1 s measured; it was deaf for 20 s after most such floods).
soak: build
	PYTHONPATH=$(BUILD)/tarsel_sdk_py $(PYTHON) bench/soak.py --bin $(BUILD)/bench
	for history in all last; do \
		$(PRIVATE_NET) "ip link set lo up && $(BUILD)/tests/sim/sim_flood $(BUILD)/sim/tarsel-sim \
			--floods 10 --requests 20000 --history $$history --response-reader --recover-within 5 --verbose" \
			|| exit 1; \
	done

# Every fuzz target for FUZZ_SECONDS each.
fuzz: build
	$(MAKE) deps EXTRA_PACKAGES="$(FUZZ_PACKAGES)"
	BUILD=$(BUILD) fuzz/build.sh
	fuzz/run.sh messages $(FUZZ_SECONDS)
	fuzz/run.sh sim $(FUZZ_SECONDS)
	fuzz/run.sh answers $(FUZZ_SECONDS)

# A short Python session under memcheck (the simulator it starts runs natively). PYTHONMALLOC=
# malloc lets memcheck see every Python object. Definite leaks fail the run; "possibly lost"
# blocks are GC-tracked objects, such as the module's classes, which live as long as the process
# and are pointed to just past their GC header; still-reachable ones are held at exit by design.
valgrind: build
	$(MAKE) deps EXTRA_PACKAGES="$(VALGRIND_PACKAGES)"
	$(PRIVATE_NET) 'ip link set lo up && PYTHONMALLOC=malloc PYTHONPATH=$(BUILD)/tarsel_sdk_py \
		valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
		--errors-for-leak-kinds=definite --show-leak-kinds=definite \
		$(PYTHON) tests/valgrind/session.py $(BUILD)/sim/tarsel-sim'

clean:
	rm -rf $(BUILD) $(SANITIZE_BUILD)
