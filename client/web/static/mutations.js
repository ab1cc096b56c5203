// Posting a mutation from a page module: the JSON payload to /api/<resource>, with the answer's
// toast shown as htmx shows it for a form.
const FAILED = "Something went wrong.";

// Raises the events of an HX-Trigger header ({"quorrel:toast": {...}}) on the document.
export function announce(header) {
  if (!header) return;
  let events;
  try {
    events = JSON.parse(header);
  } catch {
    return;
  }
  for (const [name, detail] of Object.entries(events))
    document.dispatchEvent(new CustomEvent(name, { detail }));
}

// Resolves to the operation's result ({ok: true, …}) or its failure ({ok: false, error, field});
// never rejects.
export async function postMutation(resource, payload) {
  let answer;
  try {
    answer = await fetch(`/api/${encodeURIComponent(resource)}`, {
      method: "POST",
      headers: { "Content-Type": "application/json" },
      body: JSON.stringify(payload),
    });
  } catch {
    document.dispatchEvent(
      new CustomEvent("quorrel:toast", { detail: { tone: "error", message: FAILED } }),
    );
    return { ok: false, error: FAILED };
  }
  announce(answer.headers.get("HX-Trigger"));
  try {
    return await answer.json();
  } catch {
    return { ok: false, error: FAILED };
  }
}

// Posts a page form's fields (as htmx would) and resolves to the answer, or to null when the app
// could not be reached; that failure is shown as the usual toast, and the form keeps its fields.
export async function postForm(path, body) {
  try {
    return await fetch(path, {
      method: "POST",
      headers: { "Content-Type": "application/x-www-form-urlencoded", "HX-Request": "true" },
      body,
    });
  } catch {
    document.dispatchEvent(new CustomEvent("quorrel:toast", { detail: {
      tone: "error",
      message: "Couldn't save — check your connection and try again. Your changes are still here." } }));
    return null;
  }
}
