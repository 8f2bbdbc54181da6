# make bench: micro benchmarks of the hot loops, the program against dd on
# the device emulator (bench/end_to_end.py), then whole dumps against the
# least traffic and time their cartridges need (bench/dump_traffic.py, which
# fails when a target is missed), serial EEPROM backups and restores on
# Bandai's boards (bench/eeprom_traffic.py), then the dump databases' lookups
# on files of 60 MiB and the memory of eight (bench/database_lookup.py), then
# what finding the board costs on a board of each family
# (bench/identify_traffic.py). A Release build of its own.
DEB_PACKAGES += libbenchmark-dev time strace
BENCH_BUILD ?= build-bench
BENCH_ROUNDS ?= 15
BENCH_DUMP_ROUNDS ?= 5

.PHONY: bench

bench: deps
	cmake -S . -B $(BENCH_BUILD) -DCMAKE_BUILD_TYPE=Release -DCALDRIN_BENCH=ON
	cmake --build $(BENCH_BUILD) -j$(JOBS)
	$(BENCH_BUILD)/caldrin_micro_bench --benchmark_repetitions=5 \
		--benchmark_display_aggregates_only=true
	python3 bench/end_to_end.py --build $(BENCH_BUILD) --rounds $(BENCH_ROUNDS)
	python3 bench/dump_traffic.py --build $(BENCH_BUILD) --rounds $(BENCH_DUMP_ROUNDS)
	python3 bench/eeprom_traffic.py --build $(BENCH_BUILD)
	python3 bench/database_lookup.py --build $(BENCH_BUILD)
	python3 bench/identify_traffic.py --build $(BENCH_BUILD)
