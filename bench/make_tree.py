#!/usr/bin/env python3
"""Builds a synthetic developer tree for the sizing benchmark.

    make_tree.py TREE FILES

About FILES regular files (small, 100 to 6,000 bytes), laid out like a developer's disk:
projects with node_modules nested three levels deep (most of the files), a few flat cache
folders with thousands of files each, deep single-chain folders, and a pnpm-like store whose
files are hard-linked into the projects. Deterministic for a given FILES.
"""
import os
import random
import sys


def main():
    tree, total = sys.argv[1], int(sys.argv[2])
    rng = random.Random(20240601)
    blob = bytes(rng.getrandbits(8) for _ in range(8192))
    made = 0

    def write(path):
        nonlocal made
        fd = os.open(path, os.O_WRONLY | os.O_CREAT | os.O_TRUNC, 0o644)
        os.write(fd, blob[: rng.randint(100, 6000)])
        os.close(fd)
        made += 1

    flat_files = total // 10
    deep_files = total // 20
    store_files = total // 40
    linked = total // 20  # hard links into the projects, each a regular file of its own

    # Flat cache folders, 2,000 files each.
    for index in range(flat_files):
        folder = os.path.join(tree, "caches", "flat-%d" % (index // 2000))
        if index % 2000 == 0:
            os.makedirs(folder, exist_ok=True)
        write(os.path.join(folder, "%08x.cache" % index))

    # Deep chains: 40 levels, a few files per level.
    chain = 0
    while made < flat_files + deep_files:
        folder = os.path.join(tree, "deep", "chain-%d" % chain)
        for level in range(40):
            folder = os.path.join(folder, "level-%d" % level)
            os.makedirs(folder, exist_ok=True)
            for item in range(3):
                if made < flat_files + deep_files:
                    write(os.path.join(folder, "part-%d.o" % item))
        chain += 1

    # The content store that the projects hard-link into.
    store = os.path.join(tree, "store", "v3", "files")
    store_paths = []
    for index in range(store_files):
        folder = os.path.join(store, "%02x" % (index % 256))
        os.makedirs(folder, exist_ok=True)
        path = os.path.join(folder, "%012x" % index)
        write(path)
        store_paths.append(path)

    # Projects: node_modules/<pkg>/{package.json,index.js,lib/*}, nested node_modules two more levels.
    links_made = 0
    project = 0
    package_number = 0

    def package(folder, depth):
        nonlocal package_number, links_made
        package_number += 1
        os.makedirs(os.path.join(folder, "lib"), exist_ok=True)
        write(os.path.join(folder, "package.json"))
        write(os.path.join(folder, "index.js"))
        for item in range(rng.randint(3, 9)):
            write(os.path.join(folder, "lib", "m%d.js" % item))
        if links_made < linked and store_paths:
            for item in range(2):
                target = store_paths[rng.randrange(len(store_paths))]
                os.link(target, os.path.join(folder, "lib", "shared-%d.js" % item))
                links_made += 1
        if depth < 2 and rng.random() < 0.5:
            for sub in range(rng.randint(1, 3)):
                package(os.path.join(folder, "node_modules", "dep-%d-%d" % (package_number, sub)), depth + 1)

    budget = total - linked
    while made < budget:
        modules = os.path.join(tree, "projects", "app-%d" % project, "node_modules")
        os.makedirs(modules, exist_ok=True)
        write(os.path.join(tree, "projects", "app-%d" % project, "package.json"))
        for index in range(200):
            if made >= budget:
                break
            name = "pkg-%d" % index if index % 7 else "@scope-%d/pkg-%d" % (index, index)
            package(os.path.join(modules, name), 0)
        project += 1

    # Whatever hard links are still due go into one more project.
    extra = os.path.join(tree, "projects", "linked", "node_modules", ".pnpm")
    os.makedirs(extra, exist_ok=True)
    while links_made < linked and store_paths:
        os.link(store_paths[links_made % len(store_paths)], os.path.join(extra, "l%d.js" % links_made))
        links_made += 1

    print("made %d files, %d of them extra hard links" % (made + links_made, links_made))


if __name__ == "__main__":
    main()
