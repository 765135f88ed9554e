#!/bin/sh
# The sizing benchmark: builds synthetic developer trees under /var/tmp, then times DirectorySizer::sizes,
# the reference fts walk (FtsWalk), `du -s -l` and `gdu` on each, warm and alternating, and prints the
# medians and the sizer's ratios to the other three.
#
#   bench/run.sh [--files N[,N...]] [--runs R] [--keep]
#
# Environment: BRIMWELL_BUILD_DIR (default: build-bench in the repository),
# BRIMWELL_BENCH_DIR (default: /var/tmp/brimwell-bench).
set -eu

sizes=150000,500000
runs=9
keep=no
while [ $# -gt 0 ]; do
    case "$1" in
    --files) sizes="$2"; shift 2 ;;
    --runs) runs="$2"; shift 2 ;;
    --keep) keep=yes; shift ;;
    *) echo "usage: bench/run.sh [--files N[,N...]] [--runs R] [--keep]" >&2; exit 2 ;;
    esac
done

here=$(cd "$(dirname "$0")" && pwd)
repo=$(dirname "$here")
build=${BRIMWELL_BUILD_DIR:-$repo/build-bench}
base=${BRIMWELL_BENCH_DIR:-/var/tmp/brimwell-bench}

if ! command -v gdu >/dev/null 2>&1; then
    echo "installing gdu" >&2
    apt-get install -y --no-install-recommends gdu >/dev/null
fi

if [ ! -f "$build/build.ninja" ]; then
    cmake -S "$repo" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
if ! log=$(cmake --build "$build" --target brimwell_sizing_bench 2>&1); then
    echo "$log" >&2
    exit 1
fi
bench=$build/bench/brimwell_sizing_bench

now_ns() { date +%s%N; }
median() { sort -n | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else printf "%.2f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.2f\n", a / b }'; }

for files in $(echo "$sizes" | tr ',' ' '); do
    tree=$base/tree-$files
    if [ ! -d "$tree" ]; then
        echo "building $tree" >&2
        mkdir -p "$base"
        rm -rf "$tree.partial"
        python3 "$here/make_tree.py" "$tree.partial" "$files" >&2
        mv "$tree.partial" "$tree"
    fi

    # Warm the cache once with each tool.
    "$bench" "$tree" >/dev/null
    "$bench" --walk fts "$tree" >/dev/null
    du -s -l "$tree" >/dev/null
    gdu -n -p -s --no-prefix "$tree" >/dev/null

    results=$(mktemp "$base/results.XXXXXX")
    rss=0
    rss_fts=0
    bytes=0
    bytes_fts=0
    load_start=$(cut -d' ' -f1-3 /proc/loadavg)
    i=0
    while [ "$i" -lt "$runs" ]; do
        out=$("$bench" "$tree")
        echo "sizer $(echo "$out" | sed -n 's/^ms: //p')" >>"$results"
        bytes=$(echo "$out" | sed -n 's/^bytes: //p')
        run_rss=$(echo "$out" | sed -n 's/^peak_rss_kb: //p')
        [ "$run_rss" -gt "$rss" ] && rss=$run_rss

        out=$("$bench" --walk fts "$tree")
        echo "fts $(echo "$out" | sed -n 's/^ms: //p')" >>"$results"
        bytes_fts=$(echo "$out" | sed -n 's/^bytes: //p')
        run_rss=$(echo "$out" | sed -n 's/^peak_rss_kb: //p')
        [ "$run_rss" -gt "$rss_fts" ] && rss_fts=$run_rss

        start=$(now_ns); du -s -l "$tree" >/dev/null; end=$(now_ns)
        echo "du $(( (end - start) / 1000 ))" >>"$results"

        start=$(now_ns); gdu -n -p -s --no-prefix "$tree" >/dev/null; end=$(now_ns)
        echo "gdu $(( (end - start) / 1000 ))" >>"$results"
        i=$((i + 1))
    done
    load_end=$(cut -d' ' -f1-3 /proc/loadavg)

    oracle=$(find "$tree" -type f -printf '%b\n' | awk '{ s += $1 } END { printf "%.0f\n", s * 512 }')
    sizer_ms=$(awk '$1 == "sizer" { print $2 }' "$results" | median)
    fts_ms=$(awk '$1 == "fts" { print $2 }' "$results" | median)
    du_ms=$(awk '$1 == "du" { printf "%.2f\n", $2 / 1000 }' "$results" | median)
    gdu_ms=$(awk '$1 == "gdu" { printf "%.2f\n", $2 / 1000 }' "$results" | median)
    rm -f "$results"

    # Context on standard error; the result lines alone on standard output.
    {
        echo "files: $files, runs: $runs, cores: $(nproc), load before: $load_start, after: $load_end"
        echo "bytes (sizer): $bytes, bytes (fts walk): $bytes_fts, bytes (find oracle): $oracle"
    } >&2
    echo "files: $files"
    echo "sizer_ms: $sizer_ms"
    echo "fts_ms: $fts_ms"
    echo "du_ms: $du_ms"
    echo "gdu_ms: $gdu_ms"
    echo "sizer_vs_fts: $(ratio "$sizer_ms" "$fts_ms")"
    echo "gdu_vs_sizer: $(ratio "$gdu_ms" "$sizer_ms")"
    echo "du_vs_sizer: $(ratio "$du_ms" "$sizer_ms")"
    if [ "$bytes" = "$oracle" ]; then echo "bytes_match_find: yes"; else echo "bytes_match_find: no"; fi
    echo "peak_rss_kb: $rss"
    echo "peak_rss_kb_fts: $rss_fts"

    if [ "$keep" = no ]; then
        rm -rf "$tree"
    fi
done
