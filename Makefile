# Quorrel: install what is missing, build, then run, test or benchmark.
JOBS ?= $(shell nproc)
DATA_DIR ?=
# Where `make install` puts the PAM service that device authentication asks.
PAM_DIR ?= /etc/pam.d

.PHONY: deps build run test bench sanitize screenshot install format format-check run-sanitize clean

deps:
	@bash scripts/install-deps

build: deps
	@cmake --preset debug >/dev/null
	@cmake --build --preset debug -j $(JOBS)

run: build
	./build/debug/quorrel $(if $(DATA_DIR),--data-dir $(DATA_DIR))

test: build
	@ctest --preset debug -j $(JOBS)

# The benchmark suites, then whole-process timings of the command line beside node's.
bench: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS) --target quorrel_bench quorrel quorrel_generate_household
	./build/release/bench/quorrel_bench
	bench/whole_process.sh

# System libraries' own lifetime allocations are not reported as leaks (tools/sanitize/lsan.supp).
SANITIZE_ENV = LSAN_OPTIONS=suppressions=$(CURDIR)/tools/sanitize/lsan.supp:print_suppressions=0
sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS)
	@$(SANITIZE_ENV) ctest --preset sanitize -j $(JOBS)

# The window from the sanitizer build, on the same suppressions.
run-sanitize: deps
	@cmake --preset sanitize >/dev/null
	@cmake --build --preset sanitize -j $(JOBS) --target quorrel
	$(SANITIZE_ENV) ./build/sanitize/quorrel $(if $(DATA_DIR),--data-dir $(DATA_DIR))

# `make screenshot PAGE=/ OUT=shot.png [SIZE=1200x820] [DARK=1] [DATA_DIR=...]`: the window on a
# display of its own, saved as a PNG.
PAGE ?= /
OUT ?= quorrel-screenshot.png
SIZE ?= 1200x820
screenshot: build
	@tests/pages/with_display /usr/bin/python3 tools/screenshot/screenshot.py \
	  --executable build/debug/quorrel --page '$(PAGE)' --out '$(OUT)' --size $(SIZE) \
	  $(if $(DARK),--dark) $(if $(DATA_DIR),--data-dir '$(DATA_DIR)')

install:
	install -D -m 0644 shell/pam/quorrel $(DESTDIR)$(PAM_DIR)/quorrel

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

# Fails, naming the files, when `make format` would change anything.
format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run -Werror

clean:
	rm -rf build
