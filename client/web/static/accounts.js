// The accounts page's behaviour: the account sheet's forms post to /accounts and show the answer
// in place (a save in flight cannot be sent twice), choices redraw the form, amounts update the
// dialogs' lines as they are typed, and a finished change closes the sheet and redraws the page.
// On the page: the tabs, the breakdown's featured slice, the chart's ranges, older activity, the
// payoff panel's projection as it is typed, the value form and the action menu.
import { closeSheet, focusPanel, loadSheet } from "./sheets.js";
import { applyLiveParts, fetchPart } from "./redraw.js";

const BUSY_INTENTS = new Set(["save", "continue"]);
const SLICE_KEY = "quorrel-accounts-slice";

// How many posts are on their way, on the root element, for whoever waits for the page to settle.
let inFlight = 0;
function pending(change) {
  inFlight += change;
  document.documentElement.dataset.accountPending = String(inFlight);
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

function formOf(element) {
  return element?.closest?.("form.account-form") ?? null;
}

function bodyOf(form, intent) {
  const body = new URLSearchParams(new FormData(form));
  body.set("intent", intent);
  return body;
}

function postForm(body) {
  return fetch("/accounts", {
    method: "POST",
    headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
    body,
  });
}

// Posts the form with an intent of its own, as if a hidden button of that intent was pressed.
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

// Redraws only the lines that follow what is typed, so the field being typed in is never replaced.
let liveTimer = 0;
async function refreshLive(form) {
  pending(1);
  let answer;
  try {
    answer = await postForm(bodyOf(form, "refresh"));
  } catch {
    answer = null;
  }
  const html = answer?.ok ? await answer.text() : "";
  pending(-1);
  if (!html || !form.isConnected) return;
  applyLiveParts(form, html);
}

function scheduleLive(form) {
  clearTimeout(liveTimer);
  liveTimer = setTimeout(() => refreshLive(form), 200);
}

function afterSwap(panel, focusedId) {
  syncValueForms(panel);
  if (panel.dataset.focus || panel.querySelector("[data-focus]")) {
    focusPanel(panel);
    return;
  }
  const again = focusedId && document.getElementById(focusedId);
  if (again) again.focus();
  else if (panel.closest("#built-sheet")) focusPanel(panel);
}

document.addEventListener(
  "submit",
  async (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement)) return;
    if (form.matches(".payoff-form")) {
      event.preventDefault();
      refreshPayoff(form);
      return;
    }
    if (!form.matches(".account-form")) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (form.dataset.busy) return;
    const submitter = event.submitter;
    const intent = submitter?.value || "save";
    const busy = BUSY_INTENTS.has(intent);
    const button = busy ? form.querySelector("[data-save]") ?? submitter : null;
    if (busy) form.dataset.busy = intent;
    if (button) {
      button.classList.add("is-busy");
      button.disabled = true;
    }
    clearTimeout(liveTimer);
    pending(1);
    const focusedId = document.activeElement?.id;
    let answer = null;
    try {
      answer = await postForm(bodyOf(form, intent));
    } catch {
      document.dispatchEvent(new CustomEvent("quorrel:toast", { detail: {
        tone: "error",
        message: "Couldn't save — try again. What you typed is still here." } }));
    }
    delete form.dataset.busy;
    if (button) {
      button.classList.remove("is-busy");
      button.disabled = false;
    }
    const html = answer ? await answer.text() : "";
    pending(-1);
    if (!answer) return;
    const panel = form.closest(".account-panel");
    if (html.trim() && panel?.isConnected) {
      const template = document.createElement("template");
      template.innerHTML = html;
      const fresh = template.content.firstElementChild;
      if (fresh) {
        panel.replaceWith(fresh);
        afterSwap(fresh, focusedId);
      }
    }
    announce(answer.headers.get("HX-Trigger"));
  },
  true,
);

document.addEventListener("change", (event) => {
  const target = event.target;
  const form = formOf(target);
  if (!form) return;
  if (target.matches("[data-refresh]")) {
    submitWith(form, "refresh");
    return;
  }
  if (form.hasAttribute("data-failed")) scheduleLive(form);
});

