#!/usr/bin/env bash
# Configures a Release build in build/bench, builds the benchmarks and runs them.
# Without an argument, or with a folder (where the resource file benchmark writes its files, a temporary folder by
# default), every benchmark below runs in turn, each in a process of its own, then the list of those that did not
# end well. Each benchmark holds its figures to their targets through bench/BenchTarget.h, which prints a line
# "missed target: BENCHMARK: WHAT: FIGURE (target LIMIT)" for each one missed; every run, of one benchmark or of
# all, ends with the list of those lines. The exit status is 0 when every benchmark ended well and met every
# target, 1 when one did not end well, 2 when they all did but a target was missed. "basics" runs the resource
# file, list, dialog and menu benchmarks alone (in the folder given after it, if any). QLM_BENCH_JOBS sets the
# build's jobs (4 by default).
# "totals" runs the totals benchmark instead, on 10 and 100 accounts of 10,000 operations;
# "grouptotals" the group's totals over 100 accounts of 10,000 operations in euros and dollars.
# "moduletotals" the group module totalizers (by allocation and month, by category and allocation) over those accounts
#   with 20 allocations: building each, one 'CPTE' 7 kept current in both.
# "grouptresor" the group treasury's chart over those 100 accounts: its scale over 24 months, a screenful drawn;
#   then the group's schedule loaded from them.
# "copy" the copies of a 30,000-operation account and the cost of sub-operations (an optional folder after it);
# "sous" the sub-operations' cost alone, in accounts of 1,000, 15,000 and 60,000 operations (under 1,000 operations
#   spread through the account, the same work in both, and under any operation).
# "imports" runs the readers' and imports' benchmark (in the folder given after it, if any).
# "totaux" the totals by category of two accounts of 50,000 operations, every page drawn.
# "abc" another program's export of 100,000 operation lines over five accounts, read and built into new account files.
# "dialogs" the dialog build benchmark alone; "lists" the list screenful and appends alone.
# "dataviewer" the record list of 5,000 third parties: sorted load, search, one addition.
# "tables" the table cache fill and screenful alone.
# "labels" the label completion's candidates over a 60,000-operation account.
# "selection" the selection masks and detail filters over a 60,000-operation account (an account holds 65,535 at most).
# "statements" 100,000-line OFX (a tag a line, and on one line), QIF, CFONB and Debit-credit CSV statements
#   into an empty downloaded list.
# "zipped" zipped statements: one after 20,000 folder entries, one before 70,000 files of 1 KiB in a folder, each read as a
#   statement into an empty downloaded list (its first file unpacked alone, then the import).
# "register" an account's register over 12,500, 25,000 and 65,000 operations (rebuild, one change, one quick
#   search), with the growth exponent between the sizes (other sizes and a folder may follow).
# "detail" a detail list of 100,000 operations of two accounts (load by date, sort by label, last screenful).
# "tresor" the treasury simulation items of 100 category targets and 50 automatic operations.
# "registerview" a screenful of a 100,000-operation register drawn offscreen.
# "pasteimport" 10,000 text lines imported into the register of a 50,000-operation account.
# "registerimports" a QIF transaction of 2,000, 4,000 and 8,000 splits into the register; a text file and a QIF of
#   65,536 operations, one over an account's limit, refused before anything is made.
# "facture" a 200-line sales document's totals at 5 rates and a template of its 2,000 per-line variables.
# "factures" the group's list of 10,000 sales documents of 300 clients: rebuilt on client then date, one change, one
#   search; a keystroke in a 200-line document.
# "facturesexchange" 10,000 sales documents of 5 lines exported, imported back in one action, undone, printed to PDF.
# "rudavar" the group's accounts list over 1,000 account records (100 open) by bank: rebuild with every line, a
#   screenful offscreen.
# "comptereturn" back to a 50,000-operation register after ten changes made while another display showed.
# "compta" the FEC of two accounts of 50,000 operations.
# "comptareports" the trial balance of two accounts of 50,000 operations with openings from the year before.
# "plantable" the chart of accounts of 5,000 third parties in the group and two accounts rebuilt, every cell read.
# "immos" the fixed-assets table of 1,000 assets commissioned over 20 years: year ends found, every cell filled.
# "vat" the group's VAT return over 100 professional accounts of 1,000 operations over three years, monthly:
#   full load, one change up to the table refreshed.
# "comptetiers" a client's statement of 10,000 entries in two accounts of 5,000 operations, every page drawn.
# "sync" the workstations' synchronisation: 4,000 events (1,600 new third parties, 1,200 changed articles, 1,200
#   documents of 5 lines) over 1,500 third parties and 1,500 articles, sent to three stations, applied at one; and
#   at a quarter and a half of those sizes; then 10,000 events over the same records (7,200 documents).
# "internet" the internet reconciliation (2004) shown over 1,000 downloaded lines and 50,000 operations.
# "suivicroise" the group's cross table of 200 allocations by 60 categories over two accounts of 50,000
#   operations: first walk, a line mode switched, one change up to the table filled; "suivicroise affaires"
#   the same for 200 deals by 100 categories.
# "tiers" the clients by month of 1,000 clients over 10 accounts of 10,000 operations: first fill, a line mode
#   switched, "TTC" switched.
# "tierslists" one client's operations (the lower pane of a selected line) and the clients' outstanding amounts over
#   5,000 clients and two accounts of 50,000 operations.
set -euo pipefail
cd "$(dirname "$0")/.."
# The outermost run keeps what the benchmarks print and ends with the targets they missed.
if [ -z "${QLM_BENCH_GATHERED:-}" ]; then
  printed=$(mktemp)
  trap 'rm -f "$printed"' EXIT
  status=0
  QLM_BENCH_GATHERED=1 bash "$0" "$@" | tee "$printed" || status=$?
  if grep -q '^missed target: ' "$printed"; then
    echo "missed targets:"
    grep '^missed target: ' "$printed" | sed 's/^missed target: /  /'
    if [ "$status" -eq 0 ]; then status=2; fi
  else
    echo "no printed target missed"
  fi
  exit "$status"
