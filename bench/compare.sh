#!/usr/bin/env bash
# Quillmont beside ledger and hledger on one seeded book: 1 x 10,000, 10 x 10,000 and 100 x 10,000 operations (the
# totals benchmarks' book, bench/BenchTotalsBook.h) written as a company file with its accounts and as the same
# ledger journal. For each size: every program's totals by category and month checked to agree (exit 1 when they do
# not), then, pair by pair, each a process of its own and timed with its peak memory: Quillmont's open + totals +
# close from the operations (every account's header saying its totals are due first, as the reload flag leaves
# it), from the totals cache, and as the first opening of the company whose files never
# closed with a cache (bench_compare totals), `ledger -f J reg -M`, `hledger -f J bal -M`, and the byte floor (every
# byte of the company's files summed once, bench_compare sumbytes), each warm, then each cold (the files it reads
# out of the page cache first); then the opening's check of every slot beside one pass over the slots' block headers
# of the same mapped files (bench_compare walk).
# Prints the medians (of the clock, of the processor and of the cold runs), the ratios warm and cold, and holds the
# figures to their targets as bench/BenchTarget.h does, with the machine's load: at 1,000,000 operations at most
# 0.01 of hledger's and of ledger's time warm and cold, each opening cold within x1.25 of the larger of its warm
# time and the floor read cold, x3 the floor, 404 B an operation, the check of every slot within x2 of the pass
# over their headers; at the two smaller sizes each opening beside hledger no slower than before the files were read
# ahead; a growth exponent of at most 1.1. It ends with the list of the targets missed ("missed target: ..."), as
# bench/run.sh does, and exits 2 when one was missed (1 when the totals disagree, 0 when all is well).
# Usage: bash bench/compare.sh [pairs (3)] [sizes as ACCOUNTSxOPERATIONS, e.g. 1x10000 10x10000]
# Debian's ledger and hledger are installed first when missing (as root, through apt-get). QLM_BENCH_JOBS sets the
# build's jobs (4 by default); QLM_COMPARE_FOLDER the folder the books are written in (a temporary one by default).
# A cold run drops each file the program reads from the page cache (posix_fadvise), the rest of the machine's cache
# left alone; QLM_COMPARE_DROP_ALL=1 drops the whole page cache instead where the machine allows it (as root,
# /proc/sys/vm/drop_caches). The table says which was done.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v ledger > /dev/null || ! command -v hledger > /dev/null; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "ledger and hledger are not installed, and installing them needs root: apt-get install ledger hledger"
    exit 1
  fi
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends -o DPkg::Lock::Timeout=120 \
    ledger hledger > /dev/null
fi
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLM_TESTS=OFF > /dev/null
cmake --build build/bench --target bench_compare -j"${QLM_BENCH_JOBS:-4}" > /dev/null
folder=${QLM_COMPARE_FOLDER:-}
made=
if [ -z "$folder" ]; then
  folder=$(mktemp -d -t qlm-compare-XXXXXX)
  made=$folder
fi
trap '[ -n "$made" ] && rm -rf "$made"' EXIT
python3 - "$folder" build/bench/bench_compare "$@" << 'PYTHON'
import csv, io, math, os, shutil, statistics, subprocess, sys, time

folder, tool = sys.argv[1], os.path.abspath(sys.argv[2])
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
sizes = [tuple(int(n) for n in s.split("x")) for s in sys.argv[4:]] or [(1, 10000), (10, 10000), (100, 10000)]
drop_all = os.environ.get("QLM_COMPARE_DROP_ALL") == "1"

def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])

def run(argv, prepare=None):
    """Wall seconds, processor seconds (user and system) and peak resident bytes of one process, its output thrown
    away; prepare runs before the clock."""
    if prepare:
        prepare()
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(argv)} ended with status {status}")
    return wall, usage.ru_utime + usage.ru_stime, usage.ru_maxrss * 1024