document.addEventListener("input", (event) => {
  const target = event.target;
  if (target.matches?.("[data-currency-filter]")) {
    filterCurrencies(target);
    return;
  }
  const payoff = target.closest?.(".payoff-form");
  if (payoff) {
    schedulePayoff(payoff);
    return;
  }
  const form = formOf(target);
  if (!form) return;
  if (form.matches("[data-value-form]")) syncValueForms(form);
  if (target.matches("[data-live-input]") || form.hasAttribute("data-failed")) scheduleLive(form);
});

// The currency list shows the codes and names that hold what is typed.
function filterCurrencies(input) {
  const select = document.getElementById(input.getAttribute("aria-controls"));
  if (!select) return;
  const wanted = input.value.trim().toLowerCase();
  let first = null;
  for (const option of select.options) {
    const shown = !wanted || option.text.toLowerCase().includes(wanted);
    option.hidden = !shown;
    if (shown && !first) first = option;
  }
  if (first && select.selectedOptions[0]?.hidden) {
    select.value = first.value;
    select.dispatchEvent(new Event("change", { bubbles: true }));
  }
}

// The value form saves a value of at least 0 on a date.
function syncValueForms(root = document) {
  const forms = root.matches?.("[data-value-form]") ? [root] : root.querySelectorAll?.("[data-value-form]") ?? [];
  for (const form of forms) {
    const date = form.querySelector('input[name="date"]')?.value;
    const text = form.querySelector('input[name="value"]')?.value.trim() ?? "";
    const number = Number(text.replace(/[\s,]/g, ""));
    const save = form.querySelector("[data-save]");
    if (save && !form.dataset.busy) save.disabled = !date || text === "" || !(number >= 0);
  }
}

// The projection follows the payoff panel's fields as they are typed.
let payoffTimer = 0;
let payoffSequence = 0;
function schedulePayoff(form) {
  clearTimeout(payoffTimer);
  payoffTimer = setTimeout(() => refreshPayoff(form), 250);
}

async function refreshPayoff(form) {
  clearTimeout(payoffTimer);
  const sequence = ++payoffSequence;
  const query = new URLSearchParams(new FormData(form));
  pending(1);
  const fresh = await fetchImported(`/accounts?${query}`, "#payoff-result");
  pending(-1);
  if (sequence !== payoffSequence) return;
  const current = document.getElementById("payoff-result");
  if (fresh && current) current.replaceWith(fresh);
}

// The element of that selector in the page at the address, ready to insert; null when it
// cannot be had.
async function fetchImported(address, selector) {
  const fresh = await fetchPart(address, selector, { htmx: true });
  return fresh ? document.importNode(fresh, true) : null;
}

async function swapPart(address, selector, { keepFocus } = {}) {
  pending(1);
  const fresh = await fetchImported(address, selector);
  pending(-1);
  const current = document.querySelector(selector);
  if (!fresh || !current) {
    location.assign(address);
    return null;
  }
  current.replaceWith(fresh);
  if (keepFocus) document.getElementById(keepFocus)?.focus({ preventScroll: true });
  return fresh;
}

// The page drawn again from the client (from another address when given), so its lists and
// figures show the change.
async function redrawPage(address) {
  const page = document.getElementById("page");
  if (!page) return;
  const focusedId = document.activeElement?.id;
  const fresh = await fetchImported(address, "#page");
  if (!fresh || !page.isConnected) return;
  page.replaceWith(fresh);
  if (address !== location.pathname + location.search) history.replaceState(null, "", address);
  if (focusedId) document.getElementById(focusedId)?.focus({ preventScroll: true });
  syncValueForms(fresh);
  restoreSlice(fresh);
}

document.addEventListener("quorrel:account-done", (event) => {
  const { next, go, leave } = event.detail ?? {};
  if (next) {
    loadSheet(next);
    return;
  }
  closeSheet();
  const here = location.pathname + location.search;
  redrawPage(leave && leave === here ? "/accounts" : go || here);
});