fi
cmake -S . -B build/bench -G Ninja -DCMAKE_BUILD_TYPE=Release -DQLM_TESTS=OFF >/dev/null
# bench NAME ARGS...: builds benchmark NAME and runs it with ARGS.
jobs=${QLM_BENCH_JOBS:-4}
bench() {
  cmake --build build/bench --target "bench_$1" -j"$jobs"
  "build/bench/bench_$1" "${@:2}"
}
case "${1:-}" in
  copy) bench copy 30000 ${2:+"$2"}; exit 0 ;;
  sous)
    # Seven fresh processes a size, the sizes alternated so that the machine's
    # load weighs on both alike: the median and the best cost of each.
    cmake --build build/bench --target bench_copy -j"$jobs"
    for _ in 1 2 3 4 5 6 7; do
      for n in 1000 15000 60000; do build/bench/bench_copy sous "$n" ${2:+"$2"} | grep 'us each'; done
    done | python3 -c '
import math, re, statistics, sys
costs = {}
for line in sys.stdin:
    m = re.search(r"under (.*?): ([0-9.]+) us each \(processor ([0-9.]+) us\) in an account of ([0-9]+)", line)
    if m:
        costs.setdefault((m[1], int(m[4])), []).append((float(m[2]), float(m[3])))
for (parents, n), c in sorted(costs.items()):
    wall = [w for w, _ in c]
    cpu = [p for _, p in c]
    print(f"under {parents:16s}, account of {n:6d} operations: median {statistics.median(wall):.2f} us "
          f"(processor {statistics.median(cpu):.2f}), best {min(wall):.2f} us, worst {max(wall):.2f} us "
          f"({len(c)} runs)")
# The growth exponent of the best cost between consecutive sizes: 0 is a cost
# that does not grow with the account.
missed = []
for parents in sorted({p for p, _ in costs}):
    sizes = sorted(n for p, n in costs if p == parents)
    for a, b in zip(sizes, sizes[1:]):
        ca, cb = min(w for w, _ in costs[(parents, a)]), min(w for w, _ in costs[(parents, b)])
        print(f"under {parents:16s}, {a} to {b} operations: growth exponent {math.log(cb / ca) / math.log(b / a):.2f}")
    # The target, the same cost at every size: the runs cannot tell the sizes
    # apart, the best run at the largest size costing no more than the worst
    # at the smallest. A miss prints as bench/BenchTarget.h prints one.
    small, large = sizes[0], sizes[-1]
    worst, best = max(w for w, _ in costs[(parents, small)]), min(w for w, _ in costs[(parents, large)])
    ratio = best / worst
    mark = ", MISSED" if ratio > 1 else ""
    print(f"under {parents:16s}: the best run at {large} operations x{ratio:.2f} the worst at {small} "
          f"(target x1, the same cost at every size{mark})")
    if ratio > 1:
        missed.append(f"missed target: bench_copy sous: sub-operations added under {parents}, the best run at "
                      f"{large} operations against the worst at {small}: x{ratio:.2f} (target x1)")
