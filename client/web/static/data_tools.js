// The settings page's data tools: choosing a backup to restore (checked by the client before
// the confirmation, then restored), and erasing this device's data once "delete" is typed.
const GROUP = "/settings?group=data";
const FAILED = "Something went wrong.";

let chosenText = null;

function toast(tone, message) {
  document.dispatchEvent(new CustomEvent("quorrel:toast", { detail: { tone, message } }));
}

function announce(header) {
  if (!header) return;
  try {
    for (const [name, detail] of Object.entries(JSON.parse(header)))
      document.dispatchEvent(new CustomEvent(name, { detail }));
  } catch {
    // A header that is not JSON carries no events.
  }
}

function setBusy(button, busy) {
  if (!button) return;
  button.disabled = busy;
  button.classList.toggle("is-busy", busy);
}

function showError(row, message) {
  const error = row.querySelector("[data-restore-error]");
  if (!error) return;
  error.textContent = message ?? "";
  error.hidden = !message;
  row.classList.toggle("has-error", Boolean(message));
}

// Posts to the data group; resolves to the JSON answer, or null when the client did not answer.
async function post(action, body, type) {
  try {
    const answer = await fetch(`${GROUP}&action=${action}`, {
      method: "POST",
      headers: { "Content-Type": type, "HX-Request": "true" },
      body,
    });
    announce(answer.headers.get("HX-Trigger"));
    return await answer.json();
  } catch {
    return null;
  }
}

async function checkChosenFile(input) {
  const row = input.closest("[data-restore]");
  const file = input.files?.[0];
  input.value = "";
  if (!row || !file) return;
  const choose = row.querySelector("[data-restore-choose]");
  showError(row, null);
  setBusy(choose, true);
  let answer;
  // A file over the limit is judged by its size alone, without sending megabytes.
  if (file.size > Number(row.dataset.limit)) {
    answer = await post(
      "restore-check",
      new URLSearchParams({ bytes: String(file.size) }),
      "application/x-www-form-urlencoded",
    );
    chosenText = null;
  } else {
    chosenText = await file.text().catch(() => null);
    answer =
      chosenText === null
        ? { ok: false, error: "That file could not be read." }
        : await post("restore-check", chosenText, "text/plain;charset=utf-8");
  }
  setBusy(choose, false);
  if (!answer) {
    toast("error", FAILED);
    return;
  }
  if (!answer.ok) {
    showError(row, answer.error);
    choose?.focus();
    return;
  }
  const dialog = document.getElementById("restore-dialog");
  dialog.querySelector("[data-restore-name]").textContent = file.name;
  dialog.showModal();
}

async function restoreChosen(button) {
  const dialog = button.closest("dialog");
  const row = document.querySelector("[data-restore]");
  if (chosenText === null) return;
  setBusy(button, true);
  const answer = await post("restore", chosenText, "text/plain;charset=utf-8");
  setBusy(button, false);
  dialog?.close();
  if (!answer) {
    toast("error", FAILED);
    return;
  }
  if (answer.restored) chosenText = null;
  else if (row) showError(row, answer.message);
}

function confirmsErasure(text) {
  return text.trim().toLowerCase() === "delete";
}

document.addEventListener("click", (event) => {
  const target = event.target instanceof Element ? event.target : null;
  const choose = target?.closest("[data-restore-choose]");
  if (choose) {
    choose.closest("[data-restore]")?.querySelector("[data-restore-file]")?.click();
    return;
  }
  const confirm = target?.closest("[data-restore-confirm]");
  if (confirm && !confirm.disabled) restoreChosen(confirm);
});

document.addEventListener("change", (event) => {
  if (event.target instanceof HTMLInputElement && event.target.matches("[data-restore-file]"))
    checkChosenFile(event.target);
});

document.addEventListener("input", (event) => {
  const input = event.target;
  if (!(input instanceof HTMLInputElement) || !input.matches("[data-erase-confirm]")) return;
  const button = input.form?.querySelector("[data-erase-button]");
  if (button) button.disabled = !confirmsErasure(input.value);
});

// The restore dialog hands focus back to the button that chose the file.
document.addEventListener(
  "close",
  (event) => {
    if (event.target instanceof HTMLDialogElement && event.target.id === "restore-dialog")
      document.querySelector("[data-restore-choose]")?.focus();
  },
  true,
);

// Once the data is erased, the app starts again from its first page.
document.addEventListener("htmx:afterSettle", () => {
  const reload = document.querySelector("[data-reload-to]");
  if (reload) setTimeout(() => location.assign(reload.dataset.reloadTo), 1500);
});
