#!/bin/sh
# The delete benchmark: times the permanent delete (TreeRemover::remove, through
# brimwell_delete_bench) against `rm -rf` on two trees, each run on a fresh tree, alternating, and
# prints the medians and the ratio to rm.
#
#   bench/delete.sh [--files N] [--flat N] [--pairs P] [--ram-ext4]
#
# --files N:   the realistic tree of make_tree.py with about N files (default 200000; 0 leaves it out).
# --flat N:    one folder of N empty files (default 1000000; 0 leaves it out).
# --pairs P:   pairs of runs per tree (default 5); which tool runs first alternates from pair to pair.
# --ram-ext4:  run on an ext4 file system made for the run on a loop device whose image lies in
#              /dev/shm (needs root): the file system's own work without the disk's (or other jobs')
#              writes.
#
# Environment: BRIMWELL_BUILD_DIR (default: build-bench in the repository),
# BRIMWELL_BENCH_DIR (default: /var/tmp/brimwell-bench).
set -eu

files=200000
flat=1000000
pairs=5
ram=no
while [ $# -gt 0 ]; do
    case "$1" in
    --files) files="$2"; shift 2 ;;
    --flat) flat="$2"; shift 2 ;;
    --pairs) pairs="$2"; shift 2 ;;
    --ram-ext4) ram=yes; shift ;;
    *) echo "usage: bench/delete.sh [--files N] [--flat N] [--pairs P] [--ram-ext4]" >&2; exit 2 ;;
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
work=$base
if [ "$ram" = yes ]; then
    image=/dev/shm/brimwell-delete-bench.img
    work=$base/delete-ext4
    mkdir -p "$work"
    trap 'umount "$work" 2>/dev/null || true; rm -f "$image"' EXIT
    truncate -s 4G "$image"
    mkfs.ext4 -q -F -N $((files * 2 + flat + 10000)) "$image"
    mount -o loop "$image" "$work"
fi
tree=$work/delete-tree
rm -rf "$tree"

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# make_fresh KIND COUNT: builds the tree at $tree and writes it to disk.
make_fresh() {
    if [ "$1" = realistic ]; then
        python3 "$here/make_tree.py" "$tree" "$2" >/dev/null
    else
        python3 - "$tree" "$2" <<'EOF'
import os, sys
folder, count = sys.argv[1], int(sys.argv[2])
os.makedirs(folder)
for index in range(count):
    os.close(os.open(os.path.join(folder, "f%07d.tmp" % index), os.O_WRONLY | os.O_CREAT, 0o644))
EOF
    fi
    sync
}

# run_one TOOL KIND COUNT RESULTS: removes a fresh tree with TOOL and appends its time (microseconds),
# and for the delete its peak memory.
run_one() {
    make_fresh "$2" "$3"
    start=$(now_ns)
    if [ "$1" = rm ]; then
        rm -rf "$tree"
        end=$(now_ns)
    else
        out=$("$bench" "$tree")
        end=$(now_ns)
        echo "rss $(echo "$out" | sed -n 's/^peak_rss_kb: //p')" >>"$4"
    fi
    if [ -e "$tree" ]; then
        echo "$1 left $tree behind" >&2
        exit 1
    fi
    echo "$1 $(( (end - start) / 1000 ))" >>"$4"
}

# measure LABEL KIND COUNT: runs the pairs and prints the label's result lines.
measure() {
    results=$(mktemp "$base/delete-results.XXXXXX")
    pair=0
    while [ "$pair" -lt "$pairs" ]; do
        if [ $((pair % 2)) -eq 0 ]; then
            run_one rm "$2" "$3" "$results"
            run_one brimwell "$2" "$3" "$results"
        else
            run_one brimwell "$2" "$3" "$results"
            run_one rm "$2" "$3" "$results"
        fi
        pair=$((pair + 1))
    done
    rm_ms=$(awk '$1 == "rm" { printf "%.1f\n", $2 / 1000 }' "$results" | median)
    own_ms=$(awk '$1 == "brimwell" { printf "%.1f\n", $2 / 1000 }' "$results" | median)
    # The ratio within each pair (its two runs were next to each other), then their median.
    ratios=$(awk '$1 == "rm" { r[++n] = $2 } $1 == "brimwell" { b[++m] = $2 }
                  END { for (i = 1; i <= n; i++) printf "%.3f\n", b[i] / r[i] }' "$results")
    ratio=$(echo "$ratios" | median)
    rss=$(awk '$1 == "rss" && $2 > max { max = $2 } END { print max + 0 }' "$results")
    rm -f "$results"
    echo "$1: $3 files, pair ratios: $(echo "$ratios" | tr '\n' ' ')load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
    echo "${1}_rm_ms: $rm_ms"
    echo "${1}_brimwell_ms: $own_ms"
    echo "${1}_ratio_vs_rm: $ratio"
    echo "${1}_peak_rss_kb: $rss"
}

echo "pairs: $pairs, file system: $(findmnt -n -o FSTYPE,OPTIONS -T "$work"), cores: $(nproc), load: $(cut -d' ' -f1-3 /proc/loadavg)" >&2
if [ "$files" -gt 0 ]; then
    measure tree realistic "$files"
fi
if [ "$flat" -gt 0 ]; then
    measure flat flat "$flat"
fi