for line in missed:
    print(line)
'
    exit 0 ;;
  lists) bench list_screenful; exit 0 ;;
  tables) bench tables; exit 0 ;;
  selection) bench selection 60000 "${@:2}"; exit 0 ;;
  dataviewer) bench data_viewer; exit 0 ;;
  register) bench register "${@:2}"; exit 0 ;;
  detail) bench detail 50000 "${@:2}"; exit 0 ;;
  compta) bench compta_export 50000 "${@:2}"; exit 0 ;;
  comptareports) bench compta_reports 50000 "${@:2}"; exit 0 ;;
  abc) bench abc_export 100000 "${@:2}"; exit 0 ;;
  totaux) bench totaux_report 50000 "${@:2}"; exit 0 ;;
  plantable) bench plan_table 5000 "${@:2}"; exit 0 ;;
  immos) bench immos 1000 "${@:2}"; exit 0 ;;
  tresor) bench tresor_simu 100 50 "${@:2}"; exit 0 ;;
  registerview) bench register_view; exit 0 ;;
  pasteimport) bench paste_import 50000 10000 "${@:2}"; exit 0 ;;
  registerimports) bench register_imports "${@:2}"; exit 0 ;;
  comptereturn) bench compte_return 50000 "${@:2}"; exit 0 ;;
  rudavar) bench rudavar "${@:2}"; exit 0 ;;
  labels) bench label_completion 60000 "${@:2}"; exit 0 ;;
  dialogs) bench dialog_build; exit 0 ;;
  totals) bench totals 10 10000; bench totals 100 10000; exit 0 ;;
  grouptotals) bench group_totals 100 10000 ${2:+"$2"}; exit 0 ;;
  grouptresor) bench group_tresor 100 10000 ${2:+"$2"}; exit 0 ;;
  moduletotals) bench module_totals 100 10000 ${2:+"$2"}; exit 0 ;;
  imports) bench imports "${@:2}"; exit 0 ;;
  statements) bench statements 100000 "${@:2}"; exit 0 ;;
  zipped) bench zipped_statements "${@:2}"; exit 0 ;;
  facture) bench facture "${@:2}"; exit 0 ;;
  factures) bench factures_list "${@:2}"; exit 0 ;;
  facturesexchange) bench factures_exchange "${@:2}"; exit 0 ;;
  vat) bench vat 100 1000 "${@:2}"; exit 0 ;;
  comptetiers) bench compte_tiers_report 5000 "${@:2}"; exit 0 ;;
  suivicroise)
    if [ "${2:-}" = affaires ]; then bench suivi_croise 50000 "" affaires; else bench suivi_croise 50000 "${@:2}"; fi
    exit 0 ;;
  sync)
    for tenths in 1 2 4; do bench sync "${2:--}" "$tenths"; done
    # 10,000 events over the records of four tenths: the rest are sales documents.
    bench sync "${2:--}" 4 10000
    exit 0 ;;
  tiers) bench tiers 10 10000 "${@:2}"; exit 0 ;;
  tierslists) bench tiers_lists 50000 "${@:2}"; exit 0 ;;
  internet) bench internet_display 50000 1000 "${@:2}"; exit 0 ;;
  basics)
    cmake --build build/bench --target bench_resource_file bench_list_screenful bench_dialog_build bench_menu_switch \
      -j"$jobs"
    build/bench/bench_resource_file "${@:2}"
    build/bench/bench_list_screenful
    build/bench/bench_dialog_build
    build/bench/bench_menu_switch
    exit 0 ;;
esac
# Every benchmark ("basics" holds the list and dialog ones), each in a shell of its own so that one that stops
# leaves the others to run.
cmake --build build/bench -j"$jobs"
failed=()
for name in basics tables dataviewer labels selection register registerview detail tresor pasteimport registerimports \
            comptereturn rudavar facture factures facturesexchange compta comptareports totaux comptetiers plantable immos \
            tiers tierslists suivicroise suivicroise-affaires internet statements zipped imports sync copy sous abc vat totals \
            grouptotals grouptresor moduletotals; do
  echo "=== bash bench/run.sh $name"
  case "$name" in
    basics) args=(basics "$@") ;;
    suivicroise-affaires) args=(suivicroise affaires) ;;
    *) args=("$name") ;;
  esac
  if ! bash "$0" "${args[@]}"; then
    failed+=("$name")
  fi
done
if [ "${#failed[@]}" -gt 0 ]; then
  echo "benchmarks that did not end well: ${failed[*]}"
  exit 1
fi
echo "every benchmark ran to its end"
