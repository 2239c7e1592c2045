# make run   set up, build and start Vostrel
# make test  set up, build and run every suite (CTest, Vitest, end-to-end)
# make bench build and run the benchmarks (by hand; not part of the tests)

BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: all setup build run test test-backend test-frontend test-e2e bench clean

all: build

setup:
	@scripts/setup

build: setup
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD) -j$(JOBS)

run: build
	$(BUILD)/vostrel

test: build
	@$(MAKE) --no-print-directory test-backend test-frontend test-e2e

test-backend:
	ctest --test-dir $(BUILD) -j$(JOBS) --output-on-failure

test-frontend:
	cd frontend && npx vitest run

test-e2e:
	e2e/run $(BUILD)/vostrel

bench: build
	bench/run $(BUILD)

clean:
	rm -rf $(BUILD) frontend/dist
