#!/usr/bin/python3
"""The game's assets as the browser build packs them: python3 web/pack_assets.py ASSETS OUT CACHE

A copy of ASSETS in OUT (made anew) without what the game never reads in a browser (the desktop window's
icon), with every PNG recompressed losslessly by optipng: the same pixels in the same colour type and bit
depth (decoded and compared here before a smaller file is used), in fewer bytes. Each result is kept in
CACHE under the hash of its input, so a build recompresses only pictures that changed. optipng's output
depends only on its input and options, so the pack is the same on every machine with the same optipng.
"""
import concurrent.futures
import hashlib
import os
import shutil
import subprocess
import sys

from PIL import Image

# Read only by the desktop build (its window's icon).
NOT_ON_THE_WEB = {os.path.join("res", "appicon.png")}
OPTIPNG = ["optipng", "-quiet", "-o2", "-nc", "-nb", "-np"]


def same_pixels(a, b):
    with Image.open(a) as x, Image.open(b) as y:
        return x.mode == y.mode and x.size == y.size and x.tobytes() == y.tobytes()


def recompress(src, cache):
    data = open(src, "rb").read()
    key = hashlib.sha256(data + " ".join(OPTIPNG).encode()).hexdigest()
    kept = os.path.join(cache, key + ".png")
    if not os.path.exists(kept):
        trial = kept + ".trial-%d" % os.getpid()
        subprocess.run(OPTIPNG + ["-out", trial, src], check=True)
        if not same_pixels(src, trial):
            os.remove(trial)
            raise RuntimeError("optipng changed the pixels of %s" % src)
        if os.path.getsize(trial) >= len(data):
            shutil.copyfile(src, trial)
        os.replace(trial, kept)
    return kept


def main(assets, out, cache):
    if shutil.which("optipng") is None:
        sys.exit("pack_assets: optipng is missing (apt-get install optipng)")
    shutil.rmtree(out, ignore_errors=True)
    os.makedirs(cache, exist_ok=True)
    pictures, before, after = [], 0, 0
    for folder, _, names in os.walk(assets):
        for name in sorted(names):
            src = os.path.join(folder, name)
            rel = os.path.relpath(src, assets)
            if rel in NOT_ON_THE_WEB:
                continue
            dst = os.path.join(out, rel)
            os.makedirs(os.path.dirname(dst), exist_ok=True)
            if name.endswith(".png"):
                pictures.append((src, dst))
            else:
                shutil.copyfile(src, dst)
    with concurrent.futures.ThreadPoolExecutor(max_workers=min(8, os.cpu_count() or 2)) as pool:
        for (src, dst), kept in zip(pictures, pool.map(lambda p: recompress(p[0], cache), pictures)):
            shutil.copyfile(kept, dst)
            before += os.path.getsize(src)
            after += os.path.getsize(dst)
    # What the pack holds, rewritten only when that changes: the game's link depends on it.
    listing = "".join("%s %s\n" % (hashlib.sha256(open(os.path.join(root, n), "rb").read()).hexdigest(),
                                    os.path.relpath(os.path.join(root, n), out))
                      for root, _, names in sorted(os.walk(out)) for n in sorted(names))
    stamp = out.rstrip("/") + ".list"
    if not os.path.exists(stamp) or open(stamp).read() != listing:
        with open(stamp, "w") as fh:
            fh.write(listing)
    print("pack_assets: %d PNGs, %d KiB -> %d KiB" % (len(pictures), before // 1024, after // 1024))


if __name__ == "__main__":
    if len(sys.argv) != 4:
        sys.exit("usage: web/pack_assets.py ASSETS OUT CACHE")
    main(*sys.argv[1:])
