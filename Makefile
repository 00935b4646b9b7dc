# Two commands: `make demo` (install, build and start the demo program Kelvadi) and `make test` (install,
# configure, build, run every test); `make bench` runs the benchmarks, `make demo-postgres` the demo on a
# throwaway PostgreSQL server; `make install PREFIX=<folder>` installs the package there.
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
CMAKE_FLAGS ?=
JOBS ?= $(shell nproc)

.PHONY: all deps configure build install test bench demo demo-postgres clean docking-demo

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

# The package into PREFIX (configured and built first as needed): make install PREFIX=$HOME/ostrelo
PREFIX ?= $(HOME)/ostrelo
install: build
	cmake --install $(BUILD_DIR) --prefix $(PREFIX)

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

# Kelvadi on a throwaway PostgreSQL server filled with the demo rows (ROWS=n as above). scripts/pg-server.sh
# starts the server and stops and removes it however Kelvadi ends. The server trusts local users on its own
# socket folder, so the connection string carries no password.
demo-postgres: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target Kelvadi MakeDemoDatabase
	./scripts/pg-server.sh run -- sh -c 'build=$$1; \
	  connection="DriverID=PG;Server=$$QUOR_PG_SOCKET_DIR;Port=$$QUOR_PG_PORT;Database=$$QUOR_PG_DATABASE;User_Name=$$QUOR_PG_USER"; \
	  "$$build/Examples/SQLData/MakeDemoDatabase" $(if $(ROWS),--rows $(ROWS)) --connection "$$connection" && \
	  cd Examples && "$$build/Examples/Kelvadi/Kelvadi" --connection "$$connection"' demo-postgres $(abspath $(BUILD_DIR))

# The docking example opens the same demo database as Kelvadi, from Examples/; its last saved layout lives in
# the user's configuration folder.
docking-demo: configure
	cmake --build $(BUILD_DIR) -j $(JOBS) --target DockingDemo demo_database
	cd Examples && $(abspath $(BUILD_DIR))/Examples/Docking/DockingDemo

clean:
	rm -rf $(BUILD_DIR)
