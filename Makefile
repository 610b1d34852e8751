# The one entry point: `make test` installs what is missing, builds and runs
# every test suite; `make parse FILE=...` builds and parses one file.

# COMPILER=clang builds with clang instead of g++, in build folders of its
# own (build-clang, build-clang-sanitize).
COMPILER ?= gcc
ifeq ($(COMPILER),gcc)
COMPILER_SUFFIX :=
CMAKE_COMPILERS := -DCMAKE_C_COMPILER=gcc -DCMAKE_CXX_COMPILER=g++
else ifeq ($(COMPILER),clang)
COMPILER_SUFFIX := -clang
CMAKE_COMPILERS := -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
else
$(error COMPILER must be gcc or clang)
endif

SANITIZE ?=
ifeq ($(SANITIZE),)
BUILD_DIR ?= build$(COMPILER_SUFFIX)
BUILD_TYPE ?= RelWithDebInfo
else
BUILD_DIR ?= build$(COMPILER_SUFFIX)-sanitize
BUILD_TYPE ?= Debug
endif

JOBS ?= $(shell nproc)
SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)
DEB_PACKAGES := cmake ninja-build g++ pkg-config libmimalloc-dev libabsl-dev libgmp-dev \
	libicu-dev libutf8proc-dev libboost-context-dev googletest libgtest-dev $(FORMAT_PACKAGES)
# clang 14 with its sanitizer and libFuzzer runtimes: for COMPILER=clang and
# the fuzzers.
CLANG_PACKAGES := clang libclang-rt-14-dev
ifeq ($(COMPILER),clang)
DEB_PACKAGES += $(CLANG_PACKAGES)
endif
# clang-format by its versioned name, so that another version on a
# developer's machine cannot disagree with CI.
CLANG_FORMAT := clang-format-14
FORMAT_PACKAGES := clang-format-14
CCACHE := $(shell command -v ccache 2>/dev/null)

.PHONY: all deps deb-deps clang-deps format-deps npm-deps configure build test generate check-generated \
	format check-format clean \
	bench bench-build bench-growth bench-load bench-memory conformance conformance-dump conformance-raw \
	conformance-regexp parse fuzz fuzz-build fuzz-promote

all: build

deps: deb-deps npm-deps

# Installs the Debian packages of the list $(1) that are missing.
define install_missing
	@missing=$$(for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || echo $$p; \
	done); \
	if [ -n "$$missing" ]; then \
	  echo "installing:" $$missing; \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq $$missing; \
	fi
endef

deb-deps:
	$(call install_missing,$(DEB_PACKAGES))
	@command -v node >/dev/null && command -v npm >/dev/null || { \
	  $(SUDO) apt-get update -qq && $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq nodejs npm; }

clang-deps:
	$(call install_missing,$(CLANG_PACKAGES))

npm-deps: node_modules/.zyf-installed

node_modules/.zyf-installed: package.json package-lock.json
	npm ci --no-audit --no-fund --loglevel=error
	@touch $@

$(BUILD_DIR)/build.ninja: | deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_COMPILERS) \
	  -DZYF_SANITIZE=$(SANITIZE) $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

configure: $(BUILD_DIR)/build.ninja

build: deps configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

# Parses FILE through the Node.js package and prints its program (ESTree
# JSON), its module record and its errors with their code frames.
parse: build
	@[ -n "$(FILE)" ] || { echo "usage: make parse FILE=path/to/file.js"; exit 2; }
	@node napi/parser/scripts/parse.mjs "$(FILE)"

# Reruns every generator (tools/gen_*.mjs); their output is committed.
generate: npm-deps
	@for g in tools/gen_*.mjs; do [ -e "$$g" ] || continue; echo "node $$g"; node "$$g" || exit 1; done

# Fails when a generator's output differs from what is committed.
check-generated: generate
	@changes=$$(git status --porcelain --untracked-files=all); \
	if [ -n "$$changes" ]; then echo "generated files differ from the committed ones (run make generate):"; echo "$$changes"; exit 1; fi

# The hand-written C++ (.clang-format): `make format` rewrites it in place,
# `make check-format` names each file that would change and fails. Tracked
# and new (not ignored) files under the folders below; generated/ folders
# stay as the generators write them, and the test fixtures, the .def tables
# and the .inc files are data.
FORMAT_PATHS := 'lib/*.h' 'lib/*.cpp' 'napi/*.h' 'napi/*.cpp' 'tools/*.h' 'tools/*.cpp' \
	'fuzz/*.h' 'fuzz/*.cpp' 'bench/*.h' 'bench/*.cpp' ':(exclude)*/generated/*' ':(exclude)*/fixtures/*'
FORMAT_FILES = git ls-files -z --cached --others --exclude-standard -- $(FORMAT_PATHS)

format-deps:
	$(call install_missing,$(FORMAT_PACKAGES))

format: format-deps
	@$(FORMAT_FILES) | xargs -0 -r -n 32 -P $(JOBS) $(CLANG_FORMAT) -i