// The breakdown's featured slice: the one chosen last, else the largest; a tap moves on to the
// next, wrapping.
function showSlice(breakdown, index) {
  const items = [...breakdown.querySelectorAll("[data-slice-index]")];
  const item = items[index];
  if (!item) return;
  for (const other of items) other.classList.toggle("featured", other === item);
  for (const slice of breakdown.querySelectorAll(".ring-slice"))
    slice.classList.toggle("featured", slice.dataset.slice === String(index));
  breakdown.querySelector("[data-featured-label]").textContent = item.dataset.label;
  breakdown.querySelector("[data-featured-amount]").textContent = item.dataset.amount;
  breakdown.querySelector("[data-featured-percent]").textContent = `${item.dataset.percent} · tap to cycle`;
  breakdown.dataset.featured = String(index);
}

function restoreSlice(root = document) {
  const breakdown = root.querySelector?.("[data-breakdown]");
  if (!breakdown) return;
  let chosen = null;
  try {
    chosen = sessionStorage.getItem(SLICE_KEY);
  } catch {
    chosen = null;
  }
  const item = chosen && breakdown.querySelector(`[data-slice-key="${CSS.escape(chosen)}"]`);
  if (item) showSlice(breakdown, Number(item.dataset.sliceIndex));
}

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target) return;
  const cycle = target.closest("[data-cycle]");
  if (cycle) {
    const breakdown = cycle.closest("[data-breakdown]");
    const count = breakdown.querySelectorAll("[data-slice-index]").length;
    const current = Number(breakdown.dataset.featured ?? breakdown.querySelector("[data-slice-index].featured")?.dataset.sliceIndex ?? 0);
    const next = (current + 1) % count;
    showSlice(breakdown, next);
    try {
      sessionStorage.setItem(SLICE_KEY, breakdown.querySelectorAll("[data-slice-index]")[next].dataset.sliceKey);
    } catch {
      // The choice is kept for this view only.
    }
    return;
  }
  const tab = target.closest(".accounts-tab");
  if (tab && !event.ctrlKey && !event.metaKey) {
    event.preventDefault();
    const address = tab.getAttribute("href");
    swapPart(address, "#accounts-page", { keepFocus: tab.id }).then((fresh) => {
      if (!fresh) return;
      history.replaceState(null, "", address);
      restoreSlice(fresh);
      window.scrollTo({ top: 0, behavior: matchMedia("(prefers-reduced-motion: reduce)").matches ? "auto" : "smooth" });
    });
    return;
  }
  const range = target.closest(".chart-range");
  if (range) {
    event.preventDefault();
    swapPart(range.getAttribute("href"), "#balance-chart").then((fresh) => {
      fresh?.querySelector('.chart-range[aria-current="true"]')?.focus({ preventScroll: true });
    });
    return;
  }
  const more = target.closest(".activity-more");
  if (more) {
    event.preventDefault();
    swapPart(more.getAttribute("href"), "#account-activity");
    return;
  }
  const fill = target.closest("[data-fill-date]");
  if (fill) {
    const form = document.querySelector("[data-value-form]");
    if (!form) return;
    form.querySelector('input[name="date"]').value = fill.dataset.fillDate;
    const value = form.querySelector('input[name="value"]');
    value.value = fill.dataset.fillValue;
    syncValueForms(form);
    value.focus();
    return;
  }
  // Choosing an action of the menu closes it.
  const menu = target.closest(".history-menu");
  if (menu && target.closest(".history-menu-item")) menu.open = false;
  for (const open of document.querySelectorAll(".history-menu[open]"))
    if (open !== menu) open.open = false;
});

document.addEventListener("keydown", (event) => {
  if (event.key !== "Escape") return;
  const menu = event.target instanceof Element ? event.target.closest(".history-menu[open]") : null;
  if (!menu) return;
  event.preventDefault();
  menu.open = false;
  menu.querySelector("summary")?.focus();
});

syncValueForms();
restoreSlice();
