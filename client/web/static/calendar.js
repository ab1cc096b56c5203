// The calendar's moves: arrow keys walk the days, Enter or Space opens a day, `n` or a click on a
// day adds an entry on it, Page Up and Page Down change the month, a transaction chip dragged to
// another day is re-dated there, and the day sheet asks before it deletes.
import { focusPanel, openSheet } from "/sheets.js";

const DRAG_THRESHOLD = 4;
let selected = null;
let drag = null;
let justDragged = false;

function page() {
  return document.getElementById("calendar-page");
}

function dayCell(date) {
  return page()?.querySelector(`.calendar-day[data-date="${date}"]`);
}

function shiftDate(date, days) {
  const [y, m, d] = date.split("-").map(Number);
  const moved = new Date(Date.UTC(y, m - 1, d + days));
  return moved.toISOString().slice(0, 10);
}

function select(date) {
  const cell = dayCell(date);
  if (!cell) return false;
  page().querySelectorAll(".calendar-day.selected").forEach((c) => c.classList.remove("selected"));
  cell.classList.add("selected");
  cell.focus();
  selected = date;
  return true;
}

function typing(target) {
  return target instanceof Element && target.closest("input, select, textarea, [contenteditable]");
}

function loadMonth(query, then) {
  const address = `/calendar?${query}`;
  globalThis.htmx
    ?.ajax("GET", address, { target: "#calendar-page", swap: "outerHTML" })
    .then(() => {
      history.pushState({}, "", address);
      then?.();
    });
}

// The page's address (month, filters, view) as the client drew it.
function pageQuery() {
  return page()?.dataset.query ?? "";
}

function monthQuery(month) {
  const query = new URLSearchParams(pageQuery());
  query.set("month", month);
  return query.toString();
}

function openDay(date, from) {
  openSheet("calendar", "", `${pageQuery()}&sheet=1&day=${date}`, from);
}

function openAdd(date, from) {
  openSheet("calendar", "", `${pageQuery()}&sheet=1&add=${date}`, from);
}

document.addEventListener("keydown", (event) => {
  const root = page();
  if (!root || typing(event.target) || event.ctrlKey || event.metaKey || event.altKey) return;
  if (document.querySelector("dialog[open]")) return;
  const steps = { ArrowLeft: -1, ArrowRight: 1, ArrowUp: -7, ArrowDown: 7 };
  const month = root.dataset.month;
  if (event.key in steps) {
    event.preventDefault();
    const start = selected && dayCell(selected) ? selected : `${month}-01`;
    const next = shiftDate(start, selected ? steps[event.key] : 0);
    if (!select(next)) loadMonth(monthQuery(next.slice(0, 7)), () => select(next));
  } else if ((event.key === "Enter" || event.key === " ") && selected && dayCell(selected)) {
    if (event.target instanceof Element && event.target.closest("button, a")) return;
    event.preventDefault();
    openDay(selected, dayCell(selected));
  } else if (event.key === "n" && selected && dayCell(selected)) {
    event.preventDefault();
    openAdd(selected, dayCell(selected));
  } else if (event.key === "PageUp" || event.key === "PageDown") {
    event.preventDefault();
    const [y, m] = month.split("-").map(Number);
    const moved = new Date(Date.UTC(y, m - 1 + (event.key === "PageUp" ? -1 : 1), 1));
    loadMonth(monthQuery(moved.toISOString().slice(0, 7)));
  } else if (event.key === "t") {
    loadMonth(monthQuery(new Date().toISOString().slice(0, 7)));
  } else if (event.key === "Escape" && selected) {
    root.querySelectorAll(".calendar-day.selected").forEach((c) => c.classList.remove("selected"));
    selected = null;
  }
});

document.addEventListener("pointerdown", (event) => {
  const chip = event.target instanceof Element ? event.target.closest(".calendar-chip[data-draggable]") : null;
  if (!chip || event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
  drag = { chip, x: event.clientX, y: event.clientY, moving: false, from: chip.closest(".calendar-day") };
});

document.addEventListener("pointermove", (event) => {
  if (!drag) return;
  if (!drag.moving) {
    if (Math.hypot(event.clientX - drag.x, event.clientY - drag.y) < DRAG_THRESHOLD) return;
    drag.moving = true;
    drag.chip.classList.add("dragging");
    document.body.classList.add("calendar-dragging");
  }
  page()?.querySelectorAll(".calendar-day.drop-target").forEach((c) => c.classList.remove("drop-target"));
  const over = document.elementFromPoint(event.clientX, event.clientY)?.closest(".calendar-day");
  over?.classList.add("drop-target");
});

document.addEventListener("pointerup", (event) => {
  if (!drag) return;
  const { chip, moving, from } = drag;
  drag = null;
  chip.classList.remove("dragging");
  document.body.classList.remove("calendar-dragging");
  page()?.querySelectorAll(".calendar-day.drop-target").forEach((c) => c.classList.remove("drop-target"));
  if (!moving) return;
  justDragged = true;
  setTimeout(() => (justDragged = false), 0);
  const to = document.elementFromPoint(event.clientX, event.clientY)?.closest(".calendar-day");
  // Dropped outside the grid or on its own day: nothing to send.
  if (!to || to === from) return;
  // The chip moves at once; the answer draws the month as stored, so a refused move puts it back.
  to.querySelector(".calendar-chips")?.append(chip.closest("li"));
  const root = page();
  const form = Object.fromEntries(new URLSearchParams(pageQuery()));
  Object.assign(form, { intent: "move", id: chip.dataset.id, date: to.dataset.date, month: root.dataset.month });
  globalThis.htmx?.ajax("POST", "/calendar", { target: "#calendar-page", swap: "outerHTML", values: form });
});

// A drag ends with a click on the chip: it must not open the entry.
document.addEventListener(
  "click",
  (event) => {
    if (justDragged && event.target instanceof Element && event.target.closest(".calendar-chip")) {
      event.stopImmediatePropagation();
      event.preventDefault();
    }
  },
  true,
);

// A click on a day, away from its entries and its number, adds an entry on it.
document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const day = target?.closest("#calendar-grid .calendar-day");
  if (!day || target.closest("button, a, input")) return;
  select(day.dataset.date);
  openAdd(day.dataset.date, day);
});

// Deleting from the day sheet asks first; Cancel puts focus back on the Delete button.
document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const form = target?.closest("form.calendar-delete");
  if (!form) return;
  const confirm = form.querySelector("[data-calendar-confirm]");
  if (target.closest("[data-calendar-delete]")) {
    confirm.hidden = false;
    confirm.querySelector("[data-calendar-cancel]").focus();
  } else if (target.closest("[data-calendar-cancel]")) {
    confirm.hidden = true;
    form.querySelector("[data-calendar-delete]").focus();
  }
});

// The day sheet drawn again after a change keeps focus inside it.
document.addEventListener("htmx:afterSettle", () => {
  const sheet = document.getElementById("built-sheet");
  if (sheet?.open && sheet.querySelector(".calendar-day-panel") && !sheet.contains(document.activeElement))
    focusPanel(sheet);
});
