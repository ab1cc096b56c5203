// Quorrel's bridge to native code: commands by name, and events from the shell.
const handler = globalThis.webkit?.messageHandlers?.quorrel;

// True inside the desktop shell.
export const inDesktopShell = handler !== undefined;

// Runs the native command `command` with its arguments; resolves to its value, rejects with its
// error message.
export function invoke(command, args = {}) {
  if (!inDesktopShell) return Promise.reject(new Error("native commands need the desktop shell"));
  // The shell answers with JSON text, which keeps the order of an object's members.
  return handler.postMessage({ command, args }).then((text) => JSON.parse(text));
}

// Calls `listener(payload)` for every shell event named `name` ("app-lock:away"); returns the
// function that stops listening.
export function listen(name, listener) {
  const onEvent = (event) => {
    if (event.detail?.name === name) listener(event.detail.payload);
  };
  window.addEventListener("quorrel:event", onEvent);
  return () => window.removeEventListener("quorrel:event", onEvent);
}
