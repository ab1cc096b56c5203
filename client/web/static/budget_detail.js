// The budget sheets: a category or group name on the Budgets tab opens its detail over the tab,
// "Monthly budgets" the budget editor. The detail's budget field and roll-over switch save
// themselves 600 ms after the last change (a budget of 0 or none removes the budget and its
// roll-over). Closing a sheet sends a waiting save at once and returns focus to its opener.
import { focusKey } from "./budgets.js";
import { postMutation } from "./mutations.js";
import { fetchPart } from "./redraw.js";

const WAIT = 600;
const SHEET_ID = "budget-detail-sheet";

let opener = null;
let openerKey = null;
const saves = new WeakMap();

function sheet() {
  let dialog = document.getElementById(SHEET_ID);
  if (dialog) return dialog;
  dialog = document.createElement("dialog");
  dialog.id = SHEET_ID;
  dialog.className = "sheet budget-detail-sheet";
  dialog.setAttribute("aria-labelledby", "budget-detail-title");
  dialog.addEventListener("close", () => {
    const form = dialog.querySelector("form[data-budget-detail]");
    const waiting = form && saves.get(form)?.timer;
    const done = waiting ? save(form) : Promise.resolve();
    done.finally(() => dialog.replaceChildren());
    // The tab may have been drawn afresh meanwhile: the same name in it takes the focus.
    const target = opener?.isConnected ? opener : openerKey && document.querySelector(openerKey);
    target?.focus();
    opener = null;
  });
  document.body.append(dialog);
  return dialog;
}

async function open(link) {
  const detail = await fetchPart(link.href, link.dataset.budgetSheet || ".budget-detail", { htmx: true });
  if (!detail) {
    location.assign(link.href);
    return;
  }
  opener = link;
  openerKey = focusKey(link);
  const dialog = sheet();
  dialog.replaceChildren(document.importNode(detail, true));
  dialog.setAttribute("aria-labelledby", detail.getAttribute("aria-labelledby") ?? "");
  if (!dialog.open) dialog.showModal();
  dialog.querySelector("[data-focus-here], [role=tab][aria-selected=true]")?.focus();
}

function setStatus(form, text, tone) {
  const status = form.querySelector(".budget-detail-status");
  if (!status) return;
  status.textContent = text;
  status.dataset.tone = tone;
}

function reloadTab() {
  const tab = document.querySelector(".budgets-tab");
  if (!tab) return;
  const month = tab.dataset.budgetsMonth;
  const sort = new URL(location.href).searchParams.get("sort");
  window.htmx?.ajax(
    "GET",
    `/planning?tab=budgets&month=${encodeURIComponent(month)}${sort ? `&sort=${encodeURIComponent(sort)}` : ""}`,
    { target: tab, select: ".budgets-tab", swap: "outerHTML" },
  );
}

function stateOf(form) {
  let state = saves.get(form);
  if (!state) {
    let maps = {};
    try {
      maps = JSON.parse(form.closest(".budget-detail")?.dataset.budgetMaps || "{}");
    } catch {
      // A detail without its maps starts from empty ones.
    }
    state = { timer: null, maps };
    saves.set(form, state);
  }
  return state;
}

async function save(form) {
  const state = stateOf(form);
  clearTimeout(state.timer);
  state.timer = null;
  const detail = form.closest(".budget-detail");
  const name = detail.dataset.name;
  const text = form.elements.budget.value.trim();
  const amount = text === "" ? 0 : Math.round(Number(text.replace(/,/g, "")) * 100) / 100;
  if (!Number.isFinite(amount)) {
    setStatus(form, "Enter an amount, like 250.", "error");
    form.elements.budget.setAttribute("aria-invalid", "true");
    return;
  }
  form.elements.budget.removeAttribute("aria-invalid");
  // Typed in the display currency, kept in the home currency.
  const home = Math.round(amount * (Number(detail.dataset.toHome) || 1) * 100) / 100;
  const maps = structuredClone(state.maps);
  let payload;
  if (detail.dataset.kind === "group") {
    const groups = (maps.groupLevelBudgets ??= {});
    if (home > 0) groups[name] = home;
    else delete groups[name];
    payload = { groupLevelBudgets: groups };
  } else {
    const budgets = (maps.budgets ??= {});
    const rollover = (maps.budgetRollover ??= {});
    if (home > 0) budgets[name] = home;
    else delete budgets[name];
    if (home > 0 && form.elements.rollover?.checked) rollover[name] = true;
    else delete rollover[name];
    if (home <= 0 && form.elements.rollover) form.elements.rollover.checked = false;
    payload = { budgets, budgetRollover: rollover };
  }
  const result = await postMutation("settings", payload);
  if (!result?.ok) {
    setStatus(form, result?.error || "Not saved", "error");
    return;
  }
  state.maps = maps;
  if (!state.timer) setStatus(form, "Saved", "saved");
  reloadTab();
}

function edited(event) {
  const form = event.target instanceof Element ? event.target.closest("form[data-budget-detail]") : null;
  if (!form) return;
  const state = stateOf(form);
  clearTimeout(state.timer);
  setStatus(form, "Saving…", "saving");
  state.timer = setTimeout(() => save(form), WAIT);
}

document.addEventListener("input", edited);
document.addEventListener("change", edited);

document.addEventListener("submit", (event) => {
  const form = event.target;
  if (!(form instanceof HTMLFormElement) || !form.matches("[data-budget-detail]")) return;
  event.preventDefault();
  if (stateOf(form).timer) save(form);
});

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target || event.button !== 0 || event.ctrlKey || event.metaKey) return;
  const close = target.closest(`#${SHEET_ID} .budget-detail-close`);
  if (close) {
    event.preventDefault();
    close.closest("dialog").close();
    return;
  }
  const link = target.closest(".budgets-tab .budget-detail-link");
  if (link) {
    event.preventDefault();
    open(link);
  }
});
