"""Page tests: the real `quorrel` window, driven through WebKitWebDriver on the display that
`with_display` started."""

import contextlib
import os
import socket
import subprocess
import tempfile
import time
import urllib.request

import pytest
from selenium import webdriver
from selenium.webdriver.webkitgtk.options import Options

# The name the application gives its automation sessions; WebDriver refuses any other.
BROWSER_NAME = "Quorrel"


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


@pytest.fixture(scope="session")
def driver_url():
    port = free_port()
    server = subprocess.Popen(
        ["WebKitWebDriver", f"--port={port}"],
        stdout=subprocess.DEVNULL,
        stderr=subprocess.DEVNULL,
    )
    url = f"http://127.0.0.1:{port}"
    deadline = time.monotonic() + 20
    while True:
        try:
            urllib.request.urlopen(url + "/status", timeout=1).read()
            break
        except OSError:
            if time.monotonic() > deadline or server.poll() is not None:
                server.kill()
                pytest.fail("WebKitWebDriver did not start")
            time.sleep(0.05)
    yield url
    server.terminate()
    server.wait(timeout=10)


@contextlib.contextmanager
def open_window(driver_url, data_directory):
    """The app's window on the household in `data_directory`, driven through WebDriver."""
    options = Options()
    options.binary_location = os.environ["QUORREL_EXECUTABLE"]
    options.add_argument("--automation")
    options.add_argument(f"--data-dir={data_directory}")
    options.set_capability("browserName", BROWSER_NAME)
    driver = webdriver.Remote(command_executor=driver_url, options=options)
    driver.set_script_timeout(15)
    try:
        yield driver
    finally:
        driver.quit()


def run_quorrel(data_directory, *arguments):
    """Runs a command of the headless client on that household; its standard output."""
    finished = subprocess.run(
        [os.environ["QUORREL_EXECUTABLE"], f"--data-dir={data_directory}", *arguments],
        capture_output=True,
        text=True,
        timeout=60,
    )
    assert finished.returncode == 0, finished.stderr
    return finished.stdout


@pytest.fixture(scope="module")
def app(driver_url):
    """The app as it opens: a fresh data directory, its own window, on its first page."""
    # WebKit's helper processes may still be writing their cache as the directory goes.
    with tempfile.TemporaryDirectory(
        prefix="quorrel-pages-", ignore_cleanup_errors=True
    ) as data_directory:
        # Past the set-up wizard, which has tests of its own.
        run_quorrel(data_directory, "op", "settings", '{"setupComplete":true,"themeChosen":true}')
        with open_window(driver_url, data_directory) as driver:
            # Tests that start `quorrel` again on the same household need its place.
            driver.data_directory = data_directory
            yield driver
