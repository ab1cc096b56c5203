// The planning page's forms: every submit of a planning form is posted to /planning and its
// answer replaces the sheet's panel (or, for the tab's own forms, the tab); a save in flight
// cannot be sent twice; a finished change closes the sheet and draws the tab again. Choices that
// reshape a form redraw it, and after a failed save the checks rerun as fields change. The risk
// view's choices rerun the simulation as soon as they change.
import { postForm } from "./mutations.js";
import { closeSheet, focusPanel } from "./sheets.js";
import { freshRegion } from "./redraw.js";

const BUSY = /^(save|delete|add|record|remove|duplicate|pin|unpin)/i;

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

// The tab drawn again from the client, so its cards and figures show the change.
async function redrawTab() {
  const body = document.getElementById("planning-body");
  if (!body) return;
  const fresh = await freshRegion("planning-body");
  if (!fresh || !body.isConnected) return;
  // Focus stays on the same control of the redrawn tab (the button that opened a sheet, say).
  const focused = document.activeElement;
  const inside = focused && body.contains(focused) ? focused : null;
  const query = inside?.id
    ? `#${CSS.escape(inside.id)}`
    : inside?.dataset.sheetQuery
      ? `[data-sheet-query="${CSS.escape(inside.dataset.sheetQuery)}"]`
      : null;
  body.replaceWith(document.importNode(fresh, true));
  const redrawn = document.getElementById("planning-body");
  globalThis.htmx?.process(redrawn);
  if (query) redrawn.querySelector(query)?.focus();
}

let inFlight = 0;
function pending(change) {
  inFlight += change;
  document.documentElement.dataset.planningPending = String(inFlight);
}

document.addEventListener(
  "submit",
  async (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement) || !form.matches(".planning-form")) return;
    event.preventDefault();
    if (form.dataset.busy) return;
    const submitter = event.submitter;
    const intent = submitter?.value || form.querySelector(".default-submit")?.value || "save";
    const body = new URLSearchParams(new FormData(form));
    body.set("intent", intent);
    const busy = BUSY.test(intent);
    const button = busy ? (submitter?.classList.contains("default-submit") ? form.querySelector("[data-save]") : submitter) : null;
    if (busy) form.dataset.busy = intent;
    if (button) {
      button.classList.add("is-busy");
      button.disabled = true;
    }
    pending(1);
    const answer = await postForm("/planning", body);
    delete form.dataset.busy;
    if (button) {
      button.classList.remove("is-busy");
      button.disabled = false;
    }
    const html = answer ? await answer.text() : "";
    pending(-1);
    if (!answer) return;
    const panel = form.closest(".planning-panel");
    const focusedId = document.activeElement?.id;
    if (html.trim()) {
      const template = document.createElement("template");
      template.innerHTML = html;
      const fresh = template.content.firstElementChild;
      if (panel?.isConnected && fresh) {
        panel.replaceWith(fresh);
        if (fresh.dataset.focus) focusPanel(fresh);
        else document.getElementById(focusedId)?.focus();
      } else if (!panel && fresh) {
        const tab = form.closest("#planning-body > *");
        if (tab?.isConnected) {
          tab.replaceWith(fresh);
          document.getElementById(focusedId)?.focus();
        }
      }
    }
    announce(answer.headers.get("HX-Trigger"));
  },
  true,
);

document.addEventListener("change", (event) => {
  const target = event.target;
  if (!(target instanceof Element)) return;
  if (target.matches("[data-submit-on-change]")) {
    target.form?.requestSubmit();
    return;
  }
  const form = target.closest("form.planning-form");
  if (!form) return;
  if (target.matches("[data-refresh]") || form.hasAttribute("data-failed")) submitWith(form, "refresh");
});

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const form = target?.closest("form.planning-form");
  if (!form) return;
  if (target.closest("[data-confirm-delete]")) {
    const confirm = form.querySelector("[data-delete-confirm]");
    confirm.hidden = false;
    confirm.querySelector("[data-cancel-delete]").focus();
  } else if (target.closest("[data-cancel-delete]")) {
    form.querySelector("[data-delete-confirm]").hidden = true;
    form.querySelector("[data-confirm-delete]")?.focus();
  }
});

// A finished change: the sheet closes (focus returns to its opener) and the tab is drawn again.
document.addEventListener("quorrel:planning-done", () => {
  if (document.getElementById("built-sheet")?.open) closeSheet();
  redrawTab();
});
// A change that keeps its sheet open (a contribution added) still redraws the tab behind it.
document.addEventListener("quorrel:planning-changed", () => redrawTab());
