// The "Monthly budgets" editor in its sheet: tabs, sorts, rows added and removed, flex buckets,
// bulk edit of category budgets, and "Save budgets" writing every budget in one settings change
// (a category budget is capped by the smallest limit of the flex buckets holding it).
import { postMutation } from "./mutations.js";

const SIX_MONTHS = "monthly cost — their usual size when they occur, spread across the last six months.";

function editorOf(element) {
  return element.closest(".budget-editor");
}

// An amount as typed: rounded to cents and at least 0; null when empty, NaN when not a number.
function amountOf(text) {
  const trimmed = text.trim().replace(/,/g, "");
  if (trimmed === "") return null;
  const amount = Math.round(Number(trimmed) * 100) / 100;
  return Number.isFinite(amount) ? Math.max(0, amount) : Number.NaN;
}

function selectTab(editor, name) {
  for (const tab of editor.querySelectorAll("[data-editor-tab]")) {
    const chosen = tab.dataset.editorTab === name;
    tab.setAttribute("aria-selected", String(chosen));
    tab.tabIndex = chosen ? 0 : -1;
    if (chosen) tab.focus();
  }
  for (const panel of editor.querySelectorAll(".be-panel")) panel.hidden = panel.dataset.panel !== name;
}

function rowsOf(panel) {
  return [...panel.querySelectorAll(".be-rows > .be-row")];
}

function shown(row) {
  return !row.hidden;
}

function refreshEmpty(panel) {
  const empty = panel.querySelector(".be-empty");
  if (empty) empty.hidden = rowsOf(panel).some(shown);
}

function sortRows(panel, button) {
  const list = panel.querySelector(".be-rows");
  const active = panel.querySelector(".be-sort[aria-pressed=true]");
  // Choosing the active sort again turns it round.
  const flipped = active === button ? button.dataset.flipped !== "true" : false;
  for (const each of panel.querySelectorAll(".be-sort")) {
    each.setAttribute("aria-pressed", String(each === button));
    delete each.dataset.flipped;
  }
  button.dataset.flipped = String(flipped);
  const collator = new Intl.Collator(undefined, { sensitivity: "base" });
  const amount = (row) => {
    const typed = amountOf(row.querySelector(".be-limit").value);
    return typed === null || Number.isNaN(typed) ? Number(row.dataset.typical || 0) : typed;
  };
  const compare = {
    az: (a, b) => collator.compare(a.dataset.name, b.dataset.name),
    za: (a, b) => collator.compare(b.dataset.name, a.dataset.name),
    amount: (a, b) => amount(b) - amount(a) || collator.compare(a.dataset.name, b.dataset.name),
  }[button.dataset.sort];
  const rows = rowsOf(panel).sort(compare);
  if (flipped) rows.reverse();
  list.append(...rows);
}

function addRow(select) {
  const panel = select.closest(".be-panel");
  const name = select.value;
  if (!name) return;
  const row = rowsOf(panel).find((each) => each.dataset.name === name);
  select.querySelector(`option[value="${CSS.escape(name)}"]`)?.remove();
  select.value = "";
  if (!row) return;
  row.hidden = false;
  refreshEmpty(panel);
  row.querySelector(".be-limit").focus();
}

function removeRow(button) {
  const bucket = button.closest(".be-bucket");
  if (bucket) {
    bucket.remove();
    return;
  }
  const row = button.closest(".be-row");
  const panel = row.closest(".be-panel");
  row.querySelector(".be-limit").value = "";
  const roll = row.querySelector(".be-roll");
  if (roll) roll.checked = false;
  row.hidden = true;
  const select = panel.querySelector(".be-add-select");
  if (select) {
    const option = document.createElement("option");
    option.value = row.dataset.name;
    option.textContent = row.querySelector(".be-name").firstChild.textContent;
    select.append(option);
    select.focus();
  }
  refreshEmpty(panel);
}

function selectedRows(editor) {
  return [...editor.querySelectorAll(".be-row .be-select")]
    .filter((box) => box.checked)
    .map((box) => box.closest(".be-row"));
}

function refreshSelection(editor) {
  editor.querySelector(".be-selected").textContent = `${selectedRows(editor).length} selected`;
  editor.querySelector(".be-typical").hidden = true;
}

function toggleBulk(button) {
  const editor = editorOf(button);
  const panel = button.closest(".be-panel");
  const on = button.getAttribute("aria-expanded") !== "true";
  button.setAttribute("aria-expanded", String(on));
  panel.classList.toggle("bulk", on);
  editor.querySelector(".be-bulk").hidden = !on;
  for (const box of panel.querySelectorAll(".be-select")) {
    box.hidden = !on;
    if (!on) box.checked = false;
  }
  refreshSelection(editor);
}

