# make run    install what is missing, build, start the program
# make test   install what is missing, check the style, build, run every test (plain, clang with FMA, sanitizers, fuzzers)
# make fuzz-long  every fuzz harness FUZZ_MINUTES (10) from its seeds; new coverage merged into the seeds
# make bench  build and run the benchmarks
# make install  build, install under PREFIX (default /usr/local; DESTDIR honoured)
# make package  build, make the Debian package in the build folder

BUILD      ?= build
ASAN_BUILD ?= build-asan
FUZZ_BUILD ?= build-fuzz
FMA_BUILD  ?= build-fma
JOBS       ?= $(shell nproc)
FUZZ_SECONDS ?= 10
FUZZ_MINUTES ?= 10
PREFIX     ?= /usr/local
# ON in CI: compiler warnings fail the build.
WERROR     ?= OFF

.PHONY: all deps build run test check test-plain test-asan test-fuzz fuzz-long test-fma bench install package clean \
        format format-check tidy-check

all: build

deps:
	@bash tools/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_WERROR=$(WERROR)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j$(JOBS)

run: build
	@bash tools/run-program.sh $(BUILD)/bin

# The quick developer loop: plain build and its tests only.
check: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test: deps format-check test-plain tidy-check test-fma test-asan test-fuzz

test-plain: build
	cd $(BUILD) && ctest --output-on-failure -j$(JOBS)

test-asan: deps
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DKX_SANITIZE=ON -DKX_BENCH=OFF -DKX_WERROR=$(WERROR)
	cmake --build $(ASAN_BUILD) -j$(JOBS)
	cd $(ASAN_BUILD) && \
	  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1:strict_string_checks=1 \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
	  ctest --output-on-failure -j$(JOBS)

test-fuzz: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	bash tools/run-fuzzers.sh $(FUZZ_BUILD)/bin tests/fuzz/corpus $(FUZZ_SECONDS)

# Every harness for FUZZ_MINUTES from its seeds, as many at once as there are
# cores; fails on any finding, prints the executions of each, and merges what
# the runs added to coverage into tests/fuzz/corpus. Run it after changing a parser.
fuzz-long: deps
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DKX_FUZZ=ON -DKX_WERROR=$(WERROR)
	cmake --build $(FUZZ_BUILD) -j$(JOBS) --target fuzzers
	bash tools/fuzz-long.sh $(FUZZ_BUILD)/bin tests/fuzz/corpus $(FUZZ_MINUTES) $(JOBS)

# The engine and file tests built by clang for x86-64-v3 with fused
# multiply-add contraction allowed: the results must hold within their
# tolerances whatever the compiler makes of the arithmetic.
test-fma: deps
	CC=clang CXX=clang++ cmake -S . -B $(FMA_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DKX_FP_CONTRACT_OFF=OFF -DKX_WITH_QT=OFF -DKX_BENCH=OFF -DKX_WERROR=$(WERROR) \
	  "-DCMAKE_CXX_FLAGS=-march=x86-64-v3 -ffp-contract=fast" "-DCMAKE_C_FLAGS=-march=x86-64-v3 -ffp-contract=fast"
	cmake --build $(FMA_BUILD) -j$(JOBS) --target kx_data kx_egm96 point-driver tests_engine tests_formats
	cd $(FMA_BUILD)/bin && ./tests_engine && ./tests_formats

# Formats every C++ file as .clang-format says; format-check only looks.
format:
	@bash tools/format-check.sh --fix

format-check:
	@bash tools/format-check.sh

# clang-tidy over the libraries' sources: findings beyond tools/tidy-baseline.txt fail.
tidy-check: build
	@BUILD=$(BUILD) JOBS=$(JOBS) bash tools/tidy-check.sh

bench: build
	@for b in $(BUILD)/bin/bench_*; do [ -x "$$b" ] && "$$b"; done; true

# sudo only where the target folder is not ours to write.
install: build
	@dest="$(DESTDIR)$(PREFIX)"; sudo=; \
	if [ "$$(id -u)" -ne 0 ] && ! { mkdir -p "$$dest" 2>/dev/null && [ -w "$$dest" ]; }; then sudo=sudo; fi; \
	echo "Installing into $$dest"; \
	$$sudo env DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

package: build
	cmake --build $(BUILD) -j$(JOBS) --target package
	@cd $(BUILD) && echo "Install it with: sudo apt install $$(pwd)/$$(ls -t kartovex_*.deb | head -n1)"

clean:
	rm -rf $(BUILD) $(ASAN_BUILD) $(FUZZ_BUILD) $(FMA_BUILD)
