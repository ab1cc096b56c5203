// The entry forms' behaviour in the page: choices that change the form redraw it from the
// client, amounts update the split and rate lines as they are typed, tags become chips, a save in
// flight cannot be sent twice, and a finished save closes the sheet and redraws the page.
import { announce, postForm } from "./mutations.js";
import { closeSheet, focusPanel, loadSheet } from "./sheets.js";
import { applyLiveParts, freshRegion } from "./redraw.js";

const BUSY_INTENTS = new Set(["save", "delete", "confirm", "reject", "done", "newCategory"]);
const MAX_TAGS = 20;
const TAG_LENGTH = 40;

function formOf(element) {
  return element?.closest?.("form.entry-form") ?? null;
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

// Redraws only the lines that follow what is typed (split summary, rates, messages), so the
// field being typed in is never replaced.
let liveTimer = 0;
async function refreshLive(form) {
  const body = new URLSearchParams(new FormData(form));
  body.set("intent", "refresh");
  let answer;
  try {
    answer = await fetch("/add", {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
      body,
    });
  } catch {
    return;
  }
  if (!answer.ok || !form.isConnected) return;
  applyLiveParts(form, await answer.text());
}

function scheduleLive(form) {
  clearTimeout(liveTimer);
  liveTimer = setTimeout(() => refreshLive(form), 250);
}

// Tags: trimmed, lower-cased, cut to 40 characters, no repeats, at most 20.
function commitTags(entry) {
  const box = entry.closest(".tag-input");
  const template = box?.querySelector("template[data-tag-template]");
  if (!box || !template) return;
  const existing = () => [...box.querySelectorAll('input[name="tags"]')].map((input) => input.value);
  for (const piece of entry.value.split(",")) {
    const tag = piece.trim().toLowerCase().slice(0, TAG_LENGTH).trim();
    const tags = existing();
    if (!tag || tags.includes(tag) || tags.length >= MAX_TAGS) continue;
    const chip = template.content.firstElementChild.cloneNode(true);
    chip.querySelector(".tag-text").textContent = tag;
    chip.querySelector(".tag-remove").setAttribute("aria-label", `Remove tag ${tag}`);
    chip.querySelector('input[name="tags"]').value = tag;
    entry.before(chip);
  }
  entry.value = "";
  entry.placeholder = existing().length ? "Add another…" : "Add a tag…";
}

function removeChip(chip) {
  const entry = chip.parentElement?.querySelector("[data-tag-entry]");
  chip.remove();
  if (entry) {
    entry.placeholder = entry.closest(".tag-input").querySelector(".tag-chip") ? "Add another…" : "Add a tag…";
    entry.focus();
  }
}

function openCategoryDialog(select) {
  const form = formOf(select);
  const dialog = form?.querySelector("#category-dialog");
  select.value = select.dataset.previous ?? "";
  if (!dialog) return;
  dialog.querySelector('input[name="catFor"]').value = select.dataset.newCategory;
  dialog.querySelector(".sheet-title").textContent = select.dataset.newTitle;
  const name = dialog.querySelector("[data-category-name]");
  name.value = "";
  syncCreate(dialog);
  dialog.showModal();
  name.focus();
}

function syncCreate(dialog) {
  const name = dialog.querySelector("[data-category-name]")?.value.trim() ?? "";
  const newGroup = dialog.querySelector("[data-category-group]")?.value === "__new__";
  const groupName = dialog.querySelector('input[name="catNewGroup"]')?.value.trim() ?? "";
  const create = dialog.querySelector("[data-create-category]");
  if (create) create.disabled = !name || ["atm", "untracked", "interest"].includes(name.toLowerCase()) || (newGroup && !groupName);
}

document.addEventListener("focusin", (event) => {
  const select = event.target;
  if (select instanceof HTMLSelectElement && select.dataset.newCategory !== undefined)
    select.dataset.previous = select.value;
});

document.addEventListener("change", (event) => {
  const target = event.target;
  const form = formOf(target);
  if (!form) return;
  if (target.matches("[data-category-group]")) {
    const dialog = target.closest("#category-dialog");
    dialog.querySelector("[data-new-group]").hidden = target.value !== "__new__";
    syncCreate(dialog);
    return;
  }
  if (target.closest("#category-dialog")) return;
  if (target instanceof HTMLSelectElement && target.value === "__new__") {
    openCategoryDialog(target);
    return;
  }
  if (target.matches("[data-refresh]")) {
    submitWith(form, "refresh");
    return;
  }
  if (target.matches("[data-tag-entry]")) return;
  // After a failed save the checks rerun as fields are fixed.
  if (form.hasAttribute("data-failed")) scheduleLive(form);
});

document.addEventListener("input", (event) => {
  const target = event.target;
  const form = formOf(target);
  if (!form) return;
  if (target.closest("#category-dialog")) {
    syncCreate(target.closest("#category-dialog"));
    return;
  }
  if (target.matches("[data-live-input]") || form.hasAttribute("data-failed")) scheduleLive(form);
});

document.addEventListener("keydown", (event) => {
  const target = event.target;
  if (!(target instanceof HTMLElement)) return;
  if (target.matches("[data-tag-entry]")) {
    if (event.key === "," || (event.key === "Enter" && target.value.trim())) {
      event.preventDefault();
      commitTags(target);
    } else if (event.key === "Backspace" && !target.value) {
      const chips = target.closest(".tag-input").querySelectorAll(".tag-chip");
      if (chips.length) {
        event.preventDefault();
        removeChip(chips[chips.length - 1]);
      }
    }
    return;
  }
  // Enter in the category dialog creates the category, never the entry.
  const dialog = target.closest("#category-dialog");
  if (dialog && event.key === "Enter" && target.matches("input")) {
    event.preventDefault();
    const create = dialog.querySelector("[data-create-category]");
    if (create && !create.disabled) formOf(dialog).requestSubmit(create);
  }
});

document.addEventListener("focusout", (event) => {
  if (event.target instanceof HTMLElement && event.target.matches("[data-tag-entry]")) commitTags(event.target);
});

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const chipRemove = target?.closest(".tag-remove");
  if (chipRemove) {
    removeChip(chipRemove.closest(".tag-chip"));
    return;
  }
  if (target?.closest("[data-close-dialog]")) {
    target.closest("dialog")?.close();
    return;
  }
  const form = formOf(target);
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


// Every submit of an entry form is posted here and the answer replaces the panel. One save at a
// time: a second submit while the first is in flight is dropped.
let detailsWereOpen = null;
let latestSubmit = 0;
// How many posts are on their way, on the root element, for whoever waits for the form to settle.
let inFlight = 0;
function pending(change) {
  inFlight += change;
  document.documentElement.dataset.entryPending = String(inFlight);
}
document.addEventListener(
  "submit",
  async (event) => {
    const form = event.target;
    if (!(form instanceof HTMLFormElement) || !form.matches(".entry-form")) return;
    event.preventDefault();
    event.stopImmediatePropagation();
    if (form.dataset.busy) return;
    const submitter = event.submitter;
    const intent = submitter?.value ?? "save";
    // Redraws may overlap; only the latest one's answer is shown.
    const sequence = ++latestSubmit;
    const tagEntry = form.querySelector("[data-tag-entry]");
    if (tagEntry?.value.trim()) commitTags(tagEntry);
    const body = new URLSearchParams(new FormData(form));
    body.set("intent", intent);
    if (BUSY_INTENTS.has(intent)) form.dataset.busy = intent;
    const button = BUSY_INTENTS.has(intent)
      ? intent === "save" ? form.querySelector("[data-save]") : submitter
      : null;
    if (button) {
      button.classList.add("is-busy");
      button.disabled = true;
    }
    clearTimeout(liveTimer);
    pending(1);
    const answer = await postForm("/add", body);
    delete form.dataset.busy;
    if (button) {
      button.classList.remove("is-busy");
      button.disabled = false;
    }
    const html = answer ? await answer.text() : "";
    pending(-1);
    if (!answer) return;
    if (sequence !== latestSubmit && !BUSY_INTENTS.has(intent)) return;
    const panel = form.closest(".entry-panel");
    if (!panel?.isConnected) return;
    const details = panel.querySelector(".entry-details");
    detailsWereOpen = details ? details.open : null;
    const focusedId = document.activeElement?.id;
    const template = document.createElement("template");
    template.innerHTML = html;
    const fresh = template.content.firstElementChild;
    if (fresh) {
      panel.replaceWith(fresh);
      afterSwap(fresh, focusedId);
    }
    announce(answer.headers.get("HX-Trigger"));
  },
  true,
);

function afterSwap(panel, focusedId) {
  const details = panel.querySelector(".entry-details");
  if (details && detailsWereOpen) details.open = true;
  const dialog = panel.querySelector("#category-dialog[data-open]");
  if (dialog) {
    dialog.showModal();
    dialog.querySelector("[data-category-name]")?.focus();
    return;
  }
  if (panel.dataset.focus) {
    focusPanel(panel);
    return;
  }
  const again = focusedId && document.getElementById(focusedId);
  if (again) again.focus();
}

// A finished save: the sheet moves on to its next panel, or closes and the page is redrawn so
// every list shows the change.
document.addEventListener("quorrel:entry-done", (event) => {
  const next = event.detail?.next;
  const inSheet = document.getElementById("built-sheet")?.open;
  if (!inSheet) return;
  if (next) {
    loadSheet(next);
    return;
  }
  closeSheet();
  redrawPage();
});

// The page drawn again from the client, so its lists and figures show the change.
async function redrawPage() {
  const page = document.getElementById("page");
  if (!page) return;
  const fresh = await freshRegion("page");
  if (!fresh || !page.isConnected) return;
  const drawn = document.importNode(fresh, true);
  page.replaceWith(drawn);
  // The page's own htmx controls (the dashboard's currency switch, say) work again.
  window.htmx?.process(drawn);
}
