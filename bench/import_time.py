"""Import cost of the module against a bare interpreter start, as medians over many runs.

Usage: PYTHONPATH=build/tarsel_sdk_py python3 bench/import_time.py [runs]
"""
import os
import statistics
import subprocess
import sys
import time


def median_ms(code, runs):
    samples = []
    for _ in range(runs):
        start = time.perf_counter()
        subprocess.run([sys.executable, "-c", code], check=True, env=os.environ)
        samples.append((time.perf_counter() - start) * 1000)
    return statistics.median(samples)


def main():
    runs = int(sys.argv[1]) if len(sys.argv) > 1 else 41
    bare = median_ms("pass", runs)
    loaded = median_ms("import tarsel_sdk_bindings", runs)
    print(f"interpreter start, median of {runs}: {bare:.2f} ms")
    print(f"start + import tarsel_sdk_bindings: {loaded:.2f} ms")
    print(f"import cost: {loaded - bare:.2f} ms")


if __name__ == "__main__":
    main()
