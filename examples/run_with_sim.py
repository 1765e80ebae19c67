"""Runs a program against a freshly started simulator and returns the program's status.

    python3 examples/run_with_sim.py build/sim/tarsel-sim examples/tour.py [args...]
    python3 examples/run_with_sim.py build/sim/tarsel-sim build/examples/cpp/get_status

A .py program runs with this interpreter, anything else as an executable. The simulator runs
with --quiet; the program starts once it has printed "ready" and the simulator is stopped
(SIGINT) when the program ends, whatever its outcome.
"""
import signal
import subprocess
import sys
import threading


def main(argv):
    if len(argv) < 3:
        print(__doc__.strip(), file=sys.stderr)
        return 2
    sim_path, program, *args = argv[1:]
    sim = subprocess.Popen([sim_path, "--quiet"], stdout=subprocess.PIPE, text=True)
    try:
        ready = threading.Event()

        def watch(lines):
            for line in lines:
                if line.strip() == "ready":
                    ready.set()
            # Reading on keeps the pipe from filling; nothing else is printed with --quiet.

        threading.Thread(target=watch, args=(sim.stdout,), daemon=True).start()
        # A simulator that exits early (bad build, DDS failure) must not leave us waiting forever.
        for _ in range(200):
            if ready.wait(0.05) or sim.poll() is not None:
                break
        if not ready.is_set():
            print(f"run_with_sim: {sim_path} did not become ready", file=sys.stderr)
            return 1
        command = [sys.executable, program] if program.endswith(".py") else [program]
        return subprocess.call([*command, *args])
    finally:
        if sim.poll() is None:
            sim.send_signal(signal.SIGINT)
            try:
                sim.wait(timeout=10)
            except subprocess.TimeoutExpired:
                sim.kill()
                sim.wait()


if __name__ == "__main__":
    sys.exit(main(sys.argv))
