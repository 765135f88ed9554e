#!/usr/bin/env python3
"""Makes the large home of the UI stall benchmark from a copy of the demo home.

    make_large_home.py DEMO_HOME LARGE_HOME

Copies DEMO_HOME to LARGE_HOME (hard links kept, `cp -a`), then adds what the rules find one
entry at a time: 1,500 Homebrew downloads (children of ~/Library/Caches/Homebrew), 400 temporary
folders (children of $TMPDIR, which is LARGE_HOME/var/folders/zz/T) and 300 DerivedData folders
(children of ~/Library/Developer/Xcode/DerivedData). The sizes are fixed by a seeded generator,
so every large home holds the same bytes.
"""
import os, random, shutil, string, subprocess, sys

HOMEBREW_DOWNLOADS = 1500
TEMPORARY_FOLDERS = 400
DERIVED_DATA_FOLDERS = 300


def write(path, size):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "wb") as f:
        f.write(b"\x5a" * size)


def main():
    if len(sys.argv) != 3:
        sys.exit("usage: make_large_home.py DEMO_HOME LARGE_HOME")
    demo, large = (os.path.abspath(p) for p in sys.argv[1:])
    if os.path.exists(large):
        shutil.rmtree(large)
    subprocess.run(["cp", "-a", demo, large], check=True)
    rng = random.Random(15)

    brew = os.path.join(large, "Library", "Caches", "Homebrew")
    for i in range(HOMEBREW_DOWNLOADS):
        name = f"{''.join(rng.choices(string.hexdigits.lower(), k=64))}--formula{i:04d}--1.{i % 40}.0.arm64_sonoma.bottle.tar.gz"
        write(os.path.join(brew, name), rng.randrange(4_096, 262_144))

    tmp = os.path.join(large, "var", "folders", "zz", "T")
    for i in range(TEMPORARY_FOLDERS):
        folder = os.path.join(tmp, f"bench-tmp.{''.join(rng.choices(string.ascii_letters + string.digits, k=8))}")
        for j in range(rng.randrange(1, 4)):
            write(os.path.join(folder, f"part{j}.tmp"), rng.randrange(1_024, 65_536))

    derived = os.path.join(large, "Library", "Developer", "Xcode", "DerivedData")
    for i in range(DERIVED_DATA_FOLDERS):
        folder = os.path.join(derived, f"Project{i:03d}-{''.join(rng.choices(string.ascii_lowercase, k=28))}")
        write(os.path.join(folder, "info.plist"), 512)
        for j in range(rng.randrange(2, 6)):
            write(os.path.join(folder, "Build", "Intermediates.noindex", f"obj{j}.o"), rng.randrange(8_192, 131_072))
    print(f"large home ready: {large}")


if __name__ == "__main__":
    main()
