# Hardening runs: the whole test suite on a sanitizer build, the fuzz
# targets for a bounded time, and memcheck over the test programs. None of
# them is part of `make check`; CI calls them one by one.

DEB_PACKAGES += clang libclang-rt-14-dev valgrind

SANITIZE_BUILD ?= build-sanitize
FUZZ_BUILD ?= build-fuzz
MEMCHECK_BUILD ?= build-memcheck
FUZZ_SECONDS ?= 60
# The targets that touch files do so in a throwaway folder here, removed
# after the run even when a target crashed; memory backed, so the device's
# forced writes cost nothing.
FUZZ_TMPDIR ?= $(if $(wildcard /dev/shm),/dev/shm,/tmp)

# The Windows program under Wine runs none of the instrumented code: its
# cases are left to `make check`.
SANITIZE_CTEST_ARGS ?= -E /wine_
SANITIZE_FLAGS := -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
# Every report lands in a file named after its program, as well as failing
# that program: a process whose exit status no test looks at (a mounted
# emulator, say) still fails the run. Built with clang because GCC's
# undefined-behaviour runtime ignores log_path next to AddressSanitizer and
# would print only to a standard error nobody may read.
#
# Leak checking stops the world with ptrace; a container that forbids it
# needs SANITIZE_LEAKS=0. The engine frees everything on close, so leaks
# are checked in full wherever they can be.
SANITIZE_LEAKS ?= 1
SANITIZE_REPORTS = $(abspath $(SANITIZE_BUILD))/sanitizer-reports
SANITIZE_ENV = ASAN_OPTIONS=halt_on_error=1:detect_leaks=$(SANITIZE_LEAKS):check_initialization_order=1:strict_init_order=1:detect_stack_use_after_return=1:log_path=$(SANITIZE_REPORTS)/report:log_exe_name=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1:log_path=$(SANITIZE_REPORTS)/report:log_exe_name=1

.PHONY: check-sanitize sanitize-configure fuzz fuzz-build fuzz-configure memcheck memcheck-configure

# Configured every time (cheap once configured), so the flags below always
# reach the cache.
sanitize-configure: deps
	CC=clang CXX=clang++ cmake -S . -B $(SANITIZE_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
		-DCMAKE_C_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_CXX_FLAGS="$(SANITIZE_FLAGS)" \
		-DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE_FLAGS)" -DCMAKE_SHARED_LINKER_FLAGS="$(SANITIZE_FLAGS)"

# Some sessions run every program this tree builds, the Windows one under
# Wine among them, as in `make check`.
check-sanitize: sanitize-configure windows
	rm -rf $(SANITIZE_REPORTS) && mkdir -p $(SANITIZE_REPORTS)
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j$(JOBS)
	@$(SANITIZE_ENV) tools/check-sanitize.sh $(SANITIZE_BUILD) $(SANITIZE_REPORTS) $(JOBS) $(SANITIZE_CTEST_ARGS); \
	status=$$?; $(MAKE) --no-print-directory wine-stop BUILD=$(SANITIZE_BUILD) || true; exit $$status

# The fuzz targets build as a project of their own around the program's
# libraries, every library instrumented for coverage.
fuzz-configure: deps
	CC=clang CXX=clang++ cmake -S tests/fuzz -B $(FUZZ_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

fuzz-build: fuzz-configure
	cmake --build $(FUZZ_BUILD) --target fuzz_targets -j$(JOBS)

# Each target starts from its seeds in tests/fuzz/corpus/NAME; what it finds
# stays in $(FUZZ_BUILD)/corpus/NAME, so the seeds in the repository change
# only by hand. A crash leaves crash-* in $(FUZZ_BUILD)/findings.
FUZZ_TARGETS := fuzz_command_line fuzz_hex_codec fuzz_drive_map fuzz_command_sectors fuzz_database_index

fuzz: fuzz-build
	@tools/fuzz.sh $(FUZZ_BUILD) $(FUZZ_SECONDS) $(FUZZ_TMPDIR) $(SANITIZE_LEAKS) $(FUZZ_TARGETS)

# The program and every test program under memcheck (tools/memcheck.sh);
# the Windows program's cases are left out, as Wine runs natively.
MEMCHECK_FILTER ?= -*/wine_*:WindowsProgram.*

memcheck-configure: deps
	cmake -S . -B $(MEMCHECK_BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo

memcheck: memcheck-configure windows
	cmake --build $(MEMCHECK_BUILD) -j$(JOBS)
	@tools/memcheck.sh $(MEMCHECK_BUILD) '$(MEMCHECK_FILTER)'; \
	status=$$?; $(MAKE) --no-print-directory wine-stop BUILD=$(MEMCHECK_BUILD) || true; exit $$status
