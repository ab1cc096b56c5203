// Quorrel's sheets: the small dialogs that buttons with `data-sheet` open. The transaction sheet
// and the bill sheet load their panels from the client (`data-sheet-query` says which: new,
// details, edit, …); a module may register a sheet of its own by name; the sheets whose features
// are not built yet open the "coming soon" sheet under their own title. Control-K (Command-K)
// toggles the feature finder.
const SHEET_ID = "coming-soon-sheet";
// The sheets that are built: where their panels load from.
const BUILT = {
  transaction: "/add",
  goal: "/planning",
  scenario: "/planning",
  bill: "/bills",
  account: "/accounts",
  transfer: "/find",
  calendar: "/calendar",
  import: "/import",
};
const BUILT_ID = "built-sheet";

let opener = null;
// Sheets that other modules draw: name → {open(from), close(), isOpen()}.
const REGISTERED = new Map();

export function registerSheet(name, sheet) {
  REGISTERED.set(name, sheet);
}

function comingSoon() {
  return document.getElementById(SHEET_ID);
}

function builtSheet() {
  let sheet = document.getElementById(BUILT_ID);
  if (sheet) return sheet;
  sheet = document.createElement("dialog");
  sheet.id = BUILT_ID;
  sheet.className = "sheet entry-sheet";
  sheet.setAttribute("aria-labelledby", "entry-title");
  sheet.addEventListener("close", () => {
    // Closing resets what the sheet was opened with; focus goes back where it came from.
    sheet.replaceChildren();
    if (opener?.isConnected) opener.focus();
    opener = null;
  });
  document.body.append(sheet);
  return sheet;
}

// Focus lands on the panel's first field (or its marked one).
export function focusPanel(root) {
  const holder = root.matches?.("[data-focus]") ? root : root.querySelector("[data-focus]");
  const marked = holder?.dataset.focus;
  const target =
    (marked && document.getElementById(marked)) ||
    root.querySelector("[autofocus]") ||
    root.querySelector(".entry-fields input:not([type=hidden]), .entry-fields select, .entry-form button[type=submit]:not(.default-submit)");
  if (!target) return;
  const field = target.matches("fieldset") ? target.querySelector("input, select") : target;
  field?.focus();
}

// Loads a panel (an address of the client) into the built sheet and shows it.
export async function loadSheet(address) {
  const sheet = builtSheet();
  let answer;
  try {
    answer = await fetch(address, { headers: { "HX-Request": "true" } });
  } catch {
    return;
  }
  const html = await answer.text();
  sheet.innerHTML = html;
  // The dialog is named by its panel's heading.
  sheet.setAttribute("aria-labelledby", sheet.querySelector("h2[id]")?.id ?? "entry-title");
  globalThis.htmx?.process(sheet);
  if (!sheet.open) sheet.showModal();
  focusPanel(sheet);
}

export function closeSheet() {
  const sheet = document.getElementById(BUILT_ID);
  if (sheet?.open) sheet.close();
}

// Opens the sheet `name`; `from` is where focus returns when it closes.
export function openSheet(name, title, query, from) {
  open(name, title, query, from);
}

function open(name, title, query, from) {
  if (REGISTERED.has(name)) {
    REGISTERED.get(name).open(from ?? document.activeElement);
    return;
  }
  if (BUILT[name]) {
    const inside = from?.closest(`#${BUILT_ID}`);
    if (!inside) opener = from ?? document.activeElement;
    loadSheet(`${BUILT[name]}?${query || "sheet=1"}`);
    return;
  }
  const sheet = comingSoon();
  if (!sheet || sheet.open) return;
  sheet.dataset.sheet = name;
  sheet.querySelector(".sheet-title").textContent = title || "Coming soon";
  sheet.showModal();
}

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (target?.closest("[data-close-sheet]")) {
    target.closest("dialog")?.close();
    return;
  }
  const button = target?.closest("[data-sheet]");
  if (button) {
    const { sheet, sheetTitle, sheetQuery, sheetDelay } = button.dataset;
    if (sheetDelay && button.closest(`#${BUILT_ID}`)) {
      // From one panel to another: this one closes, the next opens once it has gone.
      const keep = opener;
      closeSheet();
      opener = keep;
      setTimeout(() => open(sheet, sheetTitle, sheetQuery, null), Number(sheetDelay));
      return;
    }
    open(sheet, sheetTitle, sheetQuery, button);
    return;
  }
  // A click on the dialog itself, outside its body, is a click on the backdrop.
  if (target?.matches("dialog.sheet[open]")) target.close();
});

document.addEventListener("keydown", (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
  if (event.key.toLowerCase() !== "k") return;
  const finder = REGISTERED.get("finder");
  if (finder) {
    event.preventDefault();
    if (finder.isOpen()) finder.close();
    else finder.open(document.activeElement);
    return;
  }
  const sheet = comingSoon();
  if (!sheet) return;
  event.preventDefault();
  if (!sheet.open) open("finder", "Find a feature");
  else if (sheet.dataset.sheet === "finder") sheet.close();
});