def output(argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout

def files_of(path, journal=False):
    return [os.path.join(path, f) for f in sorted(os.listdir(path)) if journal or not f.endswith(".journal")]

def evict(paths):
    """The pages of those files out of the page cache, or the whole cache when asked for and allowed: what was done."""
    os.sync()
    if drop_all:
        try:
            with open("/proc/sys/vm/drop_caches", "w") as f:
                f.write("3\n")
            return "the whole page cache dropped before each (drop_caches)"
        except OSError:
            pass
    for path in paths:
        fd = os.open(path, os.O_RDONLY)
        try:
            os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)
        finally:
            os.close(fd)
    return ("the files each reads dropped from the page cache before it (posix_fadvise)"
            + ("; the machine allows no drop_caches" if drop_all else "") + "; the programs' own files stay cached")

def totals_of(lines):
    """(month, category) -> cents from lines "2022-01 C07 -12.34"."""
    out = {}
    for line in lines:
        month, category, amount = line.split()
        cents = round(float(amount) * 100)
        if cents:
            out[(month, category.replace("Categories:", ""))] = cents
    return out

def hledger_totals(text):
    rows = list(csv.reader(io.StringIO(text)))
    months = rows[0][1:]
    out = {}
    for row in rows[1:]:
        if not row[0].startswith("Categories:"):
            continue
        for month, amount in zip(months, row[1:]):
            cents = round(float(amount or 0) * 100)
            if cents:
                out[(month, row[0].replace("Categories:", ""))] = cents
    return out

# Quillmont's three openings, which the targets hold.
openings = ("quillmont", "quillmont cache", "quillmont first")

missed = []

def target(what, figure, limit, unit=""):
    """Holds figure to at most limit, as bench/BenchTarget.h does: "target LIMIT", with ", MISSED" and a line for the
    list the run ends with when the figure passes it."""
    def text(value, places):
        return f"x{value:.{places}f}" if unit == "x" else f"{value:.{places}f}" + (f" {unit}" if unit else "")
    limit_text = f"x{limit:g}" if unit == "x" else f"{limit:g}" + (f" {unit}" if unit else "")
    if figure <= limit:
        return f"target {limit_text}"
    missed.append(f"missed target: bench_compare: {what}: {text(figure, 4 if figure < 1 else 2)} (target {limit_text})")
    return f"target {limit_text}, MISSED"

# Each opening's time over hledger's at the two smaller sizes, by the clock, warm and cold, as three runs of
# bench/compare.sh 3 measured it before the files were read ahead (on a machine other work loaded): the largest of
# the three plus their spread (largest less smallest), so that a run is held to no slower than those runs, beyond
# what they differed by among themselves. hledger's time is the steadier yardstick: over those runs it varied by a
# few hundredths, ledger's by a fifth.
TODAY = {
    10000: {"quillmont": 0.0290, "quillmont cache": 0.0258, "quillmont first": 0.0387,
            "cold quillmont": 0.0483, "cold quillmont cache": 0.0366, "cold quillmont first": 0.0299},
    100000: {"quillmont": 0.0143, "quillmont cache": 0.0039, "quillmont first": 0.0123,
             "cold quillmont": 0.0209, "cold quillmont cache": 0.0090, "cold quillmont first": 0.0254},
}

