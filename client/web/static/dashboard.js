// The home dashboard's behaviour: month recaps open as sheets, and a bill's check button marks
// its occurrence paid (a second tap unmarks it); the row stays crossed out while the page is open.
import { postMutation } from "./mutations.js";

document.addEventListener("click", async (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const recap = target?.closest("[data-recap]");
  if (recap) {
    document.getElementById(recap.dataset.recap)?.showModal();
    return;
  }
  const check = target?.closest("[data-occurrence]");
  if (!check || check.disabled) return;
  const paid = check.getAttribute("aria-pressed") !== "true";
  const { billId, date } = check.dataset;
  check.disabled = true;
  const payload = { op: "setOccurrence", billId, occurrenceDate: date, paid };
  if (paid) payload.paidDate = date;
  const outcome = await postMutation("bills", payload);
  check.disabled = false;
  if (!outcome.ok) return;
  check.setAttribute("aria-pressed", String(paid));
  check.closest(".upcoming-row")?.classList.toggle("done", paid);
});
