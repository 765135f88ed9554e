#!/bin/sh
# The delete benchmark: times the permanent delete (TreeRemover::remove, through
# brimwell_delete_bench) against `rm -rf` on fresh copies of two trees, alternating, and prints the
# medians and the ratio to rm.
#
#   bench/delete.sh [--files N] [--flat N] [--pairs P] [--keep]
#
# --files N: the realistic tree of make_tree.py with about N files (default 200000; 0 leaves it out).
# --flat N:  one folder of N empty files (default 1000000; 0 leaves it out).
# --pairs P: pairs of runs per tree (default 5); the first tool of a pair alternates.
# --keep:    keep the two source trees for the next run.
#
# Environment: BRIMWELL_BUILD_DIR (default: build-bench in the repository),
# BRIMWELL_BENCH_DIR (default: /var/tmp/brimwell-bench).
set -eu

files=200000
flat=1000000
pairs=5
keep=no
while [ $# -gt 0 ]; do
    case "$1" in
    --files) files="$2"; shift 2 ;;
    --flat) flat="$2"; shift 2 ;;
    --pairs) pairs="$2"; shift 2 ;;
    --keep) keep=yes; shift ;;
    *) echo "usage: bench/delete.sh [--files N] [--flat N] [--pairs P] [--keep]" >&2; exit 2 ;;
    esac
done

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${BRIMWELL_BUILD_DIR:-$repo/build-bench}
base=${BRIMWELL_BENCH_DIR:-/var/tmp/brimwell-bench}

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! log=$(cmake --build "$build" --target brimwell_delete_bench 2>&1); then
    echo "$log" >&2
    exit 1
fi
bench=$build/bench/brimwell_delete_bench

mkdir -p "$base"
copy=$base/delete-copy
rm -rf "$copy"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# make_source KIND COUNT DIR: builds the tree that every run copies, unless it is there already.
make_source() {
    [ -d "$3" ] && return 0
    echo "building $3" >&2
    rm -rf "$3.partial"
    if [ "$1" = realistic ]; then
        python3 "$here/make_tree.py" "$3.partial" "$2" >&2
    else
        python3 - "$3.partial" "$2" <<'EOF'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder)
for index in range(count):
    os.close(os.open(os.path.join(folder, "f%07d.tmp" % index), os.O_WRONLY | os.O_CREAT, 0o644))
EOF
    fi
    mv "$3.partial" "$3"
}

# run_one TOOL SOURCE RESULTS: removes a fresh copy of SOURCE with TOOL and appends its time.
run_one() {
    cp -a "$2" "$copy"
    sync
    start=$(now_ns)
    if [ "$1" = rm ]; then
        rm -rf "$copy"
        end=$(now_ns)
    else
        out=$("$bench" "$copy")
        end=$(now_ns)
        echo "rss $(echo "$out" | sed -n 's/^peak_rss_kb: //p')" >>"$3"
    fi
    if [ -e "$copy" ]; then
        echo "$1 left $copy behind" >&2
        exit 1
    fi
    echo "$1 $(( (end - start) / 1000 ))" >>"$3"
}

# measure LABEL KIND COUNT: builds the source, runs the pairs and prints the label's result lines.
measure() {
    source=$base/delete-$2-$3
    make_source "$2" "$3" "$source"
    results=$(mktemp "$base/delete-results.XXXXXX")
    pair=0
    while [ "$pair" -lt "$pairs" ]; do
        if [ $((pair % 2)) -eq 0 ]; then
            run_one rm "$source" "$results"
            run_one brimwell "$source" "$results"
        else
            run_one brimwell "$source" "$results"
            run_one rm "$source" "$results"
        fi
        pair=$((pair + 1))
    done
    rm_ms=$(awk '$1 == "rm" { printf "%.1f\n", $2 / 1000 }' "$results" | median)
    own_ms=$(awk '$1 == "brimwell" { printf "%.1f\n", $2 / 1000 }' "$results" | median)
    # The ratio of each pair (rm and the delete of the same pair ran next to each other), then the median.
    ratios=$(awk '$1 == "rm" { r[++n] = $2 } $1 == "brimwell" { b[++m] = $2 }
                  END { for (i = 1; i <= n; i++) printf "%.3f\n", b[i] / r[i] }' "$results")
    ratio=$(echo "$ratios" | median)
    rss=$(awk '$1 == "rss" && $2 > max { max = $2 } END { print max + 0 }' "$results")
    rm -f "$results"
    echo "$1: $3 files, pair ratios $(echo "$ratios" | tr '\n' ' ')load $(cut -d' ' -f1-3 /proc/loadavg)" >&2
    echo "${1}_rm_ms: $rm_ms"
    echo "${1}_brimwell_ms: $own_ms"
    echo "${1}_ratio_vs_rm: $ratio"
    echo "${1}_peak_rss_kb: $rss"
    if [ "$keep" = no ]; then
        rm -rf "$source"
    fi
}

echo "pairs: $pairs, cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
if [ "$files" -gt 0 ]; then
    measure tree realistic "$files"
fi
if [ "$flat" -gt 0 ]; then
    measure flat flat "$flat"
fi