function setLimit(row, amount) {
  row.querySelector(".be-limit").value = amount === null ? "" : String(amount);
  row.hidden = amount === null;
  if (amount === null) {
    const roll = row.querySelector(".be-roll");
    if (roll) roll.checked = false;
  }
}

function applyBulk(editor, clear) {
  const field = editor.querySelector(".be-bulk-amount");
  const amount = clear ? null : amountOf(field.value);
  if (!clear && (amount === null || Number.isNaN(amount))) {
    field.setAttribute("aria-invalid", "true");
    field.focus();
    return;
  }
  field.removeAttribute("aria-invalid");
  for (const row of selectedRows(editor)) setLimit(row, amount);
  refreshEmpty(editor.querySelector('.be-panel[data-panel="categories"]'));
}

function showTypical(editor) {
  const rows = selectedRows(editor);
  const box = editor.querySelector(".be-typical");
  const text = box.querySelector(".be-typical-text");
  const list = box.querySelector(".be-typical-list");
  const confirm = box.querySelector(".be-typical-confirm");
  const withHistory = rows.filter((row) => Number(row.dataset.typical) > 0);
  const n = withHistory.length;
  list.replaceChildren(
    ...rows.map((row) => {
      const item = document.createElement("li");
      const name = row.querySelector(".be-name").firstChild.textContent;
      const typical = row.querySelector(".be-name small")?.textContent.replace(/^Typical /, "");
      item.textContent = Number(row.dataset.typical) > 0 ? `${name}: ${typical}` : `${name}: no history — unchanged`;
      return item;
    }),
  );
  if (n === 0) {
    text.textContent = "None of the selected categories have enough spending history to estimate a typical amount.";
    confirm.hidden = true;
  } else {
    const m = rows.length;
    text.replaceChildren(
      `${n} of ${m} ${m === 1 ? "category" : "categories"} will be set to their `,
      Object.assign(document.createElement("em"), { textContent: "typical" }),
      ` ${SIX_MONTHS}`,
    );
    confirm.hidden = false;
    confirm.textContent = `Set ${n} budget${n === 1 ? "" : "s"}`;
  }
  box.hidden = false;
  (n === 0 ? box.querySelector(".be-typical-cancel") : confirm).focus();
}

function setTypical(editor) {
  for (const row of selectedRows(editor)) {
    const typical = Number(row.dataset.typical);
    if (typical > 0) setLimit(row, Math.round(typical * 100) / 100);
  }
  editor.querySelector(".be-typical").hidden = true;
  refreshEmpty(editor.querySelector('.be-panel[data-panel="categories"]'));
}

// Every budget of the editor as one settings change, or the first field in the way. Amounts are
// typed in the display currency and kept in the home currency.
function collect(editor) {
  let invalid = null;
  const toHome = Number(editor.dataset.toHome) || 1;
  const home = (amount) => Math.round(amount * toHome * 100) / 100;
  const limits = (panelName) => {
    const amounts = {};
    const panel = editor.querySelector(`.be-panel[data-panel="${panelName}"]`);
    if (!panel) return amounts;
    for (const row of rowsOf(panel)) {
      const field = row.querySelector(".be-limit");
      const amount = amountOf(field.value);
      field.toggleAttribute("aria-invalid", Number.isNaN(amount));
      if (Number.isNaN(amount)) invalid ??= field;
      else if (shown(row) && amount !== null && home(amount) > 0) amounts[row.dataset.name] = home(amount);
    }
    return amounts;
  };
  const categoryBuckets = {};
  const categoryBucketBudgets = {};
  for (const bucket of editor.querySelectorAll(".be-bucket")) {
    const nameField = bucket.querySelector(".be-bucket-name");
    const name = nameField.value.trim();
    const members = [...bucket.querySelectorAll(".be-members input:checked")].map((box) => box.value);
    const limitField = bucket.querySelector(".be-bucket-limit");
    const limit = amountOf(limitField.value);
    limitField.toggleAttribute("aria-invalid", Number.isNaN(limit));
    if (Number.isNaN(limit)) invalid ??= limitField;
    nameField.toggleAttribute("aria-invalid", name === "" && members.length > 0);
    if (name === "" && members.length > 0) invalid ??= nameField;
    if (name === "" || members.length === 0) continue;
    categoryBuckets[name] = [...new Set([...(categoryBuckets[name] ?? []), ...members])];
    if (limit !== null && home(limit) > 0) categoryBucketBudgets[name] = home(limit);
  }
  const budgets = limits("categories");
  for (const [category, amount] of Object.entries(budgets)) {
    const caps = Object.entries(categoryBuckets)
      .filter(([name, members]) => members.includes(category) && categoryBucketBudgets[name] > 0)
      .map(([name]) => categoryBucketBudgets[name]);
    if (caps.length > 0) budgets[category] = Math.min(amount, ...caps);
  }
  const budgetRollover = {};
  for (const row of rowsOf(editor.querySelector('.be-panel[data-panel="categories"]')))
    if (row.querySelector(".be-roll")?.checked && row.dataset.name in budgets)
      budgetRollover[row.dataset.name] = true;
  return {
    invalid,
    payload: {
      budgets,
      budgetRollover,
      categoryBuckets,
      categoryBucketBudgets,
      groupLevelBudgets: limits("groups"),
      tagBudgets: limits("tags"),
    },
  };
}

