# The two commands of the README are `make run` and `make test`.
.PHONY: all setup build frontend native run test bench clean

all: build

setup:
	@tools/make/install-deps.sh

frontend: setup
	npm run build

native: setup
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo > build.log 2>&1 || (cat build.log; exit 1)
	cmake --build build

# The host embeds dist/, so the pages are always built first.
build: frontend native

run: build
	@tools/make/run.sh

test: build
	@tools/make/test.sh

bench: build
	@tools/bench/run.sh

clean:
	rm -rf build dist