print(f"machine: {os.cpu_count()} processors, load {load()} (1, 5, 15 min) at the start; {pairs} pairs a size")
disagree = False
results = {}
for accounts, operations in sizes:
    n = accounts * operations
    book = os.path.join(folder, f"{accounts}x{operations}")
    journal = os.path.join(book, "livres.journal")
    subprocess.run([tool, "write", book, str(accounts), str(operations)], check=True)
    # The company as written, its files never closed with a cache: a first opening's runs start from a copy of it,
    # in a folder of their own.
    pristine, first = book + "-pristine", book + "-first"
    shutil.rmtree(pristine, ignore_errors=True)
    shutil.copytree(book, pristine, ignore=shutil.ignore_patterns("*.journal"))
    def restore_first():
        shutil.copytree(pristine, first, dirs_exist_ok=True)
    def due():
        # Every account's header saying its totals are due (the reload flag), as at the first opening after
        # they were: the opening from the operations is the one a user meets.
        for path in files_of(book):
            if path.endswith(".cpt"):
                with open(path, "r+b") as f:
                    f.seek(364)
                    f.write(b"\x01")
    company = sum(os.path.getsize(f) for f in files_of(book))
    # The totals of every program, the same to the cent; the first run from the operations leaves the caches.
    restore_first()
    seen = {
        "quillmont (operations)": totals_of(output([tool, "totals", book, "operations"]).splitlines()),
        "quillmont (cache)": totals_of(output([tool, "totals", book, "cache"]).splitlines()),
        "quillmont (first opening)": totals_of(output([tool, "totals", first, "cache"]).splitlines()),
        "ledger": totals_of(output(["ledger", "-f", journal, "reg", "-M", "Categories", "--format",
                                    '%(format_date(date, "%Y-%m")) %(account) %(quantity(amount))\n']).splitlines()),
        "hledger": hledger_totals(output(["hledger", "-f", journal, "bal", "-M", "Categories", "-O", "csv"])),
    }
    reference = seen["quillmont (operations)"]
    for name, figures in seen.items():
        differ = sorted(k for k in set(reference) | set(figures) if reference.get(k, 0) != figures.get(k, 0))
        if differ:
            disagree = True
            print(f"{n:,} operations: {name}'s totals differ from Quillmont's in {len(differ)} of "
                  f"{len(reference)} category months, e.g. {differ[0]}: {figures.get(differ[0], 0)} against "
                  f"{reference.get(differ[0], 0)} cents")
    print(f"{n:,} operations ({accounts} x {operations:,}): {len(reference)} category months, the same in every "
          f"program{'' if not disagree else ' but those above'}; company files {company / 1e6:.1f} MB, "
          f"journal {os.path.getsize(journal) / 1e6:.1f} MB")
    # Each program: its command, what runs before its clock, and the files it reads.
    programs = {
        "quillmont": ([tool, "totals", book, "operations"], due, files_of(book)),
        "quillmont cache": ([tool, "totals", book, "cache"], None, files_of(book)),
        "quillmont first": ([tool, "totals", first, "cache"], restore_first, files_of(first)),
        "ledger reg -M": (["ledger", "-f", journal, "reg", "-M"], None, [journal]),
        "hledger bal -M": (["hledger", "-f", journal, "bal", "-M"], None, [journal]),
        "floor (sumbytes)": ([tool, "sumbytes", book], None, files_of(book)),
    }
    times = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    colds = {name: [] for name in programs}
    names = list(programs)
    how = []
    for p in range(pairs):
        # Each pair in its own order, so that the machine's load weighs on all alike: each program warm, then each
        # cold, what it reads out of the page cache first.
        order = names[p % len(names):] + names[:p % len(names)]
        for name in order:
            argv, prepare, _ = programs[name]
            wall, cpu, peak = run(argv, prepare)
            times[name].append(wall)
            cpus[name].append(cpu)
            peaks[name].append(peak)
        for name in order:
            argv, prepare, reads = programs[name]
            def cold_start(prepare=prepare, reads=reads):
                if prepare:
                    prepare()
                how.append(evict(reads))
            wall, _, _ = run(argv, cold_start)
            colds[name].append(wall)
    med = {name: statistics.median(t) for name, t in times.items()}
    cpu = {name: statistics.median(t) for name, t in cpus.items()}
    cold = {name: statistics.median(t) for name, t in colds.items()}
    peak = {name: max(p) for name, p in peaks.items()}
    results[n] = med
    print(f"  {'program':18s} {'median s':>9s} {'runs':>28s} {'cpu s':>8s} {'cold s':>8s} {'cold runs':>22s} "
          f"{'peak MB':>8s} {'B an op':>8s}")
    for name in names:
        runs = " ".join(f"{t:.3f}" for t in times[name])
        cold_runs = " ".join(f"{t:.3f}" for t in colds[name])
        print(f"  {name:18s} {med[name]:9.3f} {runs:>28s} {cpu[name]:8.3f} {cold[name]:8.3f} {cold_runs:>22s} "
              f"{peak[name] / 1e6:8.1f} {peak[name] / n:8.0f}")
    print(f"  cold runs: {how[-1]}")
    # The ratios of the wall times, of the processor times (on a loaded machine the steadier) and of the cold runs.
    floor = "floor (sumbytes)"
    for what, t in (("time", med), ("processor", cpu), ("cold", cold)):
        q = t["quillmont"]
        print(f"  ratios ({what}): quillmont / hledger {q / t['hledger bal -M']:.4f} (x{t['hledger bal -M'] / q:.0f}), "
              f"/ ledger {q / t['ledger reg -M']:.4f} (x{t['ledger reg -M'] / q:.0f}), "
              f"/ floor x{q / t[floor]:.2f}; cache / operations {t['quillmont cache'] / q:.3f}; "
              f"first opening / operations {t['quillmont first'] / q:.3f}")
    walk = output([tool, "walk", book, "5"]).split()
    walked, headers, walked_cpu, headers_cpu = float(walk[1]), float(walk[4]), float(walk[8]), float(walk[11])
    print(f"  the opening's check of every slot {walked:.1f} ms, one pass over the slots' block headers of the same "
          f"mapped files {headers:.1f} ms: x{walked / headers:.2f}; processor {walked_cpu:.1f} and "
          f"{headers_cpu:.1f} ms: x{walked_cpu / headers_cpu:.2f} (medians of 5 rounds, each file mapped afresh)")
    at = f"{n:,} operations"
    if n >= 1000000:
        print(f"  targets at {n:,}:")
        for what, t in (("", med), ("cold ", cold)):
            for other in ("hledger bal -M", "ledger reg -M"):
                ratio = t["quillmont"] / t[other]
                print(f"    quillmont {what}/ {other} {ratio:.4f} (x{1 / ratio:.0f}): "
                      f"{target(f'{at}: quillmont {what}/ {other}', ratio, 0.01)}")
        for name in openings:
            # Reading and checking overlap: the slower of the two sets a cold opening's pace.
            pace = max(med[name], cold[floor])
            print(f"    {name} cold {cold[name]:.3f} s against the larger of its warm time and the floor read cold "
                  f"{pace:.3f} s: x{cold[name] / pace:.2f}, "
                  f"{target(f'{at}: {name} cold against max(warm, floor cold)', cold[name] / pace, 1.25, 'x')}")
        print(f"    quillmont / floor x{med['quillmont'] / med[floor]:.2f}: "
              f"{target(f'{at}: quillmont / floor', med['quillmont'] / med[floor], 3, 'x')}")
        for name in openings:
            print(f"    {name} peak memory {peak[name] / n:.0f} B an operation: "
                  f"{target(f'{at}: {name} peak memory', peak[name] / n, 404, 'B an operation')}")
        print(f"    the check of every slot x{walked / headers:.2f} the pass over their headers: "
              f"{target(f'{at}: the check of every slot against the pass over their headers', walked / headers, 2, 'x')}")
        print("    the cache's share of the operations as measured (no target: every opening checks every slot first)")
    elif n in TODAY:
        # Nothing slower than before the files were read ahead: each opening's time beside hledger's, run side by
        # side (the machine's load weighs on both), held to what that code's runs measured.
        print(f"  targets at {n:,}: each opening beside hledger no slower than before the files were read ahead")
        for what, t in (("", med), ("cold ", cold)):
            for name in openings:
                ratio = t[name] / t["hledger bal -M"]
                limit = TODAY[n][what + name]
                print(f"    {name} {what}/ hledger {ratio:.4f}: "
                      f"{target(f'{at}: {name} {what}/ hledger', ratio, limit)}")
if len(results) > 1:
    small, large = min(results), max(results)
    for name in ("quillmont", "quillmont cache"):
        exponent = math.log(results[large][name] / results[small][name]) / math.log(large / small)
        print(f"growth exponent of {name}, {small:,} to {large:,} operations: {exponent:.2f} "
              f"({target(f'growth exponent of {name}, {small:,} to {large:,} operations', exponent, 1.1, '')})")
print(f"load at the end: {load()}")
# Each miss as bench/BenchTarget.h prints it, then the list bench/run.sh ends with.
for line in missed:
    print(line)
if missed:
    print("missed targets:")
    for line in missed:
        print(f"  {line.removeprefix('missed target: ')}")
else:
    print("no printed target missed")
sys.exit(1 if disagree else 2 if missed else 0)
PYTHON
