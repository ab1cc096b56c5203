// The Budgets tab: budget cells edited in place (Enter or leaving the field saves, Escape cancels,
// an empty value removes the budget, an unchanged one saves nothing; typed in the display
// currency, stored in the home currency), edits made in quick succession going out as one
// settings save; the filters, and the comparison lens remembered on
// this device.
import { postMutation } from "./mutations.js";

// Edits this close together, or made while another budget field is open, share one save.
const QUICK = 500;
const LENS_KEY = "bt-lens";
const LENSES = ["month", "typical", "last"];

const queue = { edits: [], timer: null, running: null, tab: null };
// The maps as last saved from this page, until a fresh render of the tab carries them.
let savedMaps = null;
let filter = "all";

function mapsOf(tab) {
  if (savedMaps) return structuredClone(savedMaps);
  try {
    return JSON.parse(tab.dataset.budgetMaps || "{}");
  } catch {
    return {};
  }
}

// Applies one edit to the maps; a removed category budget takes its roll-over with it.
function apply(maps, edit) {
  const map = (maps[edit.map] ??= {});
  if (edit.map === "groupBudgets") {
    const inGroup = (map[edit.group] ??= {});
    if (edit.value === null) delete inGroup[edit.key];
    else inGroup[edit.key] = edit.value;
    if (Object.keys(inGroup).length === 0) delete map[edit.group];
    return;
  }
  if (edit.value === null) {
    delete map[edit.key];
    if (edit.map === "budgets" && maps.budgetRollover) delete maps.budgetRollover[edit.key];
  } else {
    map[edit.key] = edit.value;
  }
}

function reload(tab) {
  if (!tab.isConnected) tab = document.querySelector(".budgets-tab");
  if (!tab) return;
  const address = new URL(location.href);
  const month = tab.dataset.budgetsMonth;
  const sort = address.searchParams.get("sort");
  window.htmx?.ajax(
    "GET",
    `/planning?tab=budgets&month=${encodeURIComponent(month)}${sort ? `&sort=${encodeURIComponent(sort)}` : ""}`,
    { target: tab, select: ".budgets-tab", swap: "outerHTML" },
  );
}

function editing() {
  return document.querySelector(".budgets-tab .budget-input") !== null;
}

async function flush() {
  clearTimeout(queue.timer);
  queue.timer = null;
  if (queue.running) await queue.running;
  if (queue.edits.length === 0) return;
  const edits = queue.edits.splice(0);
  const tab = queue.tab;
  const maps = mapsOf(tab);
  const payload = {};
  for (const edit of edits) {
    apply(maps, edit);
    payload[edit.map] = maps[edit.map];
    if (edit.map === "budgets" && edit.value === null) payload.budgetRollover = maps.budgetRollover ?? {};
  }
  const buttons = edits.map((edit) => edit.button).filter(Boolean);
  for (const button of buttons) button.disabled = true;
  queue.running = postMutation("settings", payload);
  const result = await queue.running;
  queue.running = null;
  for (const button of buttons) button.disabled = false;
  if (result?.ok) savedMaps = maps;
  reload(tab);
}

function schedule() {
  clearTimeout(queue.timer);
  queue.timer = setTimeout(() => {
    // Another budget is being typed: its own save sends both.
    if (editing()) return;
    flush();
  }, QUICK);
}

function readAmount(text) {
  const amount = Math.round(Number(text.replace(/,/g, "")) * 100) / 100;
  return Number.isFinite(amount) ? Math.max(0, amount) : null;
}

function commit(tab, button, typed) {
  const before = button.dataset.budget ?? "";
  const text = typed.trim();
  let value = null;
  if (text === "") {
    if (before === "") return;
  } else {
    value = readAmount(text);
    if (value === null) return;
    if (before !== "" && Number(before) === value) return;
  }
  const toHome = Number(tab.dataset.toHome) || 1;
  const edit = {
    map: button.dataset.map,
    key: button.dataset.key,
    group: button.dataset.group,
    value: value === null ? null : Math.round(value * toHome * 100) / 100,
    button,
  };
  // A second edit of the same budget replaces the first.
  queue.edits = queue.edits.filter(
    (other) => !(other.map === edit.map && other.key === edit.key && other.group === edit.group),
  );
  queue.edits.push(edit);
  queue.tab = tab;
  button.dataset.budget = value === null ? "" : String(value);
  button.textContent = value === null ? "Set budget" : String(value);
  schedule();
}

