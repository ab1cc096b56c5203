// Quorrel's sheets: the small dialogs that buttons with `data-sheet` open. Until their features
// exist, each opens the "coming soon" sheet under its own title. Control-K (Command-K) toggles the
// feature finder.
const SHEET_ID = "coming-soon-sheet";

function comingSoon() {
  return document.getElementById(SHEET_ID);
}

function open(name, title) {
  const sheet = comingSoon();
  if (!sheet || sheet.open) return;
  sheet.dataset.sheet = name;
  sheet.querySelector(".sheet-title").textContent = title || "Coming soon";
  sheet.showModal();
}

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const opener = target?.closest("[data-sheet]");
  if (opener) {
    open(opener.dataset.sheet, opener.dataset.sheetTitle);
    return;
  }
  // A click on the dialog itself, outside its body, is a click on the backdrop.
  if (target?.matches("dialog.sheet[open]")) target.close();
});

document.addEventListener("keydown", (event) => {
  if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey) return;
  if (event.key.toLowerCase() !== "k") return;
  const sheet = comingSoon();
  if (!sheet) return;
  event.preventDefault();
  if (!sheet.open) open("finder", "Find a feature");
  else if (sheet.dataset.sheet === "finder") sheet.close();
});
