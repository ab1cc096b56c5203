// The statement import flow in the page: a chosen or dropped file is sent to the flow with
// progress shown, choices that change the step redraw it, a step in flight cannot be sent twice,
// and a finished import goes on to the dashboard (or closes its sheet) with its summary kept.
import { closeSheet, focusPanel, loadSheet } from "./sheets.js";
import { showToast } from "./toasts.js";

const PANEL = ".import-panel";
const KEPT_TOAST = "quorrel:import-toast";

function announce(header) {
  if (!header) return;
  try {
    for (const [name, detail] of Object.entries(JSON.parse(header)))
      document.dispatchEvent(new CustomEvent(name, { detail }));
  } catch {
    // A header that is not JSON announces nothing.
  }
}

// The flow's answer replaces `panel`: its events are raised and focus goes where it says.
async function show(panel, answer) {
  const html = await answer.text();
  const holder = document.createElement("div");
  holder.innerHTML = html;
  const fresh = holder.firstElementChild;
  if (!fresh || !panel.isConnected) return;
  panel.replaceWith(fresh);
  announce(answer.headers.get("HX-Trigger"));
  focusPanel(fresh);
}

// Sends the file's bytes to the flow of `panel`.
async function upload(panel, file) {
  if (!panel || !file) return;
  const flow = panel.querySelector("input[name=flow]")?.value ?? "";
  const sheet = panel.closest("dialog") ? "1" : "0";
  const progress = panel.querySelector("#import-progress");
  const input = panel.querySelector("[data-import-file]");
  if (progress) {
    progress.hidden = false;
    progress.textContent = `Reading ${file.name}…`;
  }
  if (input) input.disabled = true;
  panel.setAttribute("aria-busy", "true");
  const query = new URLSearchParams({ intent: "upload", flow, name: file.name, sheet });
  let answer;
  try {
    // The bytes, not the file itself: WebKit's app scheme takes a buffer as a request body, and a
    // file body takes down the page.
    const bytes = await file.arrayBuffer();
    answer = await fetch(`/import?${query}`, {
      method: "POST",
      headers: { "Content-Type": "application/octet-stream", "HX-Request": "true" },
      body: bytes,
    });
  } catch {
    if (progress) progress.textContent = "The file could not be read. Try again.";
    if (input) input.disabled = false;
    panel.removeAttribute("aria-busy");
    return;
  }
  await show(panel, answer);
}

// Posts a step of the flow with its intent; one at a time, and what sent it shows it is busy.
// Changes post directly rather than through a form submission, which the window would wait on.
async function send(form, intent, sender) {
  if (form.dataset.busy) return;
  const body = new URLSearchParams(new FormData(form));
  body.set("intent", intent || "refresh");
  form.dataset.busy = "true";
  form.setAttribute("aria-busy", "true");
  for (const button of form.querySelectorAll("button[type=submit]")) button.disabled = true;
  if (sender?.dataset.busyLabel) sender.textContent = sender.dataset.busyLabel;
  const panel = form.closest(PANEL);
  try {
    const answer = await fetch("/import", {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
      body,
    });
    await show(panel, answer);
  } catch {
    delete form.dataset.busy;
    form.removeAttribute("aria-busy");
    for (const button of form.querySelectorAll("button[type=submit]")) button.disabled = false;
  }
}

document.addEventListener("submit", (event) => {
  const form = event.target;
  if (!(form instanceof HTMLFormElement) || !form.matches("form.import-form")) return;
  event.preventDefault();
  send(form, event.submitter?.value, event.submitter);
});

document.addEventListener("change", (event) => {
  const target = event.target;
  if (!(target instanceof Element)) return;
  if (target.matches("[data-import-file]")) {
    upload(target.closest(PANEL), target.files?.[0]);
    return;
  }
  const form = target.closest("form.import-form");
  if (!form) return;
  if (target.matches("[data-import-category]")) send(form, `category:${target.dataset.importCategory}`);
  // Typed amounts go with the next step (or Enter), so a click right after typing is not lost.
  else if (target.matches("[data-import-intent]:not(input[type=text])")) send(form, target.dataset.importIntent);
  else if (target.matches("[data-import-refresh]")) send(form, "refresh");
});

// Enter in a text field sends its own intent (the new account's name creates it), never the
// first button of the form.
document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter") return;
  const target = event.target;
  if (!(target instanceof HTMLInputElement) || !target.closest("form.import-form")) return;
  event.preventDefault();
  // A typed amount is taken on Enter as it would be on leaving the field.
  const intent = target.dataset.enterIntent ?? target.dataset.importIntent;
  if (intent) send(target.form, intent);
});

// Escape closes the innermost part of the review (a dialog or panel inside it) before the sheet.
document.addEventListener(
  "keydown",
  (event) => {
    if (event.key !== "Escape" || !(event.target instanceof Element)) return;
    const form = event.target.closest("form.import-form");
    const closer = form?.querySelector("[data-escape-intent]");
    if (!closer) return;
    event.preventDefault();
    event.stopPropagation();
    send(form, closer.value, closer);
  },
  true,
);

// Dragging a file over the drop zone shows it; dropping it anywhere else on the window opens
// the import sheet with it.
document.addEventListener("dragover", (event) => {
  if (![...(event.dataTransfer?.types ?? [])].includes("Files")) return;
  event.preventDefault();
  event.target instanceof Element && event.target.closest("[data-import-drop]")?.classList.add("is-over");
});
document.addEventListener("dragleave", (event) => {
  event.target instanceof Element && event.target.closest("[data-import-drop]")?.classList.remove("is-over");
});
document.addEventListener("drop", async (event) => {
  const file = event.dataTransfer?.files?.[0];
  if (!file) return;
  event.preventDefault();
  const zone = event.target instanceof Element ? event.target.closest("[data-import-drop]") : null;
  zone?.classList.remove("is-over");
  let panel = zone?.closest(PANEL) ?? document.querySelector(`${PANEL} [data-import-drop]`)?.closest(PANEL);
  if (!panel) {
    await loadSheet("/import?sheet=1");
    panel = document.querySelector(`dialog ${PANEL}`);
  }
  upload(panel, file);
});

// The last toast is kept across the page change that ends an import.
let lastToast = null;
document.addEventListener("quorrel:toast", (event) => {
  lastToast = event.detail;
});
document.addEventListener("quorrel:import-done", (event) => {
  const next = event.detail?.next ?? "";
  if (lastToast) sessionStorage.setItem(KEPT_TOAST, JSON.stringify(lastToast));
  if (next) {
    location.assign(next);
    return;
  }
  closeSheet();
  location.reload();
});

const kept = sessionStorage.getItem(KEPT_TOAST);
if (kept) {
  sessionStorage.removeItem(KEPT_TOAST);
  try {
    showToast(JSON.parse(kept));
  } catch {
    // Nothing to show.
  }
}