function edit(button) {
  const tab = button.closest(".budgets-tab");
  const input = document.createElement("input");
  input.className = "budget-input";
  input.inputMode = "decimal";
  input.value = button.dataset.budget ?? "";
  input.setAttribute("aria-label", button.getAttribute("aria-label"));
  button.hidden = true;
  button.after(input);
  input.focus();
  input.select();
  let done = false;
  const finish = (save, returnFocus) => {
    if (done) return;
    done = true;
    const value = input.value;
    input.remove();
    button.hidden = false;
    if (save) commit(tab, button, value);
    if (returnFocus) button.focus();
    if (queue.edits.length > 0 && !queue.timer) schedule();
  };
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      finish(true, true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      finish(false, true);
    }
  });
  input.addEventListener("blur", () => finish(true, false));
}

function showLens(tab, lens) {
  const table = tab.querySelector(".budgets-table");
  if (table) table.dataset.lens = lens;
  for (const button of tab.querySelectorAll(".budgets-lens"))
    button.setAttribute("aria-pressed", String(button.dataset.lens === lens));
}

function showFilter(tab) {
  const table = tab.querySelector(".budgets-table");
  if (!table) return;
  table.dataset.filter = filter;
  for (const button of tab.querySelectorAll(".budgets-filter"))
    button.setAttribute("aria-pressed", String(button.dataset.filter === filter));
  const shown = [...table.querySelectorAll(".budget-row")].some(
    (row) => filter === "all" || row.dataset.status === filter,
  );
  const empty = tab.querySelector(".budgets-filter-empty");
  if (empty) empty.hidden = shown;
}

function storedLens() {
  try {
    const lens = localStorage.getItem(LENS_KEY);
    return LENSES.includes(lens) ? lens : "month";
  } catch {
    return "month";
  }
}

function prepare(root) {
  for (const tab of root.querySelectorAll?.(".budgets-tab") ?? []) {
    showLens(tab, storedLens());
    showFilter(tab);
  }
}

document.addEventListener("click", (event) => {
  const target = event.target;
  if (!(target instanceof Element)) return;
  const button = target.closest(".budget-edit");
  if (button && !button.disabled) {
    edit(button);
    return;
  }
  const lens = target.closest(".budgets-lens");
  if (lens) {
    try {
      localStorage.setItem(LENS_KEY, lens.dataset.lens);
    } catch {
      // Without storage the lens still changes for this page.
    }
    showLens(lens.closest(".budgets-tab"), lens.dataset.lens);
    return;
  }
  const choice = target.closest(".budgets-filter");
  if (choice) {
    filter = choice.dataset.filter;
    showFilter(choice.closest(".budgets-tab"));
  }
});

// What had focus in the tab, so a fresh render can give it back.
let focused = null;

export function focusKey(element) {
  if (!(element instanceof Element) || !element.closest(".budgets-tab")) return null;
  if (element.matches(".budget-edit"))
    return `.budget-edit[data-map="${CSS.escape(element.dataset.map ?? "")}"][data-key="${CSS.escape(element.dataset.key ?? "")}"]` +
      (element.dataset.group ? `[data-group="${CSS.escape(element.dataset.group)}"]` : ":not([data-group])");
  if (element.matches("a[href]")) return `.budgets-tab a[href="${CSS.escape(element.getAttribute("href"))}"]`;
  return null;
}

document.addEventListener("htmx:beforeSwap", () => {
  focused = focusKey(document.activeElement);
});

document.addEventListener("htmx:afterSwap", () => {
  // The fresh render carries the saved maps, unless a save is still on its way.
  if (!queue.running && queue.edits.length === 0) savedMaps = null;
  prepare(document);
  if (focused && (!document.activeElement || document.activeElement === document.body))
    document.querySelector(focused)?.focus();
  focused = null;
});

// Closing the window with edits still waiting: they are sent without waiting for the answer.
window.addEventListener("pagehide", () => {
  if (queue.edits.length === 0 || !queue.tab) return;
  clearTimeout(queue.timer);
  const maps = mapsOf(queue.tab);
  const payload = {};
  for (const edit of queue.edits.splice(0)) {
    apply(maps, edit);
    payload[edit.map] = maps[edit.map];
  }
  fetch("/api/settings", {
    method: "POST",
    headers: { "Content-Type": "application/json" },
    body: JSON.stringify(payload),
    keepalive: true,
  }).catch(() => {});
});

if (document.readyState === "loading")
  document.addEventListener("DOMContentLoaded", () => prepare(document));
else prepare(document);