check-format: format-deps
	@changed=$$($(FORMAT_FILES) | xargs -0 -r -n 32 -P $(JOBS) sh -c \
	  'for f; do $(CLANG_FORMAT) "$$f" | cmp -s - "$$f" || echo "$$f"; done' sh | sort); \
	if [ -n "$$changed" ]; then \
	  echo "these files are not formatted (run make format):"; echo "$$changed"; exit 1; \
	fi

# The benchmarks: the lexer, the whole parse, the UTF-16 offset conversion,
# the JSON writer and the semantic analysis (a Release build) over large
# files of pinned npm packages; code frames of 1,250 to 10,000 errors over a
# generated 10 MB source; then the addon against the peers on real
# JavaScript and TypeScript files and on two sets of many small files (a
# package's sources), whose tables go into README.md.
BENCH_FILES := build/bench-data/typescript.js build/bench-data/react-dom.development.js \
	build/bench-data/three.module.js build/bench-data/lodash.js \
	build/bench-data/lib.dom.d.ts build/bench-data/Effect.ts

bench-build: deps
	cmake -S . -B build-bench -G Ninja -DCMAKE_BUILD_TYPE=Release \
	  $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build build-bench -j $(JOBS) --target zyf-bench-lexer zyf-bench-parse zyf-bench-utf16 \
	  zyf-bench-report zyf-bench-estree zyf-bench-semantic zyf_napi zyf-bench-growth

bench: bench-build
	bash bench/fetch.sh build/bench-data
	@echo "lexer: every token and comment"
	build-bench/bin/zyf-bench-lexer $(BENCH_FILES)
	@echo "parse: lexer and parser into the arena, no output"
	build-bench/bin/zyf-bench-parse $(BENCH_FILES)
	@echo "utf16: the offset conversion after the parse, alone; and over non-ASCII variants"
	build-bench/bin/zyf-bench-utf16 $(BENCH_FILES)
	@echo "estree: the JSON writer alone (MB/s of JSON), and parse + UTF-16 + write (MB/s of source)"
	build-bench/bin/zyf-bench-estree $(BENCH_FILES)
	@echo "semantic: showSemanticErrors after the parse (analysis alone, counting walk part of it)"
	build-bench/bin/zyf-bench-semantic $(BENCH_FILES)
	@echo "code frames: errors spread over one 10 MB source"
	build-bench/bin/zyf-bench-report
	bash conformance/fetch-corpora.sh build/corpora
	@echo "addon against the peers, interleaved, medians after warm-up (also written into README.md)"
	node --expose-gc --max-old-space-size=16000 bench/parsers.mjs $(CURDIR)/build-bench/lib/zyf.node --readme README.md
	@$(MAKE) --no-print-directory bench-growth

# The addon's memory (reports, not timed tests): RSS over 100,000 parseSync
# calls with a forced collection between rounds, and over a synchronous
# loop of 1,000,000 calls with their results dropped (without and with
# errors, against the level after 10,000 calls); then valgrind's memcheck
# over 1,000 calls of an addon built without mimalloc, whose own segments
# valgrind cannot see into.
bench-memory: build
	node --expose-gc bench/napi_rss.mjs $(CURDIR)/$(BUILD_DIR)/lib/zyf.node
	cmake -S . -B build-valgrind -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DZYF_MIMALLOC=OFF \
	  $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))
	cmake --build build-valgrind -j $(JOBS) --target zyf_napi
	bash bench/napi_valgrind.sh build-valgrind/lib/zyf.node 1000

# The addon under load (a report with a verdict, not a timed test): 1,000
# parse calls started at once over the corpora, the benchmark files and the
# fixtures, each result checked against parseSync, then the same through
# parseRaw over a pool of buffers; three rounds each, and the RSS after
# forced collections against its level before the load. LOAD_ARGS:
# --calls N, --rounds N, --buffers N (parseRaw calls in flight).
LOAD_ARGS ?=

bench-load: build
	bash bench/fetch.sh build/bench-data
	bash conformance/fetch-corpora.sh build/corpora
	node --expose-gc bench/load.mjs $(CURDIR)/$(BUILD_DIR)/lib/zyf.node $(LOAD_ARGS)

# The growth of the parse with the size of the input, per speculating or
# recursive shape: the time and the arena at n, 2n, 4n and 8n repetitions;
# then the same for the ESTree writers of both flavours (deep trees, long
# lists) and the code frames (many errors, very long lines), each stage
# timed alone with the bytes it writes.
# GROWTH_ARGS: --bytes N (the largest input, default 2 MB), --cap SECONDS
# (per size, default 2), --filter TEXT (shapes whose name holds TEXT).
GROWTH_ARGS ?=

bench-growth: bench-build
	@echo "growth: time and arena per doubling of each shape"
	build-bench/bin/zyf-bench-growth $(GROWTH_ARGS)

