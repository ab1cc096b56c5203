// The settings page's editors: Enter presses a field's own button, a message under a field goes
// once the field is edited, the rule editor offers Save only while its working copy differs from
// the saved rules, and the small helpers of the payee list (dialogs, "Select these", "or use").
let savedRules = null;

function serialize(form) {
  return new URLSearchParams(new FormData(form)).toString();
}

// A rules form drawn from the saved rules becomes the copy to compare with; one drawn with unsaved
// changes (after "+ Add rule") is compared with the copy from before.
function refreshWorkingCopy() {
  const form = document.querySelector("form[data-working-copy]");
  if (!form) return;
  if (!form.dataset.compared) {
    form.dataset.compared = "true";
    if (form.dataset.dirty !== "true") savedRules = serialize(form);
  }
  const dirty = savedRules === null ? form.dataset.dirty === "true" : serialize(form) !== savedRules;
  const section = form.closest("section") ?? document;
  const save = form.querySelector("#rules-save");
  if (save && !form.classList.contains("htmx-request")) save.disabled = !dirty;
  for (const element of section.querySelectorAll("[data-when-clean]")) element.hidden = dirty;
  for (const element of section.querySelectorAll("[data-when-dirty]")) element.hidden = !dirty;
}

function showGroupPill(select) {
  const pill = document.getElementById(select.dataset.groupPill);
  if (!pill) return;
  const group = select.selectedOptions[0]?.dataset.group ?? "";
  pill.textContent = group;
  pill.hidden = group === "";
}

// Only the settings' own fields: the entry and bill forms redraw their messages from the client.
function clearFieldError(control) {
  const field = control.closest("#settings-group .field.has-error");
  if (!field) return;
  field.classList.remove("has-error");
  for (const message of field.querySelectorAll(".field-error")) message.remove();
  for (const invalid of field.querySelectorAll("[aria-invalid]")) {
    invalid.removeAttribute("aria-invalid");
    invalid.removeAttribute("aria-describedby");
  }
}

function edited(event) {
  const control = event.target;
  if (!(control instanceof Element)) return;
  clearFieldError(control);
  if (control.matches("select[data-group-pill]")) showGroupPill(control);
  if (control.closest("form[data-working-copy]")) refreshWorkingCopy();
}

document.addEventListener("input", edited);
document.addEventListener("change", edited);

document.addEventListener("keydown", (event) => {
  if (event.key !== "Enter" || event.isComposing) return;
  const input = event.target;
  if (!(input instanceof HTMLInputElement) || input.type === "checkbox") return;
  const owner = input.closest("[data-enter]");
  if (!owner) return;
  event.preventDefault();
  const button = document.querySelector(owner.dataset.enter);
  if (button && !button.disabled && !button.hidden) button.click();
});

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  if (!target) return;
  const opener = target.closest("[data-opens]");
  if (opener && !opener.disabled) {
    document.getElementById(opener.dataset.opens)?.showModal();
    return;
  }
  if (target.closest("[data-closes]")) {
    target.closest("dialog")?.close();
    return;
  }
  const selectAll = target.closest("[data-select-group]");
  if (selectAll) {
    const boxes = [...selectAll.closest(".payee-group").querySelectorAll("input[type=checkbox]")];
    for (const box of boxes) box.checked = true;
    boxes[0]?.dispatchEvent(new Event("change", { bubbles: true }));
    return;
  }
  const filler = target.closest("[data-fill]");
  if (filler) {
    const input = document.querySelector(filler.dataset.fill);
    if (!input) return;
    input.value = filler.value;
    input.dispatchEvent(new Event("input", { bubbles: true }));
    input.focus();
  }
});

document.addEventListener("htmx:afterSettle", refreshWorkingCopy);
refreshWorkingCopy();
