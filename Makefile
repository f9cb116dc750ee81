# The project's commands. Each installs what is missing first (tools/install-deps.sh).
LANES ?= native win64 win32

.PHONY: deps build test demo fuzz bench format format-check lane32 dist

deps:
	@bash tools/install-deps.sh

build: deps
	@bash tools/build.sh $(LANES)

test: deps
	@bash tools/test.sh $(LANES)

# LB_DEMO_LANE=win32 runs the demo on the shipped 32-bit DLLs (slow: every
# process start is emulated).
demo: deps
	@bash tools/build.sh $${LB_DEMO_LANE:-win64}
	@bash tools/demo.sh

fuzz: deps
	@bash tools/fuzz.sh

bench: deps
	@bash tools/build.sh bench
	@bash tools/bench.sh

# The release: dist/ludobox-native-<version>-win32.zip and its symbols archive;
# its DLLs signed when LB_SIGN_PFX and LB_SIGN_PASS_FILE, or LB_SIGN_CERT and
# LB_SIGN_KEY, give a key (README.md, "Signing").
dist: deps
	@bash tools/dist.sh

lane32: deps
	@bash tools/test.sh win32

format:
	@bash tools/format.sh fix

format-check:
	@bash tools/format.sh check

# The content update's benchmark under Wine (bench/wine), by hand: slow (minutes).
# BENCH_ARGS, e.g. "--repeat 3", go to tools/bench-update.sh.
.PHONY: bench-update
bench-update: deps
	@bash tools/bench-update.sh --build $(BENCH_ARGS)
