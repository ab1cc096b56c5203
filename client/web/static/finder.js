// The feature finder: the sheet behind "Find a feature" and Control-K, and the settings page's
// own search, both over the client's index (/settings?finder=…). Arrows move through the
// results, Enter opens the one marked (the first by default), Escape closes; a place is reached
// by navigating to its address and anchor, an action by opening its sheet.
import { openSheet, registerSheet } from "./sheets.js";

const SHEET_ID = "finder-sheet";
// Typing faster than this waits for the last key before asking.
const TYPING_PAUSE = 40;

async function fetchFragment(address) {
  try {
    const answer = await fetch(address, { headers: { "HX-Request": "true" } });
    // A page that is not the finder's (the set-up wizard, after a redirect) is never shown in it.
    if (!answer.ok || answer.redirected) return null;
    return await answer.text();
  } catch {
    return null;
  }
}

function resultsAddress(query, scope) {
  const parameters = new URLSearchParams({ finder: "results", q: query });
  if (scope) parameters.set("scope", scope);
  return `/settings?${parameters}`;
}

// Asks the pages that keep unsaved work (the settings' automatic save) to finish, then goes.
export async function leaveTo(address) {
  const waits = [];
  document.dispatchEvent(new CustomEvent("quorrel:leaving", { detail: { waits } }));
  await Promise.allSettled(waits);
  const target = new URL(address, location.href);
  if (target.href === location.href && target.hash) {
    // Already there: a hash that does not change scrolls nowhere by itself.
    document.getElementById(decodeURIComponent(target.hash.slice(1)))?.scrollIntoView({
      block: "start",
    });
    return;
  }
  location.assign(target.href);
}

// A search box and its list of results: the combobox both searches share.
class Search {
  constructor(input, results, scope, onChoose) {
    this.input = input;
    this.results = results;
    this.scope = scope;
    this.onChoose = onChoose;
    this.asked = 0;
    this.latest = Promise.resolve();
    this.timer = null;
    input.addEventListener("input", () => this.typed());
    input.addEventListener("keydown", (event) => this.key(event));
    results.addEventListener("click", (event) => {
      const option = event.target instanceof Element ? event.target.closest(".finder-option") : null;
      if (!option || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey) return;
      event.preventDefault();
      this.onChoose(option);
    });
    results.addEventListener("mousemove", (event) => {
      const option = event.target instanceof Element ? event.target.closest(".finder-option") : null;
      if (option) this.mark(this.options().indexOf(option), false);
    });
  }

  options() {
    return [...this.results.querySelectorAll(".finder-option")];
  }

  // Marks one option as the one Enter opens.
  mark(index, scroll = true) {
    const options = this.options();
    options.forEach((option, at) => option.setAttribute("aria-selected", String(at === index)));
    const marked = options[index];
    if (marked) {
      this.input.setAttribute("aria-activedescendant", marked.id);
      if (scroll) marked.scrollIntoView({ block: "nearest" });
    } else {
      this.input.removeAttribute("aria-activedescendant");
    }
  }

  markedIndex() {
    return this.options().findIndex((option) => option.getAttribute("aria-selected") === "true");
  }

  typed() {
    clearTimeout(this.timer);
    const query = this.input.value;
    this.latest = new Promise((done) => {
      this.timer = setTimeout(() => this.ask(query).then(done), TYPING_PAUSE);
    });
  }

  // Asks for the results of `query`; an older answer arriving late is dropped.
  async ask(query) {
    const asked = ++this.asked;
    const html = await fetchFragment(resultsAddress(query, this.scope));
    if (asked !== this.asked || html === null) return;
    this.show(html, query);
  }

  show(html, query) {
    const holder = document.createElement("div");
    holder.innerHTML = html;
    const fresh = holder.querySelector("[data-finder-results]");
    if (!fresh) return;
    this.results.replaceChildren(...fresh.childNodes);
    this.results.hidden = this.scope === "settings" && query.trim() === "";
    this.mark(this.options().length > 0 ? 0 : -1);
  }

  async key(event) {
    if (event.isComposing) return;
    const count = this.options().length;
    if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      if (count === 0) return;
      const step = event.key === "ArrowDown" ? 1 : -1;
      this.mark((Math.max(this.markedIndex(), step > 0 ? -1 : 0) + step + count) % count);
    } else if (event.key === "Enter") {
      event.preventDefault();
      // What was typed last is what Enter answers.
      await this.latest;
      const marked = this.options()[Math.max(this.markedIndex(), 0)];
      if (marked) this.onChoose(marked);
    }
  }
}

function choose(option, beforeLeaving) {
  const sheet = option.dataset.finderSheet;
  if (sheet) {
    const from = beforeLeaving();
    openSheet(sheet, option.dataset.finderSheetTitle, option.dataset.finderSheetQuery, from);
    return;
  }
  beforeLeaving();
  leaveTo(option.getAttribute("href"));
}

// The finder's sheet, made on first use.
let dialog = null;
let search = null;
let opener = null;

function close() {
  if (dialog?.open) dialog.close();
}

// Closes the sheet for a choice; the opener is handed on to the sheet the choice opens.
function closeForChoice() {
  const from = opener;
  opener = null;
  close();
  return from;
}

async function open(from) {
  if (!dialog) {
    const html = await fetchFragment("/settings?finder=panel");
    if (html === null || dialog) return;
    dialog = document.createElement("dialog");
    dialog.id = SHEET_ID;
    dialog.className = "sheet finder-sheet";
    dialog.setAttribute("aria-labelledby", "finder-title");
    dialog.innerHTML = html;
    dialog.addEventListener("close", () => {
      if (opener?.isConnected) opener.focus();
      opener = null;
    });
    dialog.addEventListener("click", (event) => {
      if (event.target === dialog) close();
    });
    document.body.append(dialog);
    const results = dialog.querySelector("[data-finder-results]");
    search = new Search(dialog.querySelector("[data-finder-input]"), results, "", (option) =>
      choose(option, closeForChoice),
    );
    search.mark(0);
  } else if (search.input.value !== "") {
    search.input.value = "";
    search.typed();
  }
  if (dialog.open) return;
  opener = from instanceof HTMLElement && from !== document.body ? from : null;
  dialog.showModal();
  search.input.focus();
}

registerSheet("finder", {
  open: (from) => open(from),
  close,
  isOpen: () => Boolean(dialog?.open),
});

// The settings page's own search, over the settings and data entries.
function attachSettingsSearch() {
  const input = document.querySelector("[data-settings-search]");
  const results = document.getElementById("settings-search-results");
  if (!input || !results || input.dataset.attached) return;
  input.dataset.attached = "true";
  input.setAttribute("role", "combobox");
  input.setAttribute("aria-autocomplete", "list");
  new Search(input, results, "settings", (option) => choose(option, () => null));
  input.addEventListener("keydown", (event) => {
    if (event.key !== "Escape" || input.value === "") return;
    input.value = "";
    results.hidden = true;
    results.replaceChildren();
  });
}

attachSettingsSearch();
document.addEventListener("htmx:afterSettle", attachSettingsSearch);