async function save(button) {
  const editor = editorOf(button);
  const status = editor.querySelector(".be-status");
  const { invalid, payload } = collect(editor);
  if (invalid) {
    status.textContent = "Enter amounts as numbers, like 250.";
    status.dataset.tone = "error";
    const panel = invalid.closest(".be-panel");
    if (panel?.hidden) selectTab(editor, panel.dataset.panel);
    invalid.focus();
    return;
  }
  button.disabled = true;
  button.textContent = "Saving…";
  status.textContent = "";
  const result = await postMutation("settings", payload);
  button.disabled = false;
  button.textContent = "Save budgets";
  if (!result?.ok) {
    status.textContent = result?.error || "Not saved";
    status.dataset.tone = "error";
    return;
  }
  const tab = document.querySelector(".budgets-tab");
  if (tab) {
    window.htmx?.ajax("GET", `/planning?tab=budgets&month=${encodeURIComponent(tab.dataset.budgetsMonth)}`, {
      target: tab,
      select: ".budgets-tab",
      swap: "outerHTML",
    });
  }
  const dialog = editor.closest("dialog");
  if (dialog) dialog.close();
  else status.textContent = "Saved";
}

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target?.closest(".budget-editor")) return;
  const editor = editorOf(target);
  const tab = target.closest("[data-editor-tab]");
  if (tab) return selectTab(editor, tab.dataset.editorTab);
  const sort = target.closest(".be-sort");
  if (sort) return sortRows(sort.closest(".be-panel"), sort);
  const remove = target.closest(".be-remove");
  if (remove) return removeRow(remove);
  if (target.closest(".be-add-bucket")) {
    const template = editor.querySelector(".be-bucket-template");
    const bucket = template.content.firstElementChild.cloneNode(true);
    editor.querySelector(".be-buckets").append(bucket);
    bucket.querySelector(".be-bucket-name").focus();
    return;
  }
  if (target.closest(".be-bulk-toggle")) return toggleBulk(target.closest(".be-bulk-toggle"));
  if (target.closest(".be-bulk-apply")) return applyBulk(editor, false);
  if (target.closest(".be-bulk-clear")) return applyBulk(editor, true);
  if (target.closest(".be-bulk-typical")) return showTypical(editor);
  if (target.closest(".be-typical-confirm")) return setTypical(editor);
  if (target.closest(".be-typical-cancel")) {
    editor.querySelector(".be-typical").hidden = true;
    return;
  }
  const saveButton = target.closest(".be-save");
  if (saveButton) save(saveButton);
});

document.addEventListener("change", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target?.closest(".budget-editor")) return;
  if (target.matches(".be-add-select")) addRow(target);
  else if (target.matches(".be-select")) refreshSelection(editorOf(target));
});

// A limit typed into a row shown only for bulk edit keeps the row.
document.addEventListener("input", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (target?.matches(".budget-editor .be-limit")) target.closest(".be-row").hidden = false;
});

document.addEventListener("keydown", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target?.closest(".budget-editor")) return;
  const tab = target.closest("[data-editor-tab]");
  if (tab && (event.key === "ArrowRight" || event.key === "ArrowLeft")) {
    const tabs = [...tab.parentElement.querySelectorAll("[data-editor-tab]")];
    const next = tabs[(tabs.indexOf(tab) + (event.key === "ArrowRight" ? 1 : tabs.length - 1)) % tabs.length];
    selectTab(editorOf(tab), next.dataset.editorTab);
    event.preventDefault();
    return;
  }
  // Enter in a limit saves the whole editor, as a form would.
  if (event.key === "Enter" && target.matches(".be-limit, .be-bucket-limit, .be-bucket-name")) {
    event.preventDefault();
    save(editorOf(target).querySelector(".be-save"));
  } else if (event.key === "Enter" && target.matches(".be-bulk-amount")) {
    event.preventDefault();
    applyBulk(editorOf(target), false);
  }
});
