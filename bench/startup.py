#!/usr/bin/env python3
"""Start-up of Tavrin with the real history against a bare Qt main window with one table view.

Each run launches the program and waits until its main window is mapped and viewable on the X display,
then kills it. Both programs are measured in the same run, alternately. Needs an X display (run it under
xvfb-run) and xwininfo.

    xvfb-run -a -s "-screen 0 1280x1024x24" bench/startup.py build-h [runs]
"""
import os
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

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


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build")
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 10
    with tempfile.TemporaryDirectory() as folder:
        # A copy of the program folder: the program writes update.ini there at every start.
        app_dir = os.path.join(folder, "Tavrin")
        shutil.copytree(os.path.join(build, "Tavrin"), app_dir)
        settings = os.path.join(app_dir, "YarvSet.ini")
        if os.path.exists(settings):
            os.remove(settings)
        tavrin = os.path.join(app_dir, "Tavrin")
        bare = os.path.join(build, "bench", "bare_window")
        measure(tavrin, CAPTION, app_dir)  # warms the file cache
        measure(bare, BARE_CAPTION, folder)
        main_times, bare_times = [], []
        for _ in range(runs):
            main_times.append(measure(tavrin, CAPTION, app_dir))
            bare_times.append(measure(bare, BARE_CAPTION, folder))
    main_median = statistics.median(main_times)
    bare_median = statistics.median(bare_times)
    print(f"Tavrin, real history: median {main_median:.3f} s (min {min(main_times):.3f}, max {max(main_times):.3f})")
    print(f"bare main window:     median {bare_median:.3f} s (min {min(bare_times):.3f}, max {max(bare_times):.3f})")
    print(f"ratio: {main_median / bare_median:.2f}")


if __name__ == "__main__":
    main()
