#!/usr/bin/env python3
"""Start-up of Tavrin with the real history against a bare Qt main window with one table view, the start
with 100,000 interval schemes in UserSet/Areas.txt against the start with none (goal: at most 1.2 times), and the
start with 10 MB each of interval, matrix and expression schemes (bench/makeSchemeFiles.py; goal: at most 1.5 s).

Each run launches the program and waits until its main window is mapped and viewable on the X display,
then kills it. All are measured in the same run, alternately. Needs an X display (run it under xvfb-run) and
xwininfo. The programs hold the single-instance lock in a runtime folder of the run's own, so that a Tavrin
running elsewhere does not stop them.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.py build-h [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

import makeSchemeFiles

CAPTION = "Tavrin - www.tavrin.example"
BARE_CAPTION = "bare window"


def viewable(caption):
    result = subprocess.run(["xwininfo", "-name", caption], capture_output=True, text=True)
    return result.returncode == 0 and "IsViewable" in result.stdout


def launch(program, caption, cwd):
    """Seconds from the launch until the window is viewable; None when the program could not reach the display."""
    start = time.monotonic()
    process = subprocess.Popen([program], cwd=cwd, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, text=True)
    try:
        while not viewable(caption):
            if process.poll() is not None:
                errors = process.stderr.read()
                if "could not connect to display" in errors:
                    return None
                raise RuntimeError(f"{program} ended before its window was shown: {errors}")
            time.sleep(0.005)
        return time.monotonic() - start
    finally:
        process.kill()
        process.wait()
        # The server is still freeing the killed program's resources: the next launch waits for it.
        while viewable(caption):
            time.sleep(0.01)
        time.sleep(0.05)


def measure(program, caption, cwd):
    for _ in range(5):
        seconds = launch(program, caption, cwd)
        if seconds is not None:
            return seconds
    raise RuntimeError(f"{program} could not reach the display")


def write_area_schemes(path, count):
    """Interval schemes of two zones each, as the interval manager writes them."""
    parts = []
    for n in range(1, count + 1):
        parts.append(f"[Area{n}]\r\nName=方案{n}\r\naCount=2\r\naName1=A\r\naNo1=1 2 3 4 5\r\n"
                     f"aName2=B\r\naNo2=20 21 22 23\r\n")
    parts.append("[Used]\r\nidx=1\r\n")
    with open(path, "wb") as f:
        f.write("".join(parts).encode("gbk"))


def program_copy(build, folder, name):
    # A copy of the program folder: the program writes update.ini there at every start.
    app_dir = os.path.join(folder, name)
    shutil.copytree(os.path.join(build, "Tavrin"), app_dir)
    settings = os.path.join(app_dir, "YarvSet.ini")
    if os.path.exists(settings):
        os.remove(settings)
    return app_dir


def report(label, times):
    median = statistics.median(times)
    print(f"{label} median {median:.3f} s (min {min(times):.3f}, max {max(times):.3f})")
    return median


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with tempfile.TemporaryDirectory() as folder:
        runtime = os.path.join(folder, "runtime")
        os.mkdir(runtime, 0o700)
        os.environ["XDG_RUNTIME_DIR"] = runtime
        app_dir = program_copy(build, folder, "Tavrin")
        schemes_dir = program_copy(build, folder, "TavrinSchemes")
        os.makedirs(os.path.join(schemes_dir, "UserSet"), exist_ok=True)
        write_area_schemes(os.path.join(schemes_dir, "UserSet", "Areas.txt"), 100000)
        big_dir = program_copy(build, folder, "TavrinBigFiles")
        makeSchemeFiles.write_all(big_dir, 10)
        tavrin = os.path.join(app_dir, "Tavrin")
        tavrin_schemes = os.path.join(schemes_dir, "Tavrin")
        tavrin_big = os.path.join(big_dir, "Tavrin")
        bare = os.path.join(build, "bench", "bare_window")
        measure(tavrin, CAPTION, app_dir)  # warms the file cache
        measure(tavrin_schemes, CAPTION, schemes_dir)
        measure(bare, BARE_CAPTION, folder)
        measure(tavrin_big, CAPTION, big_dir)
        main_times, scheme_times, bare_times, big_times = [], [], [], []
        for _ in range(runs):
            main_times.append(measure(tavrin, CAPTION, app_dir))
            scheme_times.append(measure(tavrin_schemes, CAPTION, schemes_dir))
            bare_times.append(measure(bare, BARE_CAPTION, folder))
            big_times.append(measure(tavrin_big, CAPTION, big_dir))
    main_median = report("Tavrin, real history:           ", main_times)
    bare_median = report("bare main window:               ", bare_times)
    print(f"ratio: {main_median / bare_median:.2f}")
    scheme_median = report("Tavrin, 100,000 interval schemes:", scheme_times)
    print(f"ratio to the start without schemes: {scheme_median / main_median:.2f} (goal at most 1.2)")
    big_median = report("Tavrin, 3 scheme files of 10 MB:", big_times)
    print(f"ratio to the start without schemes: {big_median / main_median:.2f} (goal: its median at most 1.5 s)")


if __name__ == "__main__":
    main()
