#!/usr/bin/env bash
# Quillmont beside ledger and hledger on one seeded book: 1 x 10,000, 10 x 10,000 and 100 x 10,000 operations (the
# totals benchmarks' book, bench/BenchTotalsBook.h) written as a company file with its accounts and as the same
# ledger journal. For each size: every program's totals by category and month checked to agree (exit 1 when they do
# not), then, pair by pair, each a process of its own and timed with its peak memory: Quillmont's open + totals +
# close from the operations, from the totals cache, and as the first opening of the company whose files never
# closed with a cache (bench_compare totals), `ledger -f J reg -M`, `hledger -f J bal -M`, and the byte floor (every
# byte of the company's files summed once, bench_compare sumbytes); then one cold run of each, the files it reads
# out of the page cache first; then the opening's check of every slot beside one pass over the slots' block headers
# of the same mapped files (bench_compare walk).
# Prints the medians (of the clock and of the processor), the cold runs, the ratios and their targets, with the
# machine's load.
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
        "quillmont": ([tool, "totals", book, "operations"], None, files_of(book)),
        "quillmont cache": ([tool, "totals", book, "cache"], None, files_of(book)),
        "quillmont first": ([tool, "totals", first, "cache"], restore_first, files_of(first)),
        "ledger reg -M": (["ledger", "-f", journal, "reg", "-M"], None, [journal]),
        "hledger bal -M": (["hledger", "-f", journal, "bal", "-M"], None, [journal]),
        "floor (sumbytes)": ([tool, "sumbytes", book], None, files_of(book)),
    }
    times = {name: [] for name in programs}
    cpus = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    names = list(programs)
    for p in range(pairs):
        # Each pair in its own order, so that the machine's load weighs on all alike.
        for name in names[p % len(names):] + names[:p % len(names)]:
            argv, prepare, _ = programs[name]
            wall, cpu, peak = run(argv, prepare)
            times[name].append(wall)
            cpus[name].append(cpu)
            peaks[name].append(peak)
    # One cold run of each, what it reads out of the page cache first.
    cold, how = {}, []
    for name in names:
        argv, prepare, reads = programs[name]
        def cold_start(prepare=prepare, reads=reads):
            if prepare:
                prepare()
            how.append(evict(reads))
        cold[name], _, _ = run(argv, cold_start)
    med = {name: statistics.median(t) for name, t in times.items()}
    cpu = {name: statistics.median(t) for name, t in cpus.items()}
    results[n] = med
    print(f"  {'program':18s} {'median s':>9s} {'runs':>28s} {'cpu s':>8s} {'cold s':>8s} {'peak MB':>8s} "
          f"{'B an op':>8s}")
    for name in names:
        runs = " ".join(f"{t:.3f}" for t in times[name])
        peak = max(peaks[name])
        print(f"  {name:18s} {med[name]:9.3f} {runs:>28s} {cpu[name]:8.3f} {cold[name]:8.3f} {peak / 1e6:8.1f} "
              f"{peak / n:8.0f}")
    print(f"  cold runs: {how[-1]}")
    # The ratios of the wall times, then of the processor times: on a loaded machine the second is the steadier.
    for what, t in (("time", med), ("processor", cpu)):
        q = t["quillmont"]
        print(f"  ratios ({what}): quillmont / hledger {q / t['hledger bal -M']:.4f} (x{t['hledger bal -M'] / q:.0f}), "
              f"/ ledger {q / t['ledger reg -M']:.4f} (x{t['ledger reg -M'] / q:.0f}), "
              f"/ floor x{q / t['floor (sumbytes)']:.2f}; cache / operations {t['quillmont cache'] / q:.3f}; "
              f"first opening / operations {t['quillmont first'] / q:.3f}")
    walk = output([tool, "walk", book, "5"]).split()
    walked, headers, walked_cpu, headers_cpu = float(walk[1]), float(walk[4]), float(walk[8]), float(walk[11])
    print(f"  the opening's check of every slot {walked:.1f} ms, one pass over the slots' block headers of the same "
          f"mapped files {headers:.1f} ms: x{walked / headers:.2f}; processor {walked_cpu:.1f} and "
          f"{headers_cpu:.1f} ms: x{walked_cpu / headers_cpu:.2f} (medians of 5 rounds, each file mapped afresh)")
    if n >= 1000000:
        print(f"  targets at {n:,}: quillmont <= 0.01 of hledger's and of ledger's time, <= x3 the floor, peak memory "
              f"<= 404 B an operation, the check of every slot within x2 of the pass over their headers; the cache's "
              f"share of the operations as measured (no target: every opening checks every slot first)")
if len(results) > 1:
    small, large = min(results), max(results)
    for name in ("quillmont", "quillmont cache"):
        exponent = math.log(results[large][name] / results[small][name]) / math.log(large / small)
        print(f"growth exponent of {name}, {small:,} to {large:,} operations: {exponent:.2f} (target <= 1.1)")
print(f"load at the end: {load()}")
sys.exit(1 if disagree else 0)
PYTHON
