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
