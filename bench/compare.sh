#!/usr/bin/env bash
# Quillmont beside ledger and hledger on one seeded book: 1 x 10,000, 10 x 10,000 and 100 x 10,000 operations (the
# totals benchmarks' book, bench/BenchTotalsBook.h) written as a company file with its accounts and as the same
# ledger journal. For each size: every program's totals by category and month checked to agree (exit 1 when they do
# not), then, pair by pair, each a process of its own and timed with its peak memory: Quillmont's open + totals +
# close from the operations and from the totals cache (bench_compare totals), `ledger -f J reg -M`,
# `hledger -f J bal -M`, and the byte floor (every byte of the company's files summed once, bench_compare sumbytes).
# Prints the medians, the ratios and their targets, with the machine's load.
# Usage: bash bench/compare.sh [pairs (3)] [sizes as ACCOUNTSxOPERATIONS, e.g. 1x10000 10x10000]
# Debian's ledger and hledger are installed first when missing (as root, through apt-get). QLM_BENCH_JOBS sets the
# build's jobs (4 by default); QLM_COMPARE_FOLDER the folder the books are written in (a temporary one by default).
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
python3 - "$folder" build/bench/bench_compare "$@" << 'EOF'
import csv, io, math, os, statistics, subprocess, sys, time

folder, tool = sys.argv[1], os.path.abspath(sys.argv[2])
pairs = int(sys.argv[3]) if len(sys.argv) > 3 else 3
sizes = [tuple(int(n) for n in s.split("x")) for s in sys.argv[4:]] or [(1, 10000), (10, 10000), (100, 10000)]

def load():
    return " ".join(open("/proc/loadavg").read().split()[:3])

def run(argv):
    """Wall seconds and peak resident bytes of one process, its output thrown away."""
    start = time.perf_counter()
    child = subprocess.Popen(argv, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    _, status, usage = os.wait4(child.pid, 0)
    wall = time.perf_counter() - start
    if status != 0:
        sys.exit(f"{' '.join(argv)} ended with status {status}")
    return wall, usage.ru_maxrss * 1024

def output(argv):
    return subprocess.run(argv, check=True, capture_output=True, text=True).stdout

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
    company = sum(os.path.getsize(os.path.join(book, f)) for f in os.listdir(book) if not f.endswith(".journal"))
    # The totals of every program, the same to the cent.
    seen = {
        "quillmont (operations)": totals_of(output([tool, "totals", book, "operations"]).splitlines()),
        "quillmont (cache)": totals_of(output([tool, "totals", book, "cache"]).splitlines()),
        "ledger": totals_of(output(["ledger", "-f", journal, "reg", "-M", "Categories", "--format",
                                    '%(format_date(date, "%Y-%m")) %(account) %(quantity(amount))\n']).splitlines()),
        "hledger": hledger_totals(output(["hledger", "-f", journal, "bal", "-M", "Categories", "-O", "csv"])),
    }
    first = seen["quillmont (operations)"]
    for name, figures in seen.items():
        differ = sorted(k for k in set(first) | set(figures) if first.get(k, 0) != figures.get(k, 0))
        if differ:
            disagree = True
            print(f"{n:,} operations: {name}'s totals differ from Quillmont's in {len(differ)} of "
                  f"{len(first)} category months, e.g. {differ[0]}: {figures.get(differ[0], 0)} against "
                  f"{first.get(differ[0], 0)} cents")
    print(f"{n:,} operations ({accounts} x {operations:,}): {len(first)} category months, the same in every "
          f"program{'' if not disagree else ' but those above'}; company files {company / 1e6:.1f} MB, "
          f"journal {os.path.getsize(journal) / 1e6:.1f} MB")
    programs = {
        "quillmont": [tool, "totals", book, "operations"],
        "quillmont cache": [tool, "totals", book, "cache"],
        "ledger reg -M": ["ledger", "-f", journal, "reg", "-M"],
        "hledger bal -M": ["hledger", "-f", journal, "bal", "-M"],
        "floor (sumbytes)": [tool, "sumbytes", book],
    }
    times = {name: [] for name in programs}
    peaks = {name: [] for name in programs}
    names = list(programs)
    for p in range(pairs):
        # Each pair in its own order, so that the machine's load weighs on all alike.
        for name in names[p % len(names):] + names[:p % len(names)]:
            wall, peak = run(programs[name])
            times[name].append(wall)
            peaks[name].append(peak)
    med = {name: statistics.median(t) for name, t in times.items()}
    results[n] = med
    print(f"  {'program':18s} {'median s':>9s} {'runs':>28s} {'peak MB':>8s} {'B an op':>8s}")
    for name in names:
        runs = " ".join(f"{t:.3f}" for t in times[name])
        peak = max(peaks[name])
        print(f"  {name:18s} {med[name]:9.3f} {runs:>28s} {peak / 1e6:8.1f} {peak / n:8.0f}")
    q = med["quillmont"]
    print(f"  ratios: quillmont / hledger {q / med['hledger bal -M']:.4f} (x{med['hledger bal -M'] / q:.0f}), "
          f"/ ledger {q / med['ledger reg -M']:.4f} (x{med['ledger reg -M'] / q:.0f}), "
          f"/ floor x{q / med['floor (sumbytes)']:.2f}; cache / operations {med['quillmont cache'] / q:.3f}")
    if n >= 1000000:
        print(f"  targets at {n:,}: quillmont <= 0.01 of hledger's and of ledger's time, <= x3 the floor, the cache "
              f"<= 0.33 of the operations as a whole process, peak memory <= 404 B an operation")
if len(results) > 1:
    small, large = min(results), max(results)
    for name in ("quillmont", "quillmont cache"):
        exponent = math.log(results[large][name] / results[small][name]) / math.log(large / small)
        print(f"growth exponent of {name}, {small:,} to {large:,} operations: {exponent:.2f} (target <= 1.1)")
print(f"load at the end: {load()}")
sys.exit(1 if disagree else 0)
EOF
