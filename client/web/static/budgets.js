// The Budgets tab's budget cells: a tap edits in place, Enter or leaving the field saves, Escape
// cancels; an empty value removes the budget, and an unchanged one saves nothing.
import { postMutation } from "./mutations.js";

function currentBudgets(tab) {
  const budgets = {};
  for (const row of tab.querySelectorAll(".budget-row")) {
    const value = row.querySelector(".budget-edit")?.dataset.budget;
    if (value !== undefined && value !== "") budgets[row.dataset.category] = Number(value);
  }
  return budgets;
}

function reload(tab) {
  const month = tab.dataset.budgetsMonth;
  window.htmx?.ajax("GET", `/planning?tab=budgets&month=${encodeURIComponent(month)}`, {
    target: tab,
    select: ".budgets-tab",
    swap: "outerHTML",
  });
}

async function save(tab, category, typed, before, button) {
  const text = typed.trim();
  let budgets = currentBudgets(tab);
  if (text === "") {
    if (before === "") return false;
    delete budgets[category];
  } else {
    const amount = Math.max(0, Math.round(Number(text.replace(/,/g, "")) * 100) / 100);
    if (!Number.isFinite(amount)) return false;
    if (before !== "" && Number(before) === amount) return false;
    budgets[category] = amount;
  }
  button.disabled = true;
  const result = await postMutation("settings", { budgets });
  button.disabled = false;
  if (result?.ok) reload(tab);
  return true;
}

function edit(button) {
  const tab = button.closest(".budgets-tab");
  const row = button.closest(".budget-row");
  const before = button.dataset.budget ?? "";
  const input = document.createElement("input");
  input.className = "budget-input";
  input.inputMode = "decimal";
  input.value = before;
  input.setAttribute("aria-label", button.getAttribute("aria-label"));
  button.hidden = true;
  button.after(input);
  input.focus();
  input.select();
  let done = false;
  const finish = async (commit) => {
    if (done) return;
    done = true;
    const value = input.value;
    input.remove();
    button.hidden = false;
    if (commit) await save(tab, row.dataset.category, value, before, button);
    button.focus();
  };
  input.addEventListener("keydown", (event) => {
    if (event.key === "Enter") {
      event.preventDefault();
      finish(true);
    } else if (event.key === "Escape") {
      event.preventDefault();
      event.stopPropagation();
      finish(false);
    }
  });
  input.addEventListener("blur", () => finish(true));
}

document.addEventListener("click", (event) => {
  const button = event.target.closest?.(".budget-edit");
  if (button) edit(button);
});
