"""Opens the app in its window on a display of its own, goes to one page and saves what the
window shows as a PNG (ImageMagick's `import` reads the display). Run through `make screenshot`."""

import argparse
import os
import socket
import subprocess
import tempfile
import time
import urllib.request

from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

BROWSER_NAME = "Quorrel"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start_driver():
    port = free_port()
    server = subprocess.Popen(["WebKitWebDriver", f"--port={port}"],
                              stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    url = f"http://127.0.0.1:{port}"
    deadline = time.monotonic() + 20
    while True:
        try:
            urllib.request.urlopen(url + "/status", timeout=1).read()
            return server, url
        except OSError:
            if time.monotonic() > deadline or server.poll() is not None:
                server.kill()
                raise SystemExit("screenshot: WebKitWebDriver did not start")
            time.sleep(0.05)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--executable", required=True)
    parser.add_argument("--page", default="/")
    parser.add_argument("--out", default="quorrel-screenshot.png")
    parser.add_argument("--size", default="1200x820")
    parser.add_argument("--dark", action="store_true", help="ask the page for the dark theme")
    parser.add_argument("--data-dir", default="")
    parser.add_argument("--wait", type=float, default=1.0, help="seconds to let the page settle")
    arguments = parser.parse_args()

    width, height = (int(part) for part in arguments.size.split("x"))
    server, url = start_driver()
    scratch = None
    data_directory = arguments.data_dir
    if not data_directory:
        scratch = tempfile.TemporaryDirectory(prefix="quorrel-shot-", ignore_cleanup_errors=True)
        data_directory = scratch.name
    try:
        options = Options()
        options.binary_location = os.path.abspath(arguments.executable)
        options.add_argument("--automation")
        options.add_argument(f"--data-dir={data_directory}")
        options.set_capability("browserName", BROWSER_NAME)
        driver = webdriver.Remote(command_executor=url, options=options)
        try:
            driver.set_window_size(width, height)
            driver.get("quorrel://app" + arguments.page)
            if arguments.dark:
                driver.execute_script("document.documentElement.dataset.theme = 'dark'")
            time.sleep(arguments.wait)
            # WebDriver's own screenshot never returns under Xvfb without a GPU; the display is
            # read instead, cut to the window.
            rect = driver.get_window_rect()
            geometry = f"{rect['width']}x{rect['height']}+{max(rect['x'], 0)}+{max(rect['y'], 0)}"
            subprocess.run(["import", "-window", "root", "-crop", geometry, "+repage",
                            arguments.out], check=True)
            print(f"screenshot: {arguments.page} saved to {arguments.out}")
        finally:
            driver.quit()
    finally:
        server.terminate()
        server.wait(timeout=10)
        if scratch:
            scratch.cleanup()


if __name__ == "__main__":
    main()
