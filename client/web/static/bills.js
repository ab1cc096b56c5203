// Scheduled entries in the page: the bill form and the occurrence editor post to /bills and their
// answer replaces the panel (a save in flight cannot be sent twice; after a refused save the
// checks rerun as fields change), a delete asks first, and an occurrence's check button on
// /bills marks it paid at once, going back when the operation fails.
import { focusPanel } from "./sheets.js";
import { postMutation } from "./mutations.js";
import { applyLiveParts } from "./redraw.js";

const BUSY_INTENTS = new Set(["save", "delete", "undo"]);
const REVERTED = "Could not update — reverted.";

function formOf(element) {
  return element?.closest?.("form.bill-form") ?? null;
}

// Raises the events of an HX-Trigger header ({"quorrel:toast": {...}, …}) on the document.
function announce(header) {
  if (!header) return;
  let events;
  try {
    events = JSON.parse(header);
  } catch {
    return;
  }
  for (const [name, detail] of Object.entries(events))
    document.dispatchEvent(new CustomEvent(name, { detail }));
}

async function post(form, intent) {
  const body = new URLSearchParams(new FormData(form));
  body.set("intent", intent);
  try {
    return await fetch(form.getAttribute("action"), {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
      body,
    });
  } catch {
    return null;
  }
}

function submitWith(form, intent) {
  const button = document.createElement("button");
  button.type = "submit";
  button.name = "intent";
  button.value = intent;
  button.hidden = true;
  form.append(button);
  form.requestSubmit(button);
  button.remove();
}

// After a refused save, only the messages and the lines that follow what is typed are redrawn,
// so the field being typed in is never replaced.
let liveTimer = 0;
async function refreshLive(form) {
  const answer = await post(form, "refresh");
  if (!answer?.ok || !form.isConnected) return;
  applyLiveParts(form, await answer.text());
}

function scheduleLive(form) {
  clearTimeout(liveTimer);
  liveTimer = setTimeout(() => refreshLive(form), 250);
}

document.addEventListener("change", (event) => {
  const form = formOf(event.target);
  if (!form) return;
  if (event.target.matches("[data-refresh]")) submitWith(form, "refresh");
  else if (form.hasAttribute("data-failed")) scheduleLive(form);
});

document.addEventListener("input", (event) => {
  const form = formOf(event.target);
  if (form && (event.target.matches("[data-live-input]") || form.hasAttribute("data-failed")))
    scheduleLive(form);
});

document.addEventListener("click", async (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const form = formOf(target);
  if (form && target.closest("[data-confirm-delete]")) {
    const confirm = form.querySelector("[data-delete-confirm]");
    confirm.hidden = false;
    confirm.querySelector("[data-cancel-delete]").focus();
    return;
  }
  if (form && target.closest("[data-cancel-delete]")) {
    form.querySelector("[data-delete-confirm]").hidden = true;
    form.querySelector("[data-confirm-delete]")?.focus();
    return;
  }
  const check = target?.closest("[data-bill-occurrence]");
  if (check && !check.disabled) markOccurrence(check);
});

// The row changes at once; a failed operation puts it back.
async function markOccurrence(check) {
  const paid = check.getAttribute("aria-pressed") !== "true";
  const row = check.closest("li");
  const { billId, date } = check.dataset;
  check.disabled = true;
  check.setAttribute("aria-pressed", String(paid));
  row?.classList.toggle("done", paid);
  const payload = { op: "setOccurrence", billId, occurrenceDate: date, paid };
  if (paid) payload.paidDate = date;
  const outcome = await postMutation("bills", payload);
  check.disabled = false;
  if (outcome.ok) return;
  check.setAttribute("aria-pressed", String(!paid));
  row?.classList.toggle("done", !paid);
  document.dispatchEvent(
    new CustomEvent("quorrel:toast", { detail: { tone: "error", message: REVERTED } }),
  );
}

let latestSubmit = 0;
document.addEventListener(
  "submit",
  async (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement) || !form.matches(".bill-form")) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (form.dataset.busy) return;
    const intent = event.submitter?.value ?? "save";
    const sequence = ++latestSubmit;
    const busy = BUSY_INTENTS.has(intent);
    const button = busy
      ? intent === "save" ? form.querySelector("[data-save]") : event.submitter
      : null;
    if (busy) form.dataset.busy = intent;
    if (button) {
      button.classList.add("is-busy");
      button.disabled = true;
    }
    clearTimeout(liveTimer);
    const answer = await post(form, intent);
    delete form.dataset.busy;
    if (button) {
      button.classList.remove("is-busy");
      button.disabled = false;
    }
    if (!answer) {
      document.dispatchEvent(new CustomEvent("quorrel:toast", { detail: {
        tone: "error",
        message: "Couldn't save — check your connection and try again. Your changes are still here." } }));
      return;
    }
    const html = await answer.text();
    if (sequence !== latestSubmit && !busy) return;
    const panel = form.closest(".entry-panel");
    if (!panel?.isConnected) return;
    const details = panel.querySelector("details[open]");
    const focusedId = document.activeElement?.id;
    const template = document.createElement("template");
    template.innerHTML = html;
    const fresh = template.content.firstElementChild;
    if (fresh) {
      panel.replaceWith(fresh);
      if (details) fresh.querySelector(`details.${[...details.classList].join(".")}`)?.setAttribute("open", "");
      if (fresh.dataset.focus) focusPanel(fresh);
      else if (focusedId) document.getElementById(focusedId)?.focus();
    }
    announce(answer.headers.get("HX-Trigger"));
  },
  true,
);