# The fuzzers (clang, libFuzzer with AddressSanitizer and UBSan, build-fuzz/):
# each target runs FUZZ_SECONDS seconds with FUZZ_JOBS jobs, one target after
# the other, from the seeds (the fixtures and the conformance suites) and the
# corpus kept in build/fuzz/. Any crash, leak, timeout (1 s; 10 s for the
# targets that draw code frames), memory blow-up or sanitizer report fails
# the run; the smallest input of each new fault is kept, minimised, in
# fuzz/pending/ (see its README.md).
# fuzz-promote moves the pending inputs that pass now to fuzz/regressions/,
# which `make test` runs.
FUZZ_SECONDS ?= 600
FUZZ_JOBS ?= 2
FUZZ_TARGETS ?= parse lex pipeline roads reader
FUZZ_BUILD_DIR := build-fuzz
# reader is no libFuzzer binary: it fuzzes the JavaScript reader of the raw
# buffer in Node (fuzz/reader_fuzzer.mjs) over the addon of $(BUILD_DIR).
FUZZ_BINARIES := $(filter-out reader,$(FUZZ_TARGETS))

$(FUZZ_BUILD_DIR)/build.ninja: | deps clang-deps
	cmake -S . -B $(FUZZ_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -g" -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
	  -DZYF_SANITIZE=address,undefined -DZYF_FUZZ=ON \
	  $(if $(CCACHE),-DCMAKE_CXX_COMPILER_LAUNCHER=$(CCACHE))

fuzz-build: deps clang-deps $(FUZZ_BUILD_DIR)/build.ninja $(if $(filter reader,$(FUZZ_TARGETS)),configure)
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target zyf-fuzz-replay \
	  $(foreach t,$(FUZZ_BINARIES),zyf-fuzz-$(t))
	$(if $(filter reader,$(FUZZ_TARGETS)),cmake --build $(BUILD_DIR) -j $(JOBS) --target zyf_napi)

fuzz: fuzz-build
	node fuzz/run.mjs --build $(FUZZ_BUILD_DIR) --out build/fuzz --addon $(BUILD_DIR)/lib/zyf.node \
	  --seconds $(FUZZ_SECONDS) --jobs $(FUZZ_JOBS) $(FUZZ_TARGETS)

fuzz-promote: fuzz-build
	node fuzz/run.mjs --promote --build $(FUZZ_BUILD_DIR) --addon $(BUILD_DIR)/lib/zyf.node $(FUZZ_TARGETS)

# Conformance, run by .ci/run: every suite through the addon's parseSync in
# a few worker processes (test262 and @babel/parser's fixtures accepted and
# rejected, ESTree against acorn and typescript-estree, the latter also on
# the TypeScript corpora of conformance/fetch-corpora.sh, the module record
# against acorn's tree, real npm files, every source read whole, semantic
# analysis with and without showSemanticErrors). Rewrites
# conformance/snapshots/ and fails when one of them changed; the totals go to
# README.md. CONFORMANCE_ARGS: --suite NAME (repeatable), --filter PREFIX
# (then the snapshots go to build/conformance/snapshots/ and nothing fails).
CONFORMANCE_ARGS ?=

conformance: build
	@node conformance/run.mjs $(CONFORMANCE_ARGS)

# The same test262 and @babel/parser verdicts from zyf-dump --batch, without
# the addon or the semantic analysis: a report for debugging at the C++ level.
# DUMP_ARGS: --filter PREFIX (a folder under test/ or fixtures/), --depth N.
DUMP_ARGS ?=

conformance-dump: build
	@node conformance/test262.mjs $(DUMP_ARGS)
	@node conformance/babel.mjs $(DUMP_ARGS)

# Regular expressions: accept/reject against regexpp and Node's RegExp over
# test262's and the benchmark files' literals and a random corpus, and
# test262 through the parser with --regular-expressions.
# REGEXP_ARGS: --count N (random patterns, default 100000), --seed S.
REGEXP_ARGS ?=

conformance-regexp: build
	@bash bench/fetch.sh build/bench-data
	@node conformance/regexp.mjs $(REGEXP_ARGS)

# The raw road against the JSON road: every source of the robustness suite,
# the real-package corpora and the benchmark files through parseRawSync and
# the buffer's reader in both flavours, compared with parseSync, each
# buffer's records walked for their layout, and the id cells read after the
# analysis compared with zyf-dump's; then a tree too big for the buffer.
# Part of make conformance.
conformance-raw: build
	bash bench/fetch.sh build/bench-data
	bash conformance/fetch-corpora.sh build/corpora
	@node --max-old-space-size=8000 napi/parser/scripts/raw_sources.mjs $(CURDIR)/$(BUILD_DIR)/lib/zyf.node \
	  $(BENCH_FILES) build/bench-data/vue.js build/bench-data/jquery.js

clean:
	rm -rf build build-sanitize build-clang build-clang-sanitize build-bench build-fuzz build-valgrind
