// Drawing parts of a page again from what the client answers: the live parts of a form after a
// "refresh" post, or a region of the page fetched anew from its address.

// The form's `[data-live]` parts replaced by those of the answer, and each field's error marks
// (aria-invalid, the field's has-error) taken from it; what was typed stays.
export function applyLiveParts(form, html) {
  const fresh = new DOMParser().parseFromString(html, "text/html");
  for (const live of form.querySelectorAll("[data-live][id]")) {
    const next = fresh.getElementById(live.id);
    if (!next) continue;
    const drawn = document.importNode(next, true);
    live.replaceWith(drawn);
    window.htmx?.process(drawn);
  }
  for (const field of form.querySelectorAll("input[id], select[id]")) {
    const next = fresh.getElementById(field.id);
    if (!next) continue;
    if (next.hasAttribute("aria-invalid")) field.setAttribute("aria-invalid", "true");
    else field.removeAttribute("aria-invalid");
    field.closest(".field")?.classList.toggle("has-error", next.closest(".field")?.classList.contains("has-error") ?? false);
  }
}

// The element of `selector` as the client draws `address` now (as a fragment for htmx when
// `htmx` is set); null when the client cannot be reached, refuses, or draws no such element.
export async function fetchPart(address, selector, { htmx = false } = {}) {
  let answer;
  try {
    answer = await fetch(address, htmx ? { headers: { "HX-Request": "true" } } : {});
  } catch {
    return null;
  }
  if (!answer.ok) return null;
  return new DOMParser().parseFromString(await answer.text(), "text/html").querySelector(selector);
}

// The element `id` as the page's own address draws it now.
export function freshRegion(id) {
  return fetchPart(location.pathname + location.search, `#${CSS.escape(id)}`);
}
