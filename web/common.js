// What the page's scripts share: finding and making elements, escaping texts for markup, and
// keeping a view's request in the page's address.

export const $ = (id) => document.getElementById(id);

export function element(name, attributes = {}, text = undefined) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

const ENTITIES = { '&': '&amp;', '<': '&lt;', '>': '&gt;', '"': '&quot;' };
// A text for an attribute's value or an element's content in markup.
// An engine's text with no line break between a number and its unit ("0.500 m", "6' 6 3/4\""):
// a card's title wraps between words, never inside a distance.
export const unbroken = (text) => text.replace(/(\d'?) (?=(?:mm|m|ft|in)\b|\d[\d/ ]*")/g, '$1\u00a0');
export const escaped = (text) => (/[&<>"]/.test(text) ? String(text).replace(/[&<>"]/g, (c) => ENTITIES[c]) : String(text));
// A text for an element's content: its quotes stay.
export const escapedContent = (text) => (/[&<>]/.test(text) ? text.replace(/[&<>]/g, (c) => ENTITIES[c]) : text);

// An engine's message with each command-line option that is a field of the view ("--sensor")
// named by its field's label, in quotes ("Sensor or film"), the page having fields where the
// command line has options. labelOf(name): the label of the view's field for the option, nothing
// where the view has none (that option keeps its name). A label's leading "or " (a field in
// place of the one before it) is left out.
export function withFieldLabels(message, labelOf) {
  return message.replace(/--([a-z][a-z0-9-]*[a-z0-9])/g, (flag, name) => {
    const label = labelOf(name)?.trim().replace(/^or /, '');
    return label ? `"${label}"` : flag;
  });
}

// An action whose failure goes to the page's 'error' event, where the page shows it (the
// engine's failure among them) and stops.
export function safely(action) {
  return (...args) => {
    try {
      action(...args);
    } catch (error) {
      dispatchEvent(new ErrorEvent('error', { error, message: String(error) }));
    }
  };
}

// The handler of a form's or an element's typing and choices: every 'input' event, and the
// 'change' of a list that no 'input' announced (browsers that send only 'change' for a list).
export function listenForInput(target, handler) {
  const announced = new WeakSet();  // lists whose choice an 'input' event brought
  target.addEventListener('input', (event) => {
    if (event.target.tagName === 'SELECT') announced.add(event.target);
    handler(event);
  });
  target.addEventListener('change', (event) => {
    if (event.target.tagName !== 'SELECT') return;
    if (announced.has(event.target)) announced.delete(event.target);
    else handler(event);
  });
}

// The address follows a view's fields once the typing pauses this long (ms), and at once when
// the page loses the focus, is hidden or left, or something is copied: browsers limit how often
// a page may replace its address.
const ADDRESS_PAUSE_MS = 400;

// A view's request in the page's address, replacing the current history entry. `owns()` says
// whether the view is shown: only the shown view's request goes into the address. A browser
// that refuses (too many changes in a short time: WebKit throws, chromium ignores the change)
// leaves the address for another try a little later; nothing waits on it.
export class AddressKeeper {
  #timer = 0;
  #wanted = null;

  constructor(owns) {
    this.owns = owns;
  }

  // The address, once the typing pauses.
  schedule(address) {
    if (!this.owns()) return;
    this.#wanted = address;
    clearTimeout(this.#timer);
    this.#timer = setTimeout(() => this.flush(), ADDRESS_PAUSE_MS);
  }

  // No address pending: the page has moved to another history entry.
  cancel() {
    clearTimeout(this.#timer);
    this.#timer = 0;
    this.#wanted = null;
  }

  // The address now: the one given, or the one scheduled.
  flush(address = this.#wanted) {
    clearTimeout(this.#timer);
    this.#timer = 0;
    this.#wanted = this.owns() ? address : null;
    if (this.#wanted === null) return;
    const here = () => `${location.pathname}${location.search}`;
    try {
      if (here() !== this.#wanted) history.replaceState(history.state, '', this.#wanted);
    } catch {
      // refused; tried again below
    }
    if (here() === this.#wanted) this.#wanted = null;
    else this.#timer = setTimeout(() => this.flush(), 5 * ADDRESS_PAUSE_MS);
  }
}

// --- the camera remembered on this device ------------------------------------------------------

// The photographer's camera and lenses, kept in this browser's storage between visits: the
// address's fields for them, as last typed in any view.
const CAMERA_KEY = 'plenoro-camera';
export const CAMERA_FIELDS = ['focal-length', 'sensor', 'coc', 'megapixels', 'pixel-pitch'];

export function rememberedCamera() {
  try {
    const camera = JSON.parse(localStorage.getItem(CAMERA_KEY) ?? 'null');
    return camera && typeof camera === 'object' ? camera : null;
  } catch {
    return null;  // no storage (a private window), or not ours
  }
}

// The camera's fields of a request (name -> text), kept once the typing pauses, and at once when
// the page is hidden or left: the browser writes its storage before the call returns, too slow
// for every keystroke. A browser without storage keeps none.
let pendingCamera = null;
let cameraTimer = 0;
export function rememberCamera(fields) {
  pendingCamera = Object.fromEntries(CAMERA_FIELDS.filter((name) => fields[name]).map((name) => [name, String(fields[name])]));
  clearTimeout(cameraTimer);
  cameraTimer = setTimeout(keepCamera, ADDRESS_PAUSE_MS);
}

function keepCamera() {
  clearTimeout(cameraTimer);
  cameraTimer = 0;
  if (!pendingCamera) return;
  const camera = JSON.stringify(pendingCamera);
  pendingCamera = null;
  try {
    if (localStorage.getItem(CAMERA_KEY) === camera) return;
    localStorage.setItem(CAMERA_KEY, camera);
  } catch {
    return;
  }
  document.dispatchEvent(new CustomEvent('plenoro-camera'));
}
addEventListener('pagehide', keepCamera);
document.addEventListener('visibilitychange', keepCamera);

export function forgetCamera() {
  clearTimeout(cameraTimer);
  pendingCamera = null;
  try {
    localStorage.removeItem(CAMERA_KEY);
  } catch {
    // nothing kept
  }
  document.dispatchEvent(new CustomEvent('plenoro-camera'));
}

// An address that asks for nothing but a view (a visit, not a shared link) gets the camera
// remembered; a shared link opens exactly its own request.
export function withRememberedCamera() {
  const query = new URLSearchParams(location.search);
  const camera = rememberedCamera();
  if (!camera || [...query.keys()].some((name) => name !== 'view')) return;
  for (const name of CAMERA_FIELDS) if (camera[name]) query.set(name, camera[name]);
  history.replaceState(history.state, '', `${location.pathname}?${query}`);
}
