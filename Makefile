# Two entry points for a fresh Debian 12 machine: `make run` and `make test`.
JOBS ?= $(shell nproc)

.PHONY: deps build run test bench clean

deps:
	@./scripts/install-deps

build: deps
	cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build -j $(JOBS) --target ledgora

run: build
	./build/ledgora

# Tests build in their own folder with AddressSanitizer and UndefinedBehaviorSanitizer.
test: deps
	cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DLEDGORA_SANITIZE=ON -DLEDGORA_TESTS=ON
	cmake --build build-test -j $(JOBS)
	cd build-test && QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

bench:
	@./scripts/install-deps bench
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DLEDGORA_BENCH=ON
	cmake --build build-bench -j $(JOBS) --target bench_sort bench_search bench_export bench_filter bench_currency_idle bench_compaction bench_screens bench_settings_file bench_report
	: > build-bench/bench-results.tsv
	./build-bench/bench_sort
	./build-bench/bench_search
	./build-bench/bench_export
	./build-bench/bench_filter
	./build-bench/bench_currency_idle
	./build-bench/bench_compaction
	./build-bench/bench_screens
	./build-bench/bench_settings_file
	./build-bench/bench_report

clean:
	rm -rf build build-test build-bench
