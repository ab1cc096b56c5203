// Household preferences saved as they are edited (forms marked `data-autosave`): an edit shows
// "Saving…" and waits 600 ms for the next one, then the whole form goes in one save; "Saved"
// shows for 2 s, "Not saved" until the next edit, with the messages under their fields. Only
// the newest save's answer is shown. Leaving the page first finishes a waiting save. A theme
// choice shows at once.
const WAIT = 600;
const SAVED_FOR = 2000;
const FAILED = "Something went wrong.";

const states = new WeakMap();
const forms = new Set();

function stateOf(form) {
  let state = states.get(form);
  if (!state) {
    state = { timer: null, waiting: false, sent: 0, inFlight: null, clearStatus: null };
    states.set(form, state);
    forms.add(form);
  }
  return state;
}

function setStatus(form, text, tone) {
  const status = form.querySelector("[data-autosave-status]");
  if (!status) return;
  status.textContent = text;
  status.dataset.tone = tone;
}

// Raises the events of an HX-Trigger header ({"quorrel:toast": {...}}) on the document.
function announce(header) {
  if (!header) return;
  try {
    for (const [name, detail] of Object.entries(JSON.parse(header)))
      document.dispatchEvent(new CustomEvent(name, { detail }));
  } catch {
    // A header that is not JSON carries no events.
  }
}

function showErrors(form, errors) {
  for (const message of form.querySelectorAll("[data-error-for]")) {
    const field = message.dataset.errorFor;
    const text = errors[field] ?? "";
    message.textContent = text;
    message.hidden = text === "";
    message.closest(".settings-row")?.classList.toggle("has-error", text !== "");
    const control = form.elements.namedItem(field);
    const controls = control instanceof RadioNodeList ? [...control] : control ? [control] : [];
    for (const element of controls) {
      if (!(element instanceof Element) || element.type === "hidden") continue;
      if (text) {
        element.setAttribute("aria-invalid", "true");
        if (message.id) element.setAttribute("aria-errormessage", message.id);
      } else {
        element.removeAttribute("aria-invalid");
        element.removeAttribute("aria-errormessage");
      }
    }
  }
}

function applyTheme(theme) {
  if (theme === "light" || theme === "dark") document.documentElement.dataset.theme = theme;
  else delete document.documentElement.dataset.theme;
}

async function send(form, keepalive = false) {
  const body = new URLSearchParams(new FormData(form));
  body.set("action", "autosave");
  const answer = await fetch(form.getAttribute("action"), {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
    body,
    keepalive,
  });
  return { answer, result: await answer.json() };
}

async function save(form) {
  const state = stateOf(form);
  clearTimeout(state.timer);
  state.waiting = false;
  const mine = ++state.sent;
  const request = send(form).catch(() => null);
  state.inFlight = request;
  const outcome = await request;
  if (state.inFlight === request) state.inFlight = null;
  // A newer save is under way or waiting: its answer is the one to show.
  if (mine !== state.sent || state.waiting) return;
  if (!outcome) {
    document.dispatchEvent(
      new CustomEvent("quorrel:toast", { detail: { tone: "error", message: FAILED } }),
    );
    setStatus(form, "Not saved", "error");
    return;
  }
  announce(outcome.answer.headers.get("HX-Trigger"));
  showErrors(form, outcome.result.errors ?? {});
  if (outcome.result.saved) {
    setStatus(form, "Saved", "saved");
    clearTimeout(state.clearStatus);
    state.clearStatus = setTimeout(() => {
      if (!state.waiting && mine === state.sent) setStatus(form, "", "");
    }, SAVED_FOR);
  } else {
    setStatus(form, "Not saved", "error");
  }
}

function edited(event) {
  const control = event.target;
  if (!(control instanceof Element)) return;
  const form = control.closest("form[data-autosave]");
  if (!form) return;
  if (control.name === "theme" && event.type === "change") applyTheme(control.value);
  const state = stateOf(form);
  clearTimeout(state.timer);
  clearTimeout(state.clearStatus);
  state.waiting = true;
  setStatus(form, "Saving…", "saving");
  state.timer = setTimeout(() => save(form), WAIT);
}

// Sends a waiting save now and resolves once every save has its answer.
function finishSaves() {
  const waits = [];
  for (const form of forms) {
    const state = stateOf(form);
    if (state.waiting) waits.push(save(form));
    else if (state.inFlight) waits.push(state.inFlight);
  }
  return Promise.allSettled(waits);
}

function unsaved() {
  for (const form of forms) {
    const state = stateOf(form);
    if (state.waiting || state.inFlight) return true;
  }
  return false;
}

document.addEventListener("input", edited);
document.addEventListener("change", edited);

// Enter saves at once rather than posting the form.
document.addEventListener("submit", (event) => {
  const form = event.target;
  if (!(form instanceof HTMLFormElement) || !form.matches("[data-autosave]")) return;
  event.preventDefault();
  if (stateOf(form).waiting) save(form);
});

// A link followed while a save waits or runs: the save finishes first.
document.addEventListener(
  "click",
  (event) => {
    if (!unsaved() || event.defaultPrevented || event.button !== 0) return;
    if (event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    const link = event.target instanceof Element ? event.target.closest("a[href]") : null;
    if (!link || link.target || link.hasAttribute("download")) return;
    // The finder's results wait for the saves themselves.
    if (link.matches(".finder-option")) return;
    const target = new URL(link.href, location.href);
    if (target.origin !== location.origin) return;
    event.preventDefault();
    event.stopPropagation();
    finishSaves().then(() => location.assign(target.href));
  },
  true,
);

// Other ways of leaving (the feature finder) wait for the saves too.
document.addEventListener("quorrel:leaving", (event) => {
  event.detail?.waits?.push(finishSaves());
});

// Closing the window with a save still waiting: sent without waiting for its answer.
window.addEventListener("pagehide", () => {
  for (const form of forms) {
    const state = stateOf(form);
    if (!state.waiting) continue;
    clearTimeout(state.timer);
    state.waiting = false;
    send(form, true).catch(() => {});
  }
});
