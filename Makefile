# Two commands: `make demo` (install, build and start the demo program Kelvadi) and `make test` (install,
# configure, build, run every test); `make bench` runs the benchmarks.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build test bench demo clean

# Rows of the demo table. Empty: the small database the build makes (Examples/SQLData/database.sqlite);
# a number: a database of that many rows in its own file, made once and opened instead.
ROWS ?=
DEMO_DATABASE = $(if $(ROWS),$(CURDIR)/Examples/SQLData/database-$(ROWS).sqlite)

all: build

deps:
	./scripts/install-deps.sh

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_FLAGS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	./scripts/run-tests.sh $(BUILD_DIR)

bench: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target benchmarks
	./scripts/run-benchmarks.sh $(BUILD_DIR)

# Kelvadi opens "../Examples/SQLData/database.sqlite" relative to its working directory, so it starts in
# Examples/; another database is named with --database.
demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Kelvadi demo_database
	$(if $(ROWS),$(abspath $(BUILD_DIR))/Examples/SQLData/MakeDemoDatabase --if-missing --rows $(ROWS) $(DEMO_DATABASE))
	cd Examples && $(abspath $(BUILD_DIR))/Examples/Kelvadi/Kelvadi $(if $(ROWS),--database $(DEMO_DATABASE))

clean:
	rm -rf $(BUILD_DIR)
