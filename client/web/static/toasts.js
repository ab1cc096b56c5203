// Quorrel's toasts: short notes after an action, at most four on screen, each closing by itself
// after a while or when dismissed. Answers announce them with a `quorrel:toast` event (htmx
// raises it from the HX-Trigger header; postMutation in mutations.js does the same).
const MAX_SHOWN = 4;
const DURATION = { success: 4000, info: 5000, error: 8000 };
const TONES = new Set(["success", "error", "info"]);
// How long the closing animation may take before the toast is removed regardless.
const LEAVING = 300;

function dismiss(toast) {
  if (!toast.isConnected || toast.classList.contains("toast-leaving")) return;
  toast.classList.add("toast-leaving");
  setTimeout(() => toast.remove(), LEAVING);
}

// Shows `message` with its tone ("success", "error" or "info"); `duration` in milliseconds
// replaces the tone's own.
export function showToast({ tone = "info", message, duration } = {}) {
  const region = document.getElementById("toasts");
  const template = document.getElementById("toast-template");
  if (!region || !template || !message) return;
  const kind = TONES.has(tone) ? tone : "info";
  const toast = template.content.firstElementChild.cloneNode(true);
  toast.classList.add(`toast-${kind}`);
  if (kind === "error") toast.setAttribute("role", "alert");
  const icon = document.getElementById(`toast-icon-${kind}`);
  if (icon) toast.querySelector(".toast-icon").append(icon.content.cloneNode(true));
  toast.querySelector(".toast-message").textContent = String(message);
  toast.querySelector(".toast-close").addEventListener("click", () => dismiss(toast));
  region.append(toast);
  const shown = [...region.children].filter((item) => !item.classList.contains("toast-leaving"));
  for (const oldest of shown.slice(0, Math.max(0, shown.length - MAX_SHOWN))) oldest.remove();
  setTimeout(() => dismiss(toast), duration ?? DURATION[kind]);
}

document.addEventListener("quorrel:toast", (event) => showToast(event.detail ?? {}));
