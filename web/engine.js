// The engine, compiled to WebAssembly, loaded from the page's own text. This module is the
// first the page runs: the engine is compiled off the page's thread while the other scripts
// are read, and the chart's script waits for it (engineLoading).
//
// The numbers that the engine's exports take (its commands, its lists, the kinds of names it
// reads, the stack's formats and figures, the number of an answer's figures) are the engine's:
// they are read from it once, when it is loaded, into the objects below, which every script
// imports from here. Each is filled before engineLoading settles.
export const COMMAND = {};        // the commands by name: COMMAND.dof
export const LIST = {};           // the lists of plenoro_list_text: LIST.distances, LIST.sensors, LIST.focusSteps
export const SERIES_LIST = {};    // the list of f-numbers of each series of stops, by the series' name: full, half, third
export const NAME = {};           // the kinds of plenoro_read_name: NAME.units, NAME.series, NAME.unitWords
export const STACK_FORMAT = {};   // the formats of plenoro_stack_write: text, csv, json
export const STACK_FIGURE = {};   // a stack frame's figures: focus, near, far
export const FIGURE_COUNT = {};   // the number of figures of an answer: dof, focus

// The bytes that the page's seven-bit text holds (the page's maker writes it): each character
// one seven-bit value, most significant bits first, except those from U+0100 on, which hold an
// escaped value (NUL, CR, "<", which the page's text cannot carry, by their index) and the value
// after it; `length` bytes, the padding bits after them dropped. The values are read first, then
// packed eight values to seven bytes (a third of the time of packing them one by one).
const SEVEN_BIT_ESCAPED = [0x00, 0x0D, 0x3C];
function sevenBitBytes(text, length) {
  const values = new Uint8Array(2 * text.length + 8);
  let count = 0;
  for (let i = 0; i < text.length; ++i) {
    const code = text.charCodeAt(i);
    if (code < 0x100) {
      values[count++] = code;
    } else {
      values[count++] = SEVEN_BIT_ESCAPED[(code - 0x100) >> 7];
      values[count++] = (code - 0x100) & 0x7F;
    }
  }
  const bytes = new Uint8Array(Math.ceil(count / 8) * 7);
  for (let i = 0, at = 0; i < count; i += 8, at += 7) {
    const a = values[i], b = values[i + 1], c = values[i + 2], d = values[i + 3];
    const e = values[i + 4], f = values[i + 5], g = values[i + 6], h = values[i + 7];
    bytes[at] = (a << 1) | (b >> 6);
    bytes[at + 1] = (b << 2) | (c >> 5);
    bytes[at + 2] = (c << 3) | (d >> 4);
    bytes[at + 3] = (d << 4) | (e >> 3);
    bytes[at + 4] = (e << 5) | (f >> 2);
    bytes[at + 5] = (f << 6) | (g >> 1);
    bytes[at + 6] = (g << 7) | h;
  }
  return bytes.subarray(0, length);
}

// The bytes inflated by the browser's own DecompressionStream (zlib's format). Written whole and
// read piece by piece: a Blob's or a Response's stream would take several times as long at
// start-up (a Blob's goes through the browser's storage of blobs).
async function inflate(bytes) {
  const stream = new DecompressionStream('deflate');
  const writer = stream.writable.getWriter();
  writer.write(bytes).catch(() => {});  // a fault is the reader's to report
  writer.close().catch(() => {});
  const reader = stream.readable.getReader(), pieces = [];
  let total = 0;
  for (;;) {
    const { done, value } = await reader.read();
    if (done) break;
    pieces.push(value);
    total += value.length;
  }
  const whole = new Uint8Array(total);
  let at = 0;
  for (const piece of pieces) {
    whole.set(piece, at);
    at += piece.length;
  }
  return whole;
}

// The module travels inside the page deflated, as seven-bit text; it needs from its host only
// the few system calls of the C library's files, which it never reaches on the page: they
// answer "not supported". Compiling runs off the page's thread.
async function loadEngine() {
  const text = document.getElementById('plenoro-engine');
  const bytes = await inflate(sevenBitBytes(text.textContent, Number(text.dataset.bytes)));
  const module = await WebAssembly.compile(bytes);
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    imports[from][name] = () => 52;  // ENOSYS
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  readConstants(instance.exports);
  return instance.exports;
}

// The engine's numbers by name, into the objects above; the names as JavaScript writes them
// ("focus-steps": focusSteps).
function readConstants(engine) {
  const length = engine.plenoro_constants();
  const text = new TextDecoder().decode(new Uint8Array(engine.memory.buffer, engine.plenoro_result(), length));
  const read = JSON.parse(text);
  const named = (key) => key.replace(/-(.)/g, (_, letter) => letter.toUpperCase());
  const into = (target, group) => {
    for (const [key, number] of Object.entries(group)) target[named(key)] = number;
  };
  into(COMMAND, read.commands);
  into(LIST, read.lists);
  into(SERIES_LIST, read.series);
  into(NAME, read.names);
  into(STACK_FORMAT, read['stack-formats']);
  into(STACK_FIGURE, read['stack-figures']);
  into(FIGURE_COUNT, read['figure-counts']);
}

export const engineLoading = loadEngine();
