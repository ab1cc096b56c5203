"""The window as a person opens it: the first page, the content-security policy, the navigation
rules, the native-command bridge and one window per household."""

import http.server
import os
import subprocess
import threading

import pytest
from selenium.common.exceptions import TimeoutException
from selenium.webdriver.common.by import By
from selenium.webdriver.support.ui import WebDriverWait

APP = "quorrel://app/"


def first_page(app):
    app.get(APP)
    WebDriverWait(app, 15).until(lambda driver: driver.find_elements(By.ID, "product-name"))


def inner_size_becomes(app, size):
    """The page's size once the window has settled after a resize."""
    try:
        WebDriverWait(app, 10, poll_frequency=0.1).until(
            lambda driver: driver.execute_script("return [innerWidth, innerHeight]") == size
        )
    except TimeoutException:
        pass
    return app.execute_script("return [innerWidth, innerHeight]")


def test_first_page_shows_the_product_and_its_version(app):
    first_page(app)
    assert app.title == "Quorrel"
    # The first page is the dashboard; the chrome's sidebar names the product and its version.
    assert app.find_element(By.CSS_SELECTOR, ".sidebar #product-name").text == "Quorrel"
    assert app.find_element(By.CSS_SELECTOR, ".sidebar #version").text == "Version 0.0.22"
    assert inner_size_becomes(app, [1200, 820]) == [1200, 820]


def test_the_window_cannot_shrink_below_its_minimum(app):
    first_page(app)
    app.set_window_size(500, 300)
    assert inner_size_becomes(app, [880, 600]) == [880, 600]
    app.set_window_size(1200, 820)
    assert inner_size_becomes(app, [1200, 820]) == [1200, 820]


def test_every_answer_carries_the_production_policy_with_digests(app):
    first_page(app)
    headers = app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        Promise.all(["/", "/quorrel.css", "/no-such-file"].map((path) => fetch(path)))
          .then((answers) => done(answers.map((answer) => [answer.status,
            answer.headers.get("content-type"), answer.headers.get("content-security-policy")])));"""
    )
    statuses = [status for status, _, _ in headers]
    assert statuses == [200, 200, 404]
    assert headers[0][1] == "text/html; charset=utf-8"
    assert headers[1][1] == "text/css; charset=utf-8"
    policies = {policy for _, _, policy in headers}
    assert len(policies) == 1
    policy = policies.pop()
    assert policy.startswith("default-src 'self'; script-src 'self' 'unsafe-inline' 'sha256-")
    assert policy.endswith("frame-ancestors 'none'; form-action 'self'")


def test_a_listed_inline_script_runs_and_an_unlisted_one_is_blocked(app):
    first_page(app)
    # The first page's own inline script is listed by the build; it marks the page.
    assert app.execute_script("return document.documentElement.className") == "script"
    # An inline script added afterwards has no digest in the policy, so it must not run.
    outcome = app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        const violations = [];
        document.addEventListener("securitypolicyviolation",
          (event) => violations.push(event.violatedDirective));
        const reported = new Promise((resolve) =>
          document.addEventListener("securitypolicyviolation", resolve, {once: true}));
        const script = document.createElement("script");
        script.textContent = "window.unlistedScriptRan = true;";
        document.head.append(script);
        Promise.race([reported, new Promise((resolve) => setTimeout(resolve, 5000))])
          .then(() => done({ran: window.unlistedScriptRan === true, violations}));"""
    )
    assert outcome["ran"] is False
    assert outcome["violations"] and outcome["violations"][0].startswith("script-src")


class CountingHandler(http.server.BaseHTTPRequestHandler):
    requests = 0

    def do_GET(self):
        CountingHandler.requests += 1
        self.send_response(200)
        self.send_header("Access-Control-Allow-Origin", "*")
        self.end_headers()
        self.wfile.write(b"reached")

    def log_message(self, *arguments):
        pass


@pytest.fixture
def other_origin():
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), CountingHandler)
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    CountingHandler.requests = 0
    yield f"http://127.0.0.1:{server.server_address[1]}/"
    server.shutdown()


def test_a_fetch_to_another_origin_is_refused(app, other_origin):
    first_page(app)
    outcome = app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        const violations = [];
        document.addEventListener("securitypolicyviolation",
          (event) => violations.push(event.violatedDirective));
        const reported = new Promise((resolve) =>
          document.addEventListener("securitypolicyviolation", resolve, {once: true}));
        const settled = (fetched) => Promise.race(
            [reported, new Promise((resolve) => setTimeout(resolve, 5000))])
          .then(() => done({fetched, violations}));
        fetch(arguments[0]).then(() => settled(true), () => settled(false));""",
        other_origin,
    )
    assert outcome["fetched"] is False
    assert "connect-src" in outcome["violations"]
    assert CountingHandler.requests == 0


def test_navigation_stays_inside_the_app(app, other_origin):
    first_page(app)
    outcome = app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        window.stillHere = true;
        const opened = window.open(arguments[1]);
        location.href = arguments[0];
        setTimeout(() => done({opened: opened === null, stillHere: window.stillHere === true,
                               location: location.href}), 1000);""",
        other_origin,
        APP,
    )
    assert outcome == {"opened": True, "stillHere": True, "location": APP}
    assert CountingHandler.requests == 0


def invoke(app, command, args=None):
    return app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        const message = arguments[1] === null ? {command: arguments[0]}
                                               : {command: arguments[0], args: arguments[1]};
        window.webkit.messageHandlers.quorrel.postMessage(message)
          .then((text) => done({text, value: JSON.parse(text)}),
                (error) => done({error: String(error.message ?? error)}));""",
        command,
        args,
    )


def test_native_commands_answer_through_the_bridge(app):
    first_page(app)
    availability = invoke(app, "device_auth_availability")
    # JSON text, so the members keep their order (available is true only where `make install`
    # has put the PAM service in place).
    assert availability["text"] in (
        '{"available":false,"method":"password"}',
        '{"available":true,"method":"password"}',
    )
    # The page's own module wraps the same bridge.
    assert app.execute_async_script(
        """const done = arguments[arguments.length - 1];
        import("/bridge.js").then((bridge) => bridge.invoke("device_auth_availability"))
          .then((value) => done(Object.keys(value)), (error) => done(String(error)));"""
    ) == ["available", "method"]
    assert invoke(app, "secure_getx", {"key": "k"}) == {"error": 'unknown native command "secure_getx"'}
    assert invoke(app, "device_auth_authenticate") == {
        "error": 'native command device_auth_authenticate: missing argument "reason"'
    }
    assert invoke(app, "app_lock_cover", {"on": "yes"}) == {
        "error": 'native command app_lock_cover: argument "on" must be a boolean'
    }


def test_a_second_start_on_the_same_household_brings_the_window_forward(app):
    first_page(app)
    # A second start that opened a window of its own would not end until it was closed.
    second = subprocess.run(
        [os.environ["QUORREL_EXECUTABLE"], f"--data-dir={app.data_directory}"],
        capture_output=True,
        text=True,
        timeout=30,
    )
    assert second.returncode == 0, second.stderr
    assert second.stderr == ""
    # The first window is still there, alone, and answers.
    assert app.window_handles == [app.current_window_handle]
    assert app.find_element(By.CSS_SELECTOR, ".sidebar #product-name").text == "Quorrel"
