// The engine compiled to WebAssembly against the native build: the same options, handed to the
// page's glue in the module and to the native plenoro-chart as a user types them, give the same
// bytes (the example chart first), and the same refusals; so do the options named as the page
// names them (series of marks, typed f-numbers and distances, circles of confusion from pixels,
// the diffraction marker) and the depth-of-field answers against `plenoro-chart dof`. Every
// figure's text and number of the answers is held to the same glue built natively
// (web_glue_driver).
//
//   node engine_bytes_test.mjs plenoro.wasm path/to/plenoro-chart path/to/web_glue_driver
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';

const [modulePath, chartProgram, glueDriver] = process.argv.slice(2);

const module = new WebAssembly.Module(readFileSync(modulePath));
const imports = {};
for (const { module: from, name } of WebAssembly.Module.imports(module)) {
  imports[from] ??= {};
  imports[from][name] = () => 52;  // the page's answer too: the module reaches no file
}
const engine = new WebAssembly.Instance(module, imports).exports;
engine._initialize();

// The request's fields and the command line's names, which the glue's setter takes too.
const OPTIONS = [
  ['focalLength', '--focal-length'], ['coc', '--coc'], ['sensor', '--sensor'],
  ['distances', '--distances'], ['fStops', '--f-stops'], ['units', '--units'],
  ['format', '--format'],
];

// The glue's command numbers.
const COMMAND = { chart: 0, dof: 1, focus: 2, stack: 3 };

function wasmChart(request) {
  engine.plenoro_clear_options(COMMAND.chart);
  const given = [...OPTIONS.map(([key, flag]) => [flag.slice(2), request[key]]), ['yes', request.yes ? 'yes' : undefined]];
  for (const [name, text] of given) {
    if (text === undefined) continue;
    const bytes = new TextEncoder().encode(name + text);
    new Uint8Array(engine.memory.buffer, engine.plenoro_input(bytes.length), bytes.length).set(bytes);
    engine.plenoro_set_option(COMMAND.chart, new TextEncoder().encode(name).length);
  }
  const length = engine.plenoro_make_chart();
  if (length < 0) {
    const messages = [];
    for (let i = 0; i < engine.plenoro_problem_count(); ++i) {
      const size = engine.plenoro_problem_message(i);
      messages.push(Buffer.from(engine.memory.buffer, engine.plenoro_result(), size).toString());
    }
    return { messages };
  }
  return { bytes: Buffer.from(engine.memory.buffer, engine.plenoro_result(), length) };
}

function nativeChart(request) {
  const args = [];
  for (const [key, flag] of OPTIONS) {
    if (request[key] === undefined) continue;
    args.push(flag, ...(key === 'focalLength' ? request[key].split(' ') : [request[key]]));
  }
  if (request.yes) args.push('--yes');
  try {
    return { bytes: execFileSync(chartProgram, args, { stdio: ['ignore', 'pipe', 'pipe'] }) };
  } catch (error) {
    return { status: error.status, stderr: error.stderr.toString() };
  }
}

const requests = [
  {},  // the example chart
  { focalLength: '24 35 50 85 135', units: 'metres', distances: '0.1..1000', fStops: 'f/1..f/128' },
  { focalLength: '24 35 50 85 135', units: 'metres', distances: '0.1..1000', fStops: '1..128', format: 'csv' },
  { focalLength: '200', coc: '0.005', distances: '0.1..1000', fStops: 'f/1..f/128' },
  { focalLength: '35', sensor: 'full-frame', units: 'meters', format: 'csv' },
  { focalLength: '150', coc: '0.15', yes: true },
  { focalLength: '24, 35 mm', coc: '2e-2' },
];
const refused = [
  { focalLength: '35,55' },
  { distances: '50..2' },
  { coc: '0.15' },
  { coc: '0.02', sensor: 'aps-c' },
  { focalLength: '0x1.8p5' },
  { focalLength: '1e300' },
];

let checked = 0;
for (const request of requests) {
  const wasm = wasmChart(request);
  const native = nativeChart(request);
  assert.ok(native.bytes, `plenoro-chart refused ${JSON.stringify(request)}: ${native.stderr}`);
  assert.ok(wasm.bytes, `the module refused ${JSON.stringify(request)}: ${wasm.messages}`);
  assert.ok(wasm.bytes.equals(native.bytes), `different bytes for ${JSON.stringify(request)}`);
  ++checked;
}
for (const request of refused) {
  const wasm = wasmChart(request);
  const native = nativeChart(request);
  assert.equal(native.status, 2, `plenoro-chart took ${JSON.stringify(request)}`);
  assert.ok(wasm.messages && wasm.messages.length > 0, `the module took ${JSON.stringify(request)}`);
  for (const message of wasm.messages) {
    assert.ok(native.stderr.includes(message), `"${message}" is not in plenoro-chart's "${native.stderr}"`);
  }
  ++checked;
}
console.log(`${checked} requests: the same bytes and refusals as plenoro-chart`);

// ---- Named options and depth-of-field answers, against the glue built natively.

function put(text) {
  const bytes = new TextEncoder().encode(text);
  new Uint8Array(engine.memory.buffer, engine.plenoro_input(bytes.length), bytes.length).set(bytes);
}

function text(length) {
  return Buffer.from(engine.memory.buffer, engine.plenoro_result(), length);
}

function setNamed(command, options) {
  engine.plenoro_clear_options(command);
  for (const [name, value] of Object.entries(options)) {
    put(name + value);
    assert.equal(engine.plenoro_set_option(command, new TextEncoder().encode(name).length), 1, `option ${name}`);
  }
}

function problems(count, message) {
  const lines = [];
  for (let i = 0; i < count; ++i) lines.push(text(message(i)).toString() + '\n');
  return lines.join('');
}

function wasmNamedChart(options) {
  setNamed(COMMAND.chart, options);
  const length = engine.plenoro_make_chart();
  if (length < 0) return { status: 2, stderr: problems(engine.plenoro_problem_count(), engine.plenoro_problem_message) };
  return { status: 0, stdout: Buffer.from(text(length)) };
}

function wasmDof(format, options) {
  setNamed(COMMAND.dof, options);
  const count = engine.plenoro_make_dof();
  if (count < 0) return { status: 2, stderr: problems(engine.plenoro_problem_count(), engine.plenoro_problem_message) };
  if (format !== 'figures') return { status: 0, stdout: Buffer.from(text(engine.plenoro_dof_write(format === 'json' ? 1 : 0))) };
  const lines = [];
  for (let answer = 0; answer < count; ++answer) {
    for (let figure = 0; figure < 8; ++figure) {
      const name = text(engine.plenoro_dof_figure_name(figure)).toString();
      const figureText = text(engine.plenoro_dof_text(answer, figure)).toString();
      lines.push(`${name}\t${figureText}\t${String(engine.plenoro_dof_number(answer, figure))}\n`);
    }
  }
  return { status: 0, stdout: Buffer.from(lines.join('')) };
}

function native(args) {
  try {
    return { status: 0, stdout: execFileSync(glueDriver, args, { stdio: ['ignore', 'pipe', 'pipe'] }) };
  } catch (error) {
    return { status: error.status, stderr: error.stderr.toString() };
  }
}

const asArgs = (options) => Object.entries(options).map(([name, value]) => `${name}=${value}`);

const namedCharts = [
  { stops: 'third', 'f-stops': 'f/2.8..f/8', distances: '1..100', units: 'metres' },
  { stops: 'half', 'focal-length': '24 200', format: 'csv' },
  { 'f-numbers': '1.8 f/3.5 6.3 13', distances: '4.2 0.35 12.50 1000000' },
  { 'focal-length': '2000', coc: '0.005', stops: 'third', 'f-stops': '1..128', distances: '0.1..1000' },
  { from: 'sensor', 'focal-length': '24 85', distances: '1..100', units: 'metres', format: 'csv' },
  { from: 'Sensor', 'focal-length': '50', distances: '0.35 4.2 12.5' },
  { from: 'sensor', distances: '0.1..2' },        // refused: nearer than four focal lengths
  { 'f-numbers': '0.4 2mm', distances: '0 3m' },  // refused
  { 'f-stops': '4..8', 'f-numbers': '4' },        // refused
];
for (const options of namedCharts) {
  const wasm = wasmNamedChart(options);
  const nativeResult = native(['chart', ...asArgs(options)]);
  assert.equal(wasm.status, nativeResult.status, JSON.stringify(options));
  if (wasm.status === 0) assert.ok(wasm.stdout.equals(nativeResult.stdout), `different bytes for ${JSON.stringify(options)}`);
  else assert.equal(wasm.stderr, nativeResult.stderr, JSON.stringify(options));
  ++checked;
}

const answers = [
  { 'focal-length': '85', coc: '0.0166', 'f-number': '2', focus: '3', units: 'metres' },
  { 'focal-length': '50', coc: '0.03', 'f-number': '8', focus: '10.46666666666667 10', units: 'metres' },
  { 'focal-length': '24 35 50', sensor: 'full-frame', 'f-number': 'f/1.8 3.5 22', focus: '0.3 4.2 300', units: 'feet-inches' },
  { 'focal-length': '600', coc: '0.0005', 'f-number': '0.5 1024', focus: '0.6 1000000' },
  { 'focal-length': '50', coc: '0.03', 'f-number': '8 16', focus: '3 inf', units: 'metres' },
  { 'focal-length': '35', 'f-number': '5.6', focus: '\u221e 10', from: 'sensor', units: 'feet-inches' },
  { 'f-number': '4', focus: '0.1 0' },  // refused
  { focus: '3' },                       // refused: no f-number
];
for (const options of answers) {
  for (const format of ['text', 'json', 'figures']) {
    const wasm = wasmDof(format, options);
    const nativeResult = native(['dof', format, ...asArgs(options)]);
    assert.equal(wasm.status, nativeResult.status, JSON.stringify(options));
    if (wasm.status === 0) {
      assert.ok(wasm.stdout.equals(nativeResult.stdout), `different ${format} for ${JSON.stringify(options)}:\n${wasm.stdout}\n${nativeResult.stdout}`);
    } else {
      assert.equal(wasm.stderr, nativeResult.stderr, JSON.stringify(options));
    }
    if (format === 'json' && wasm.status === 0) {
      // Every number of the JSON is the double of the figure (JSON.parse reads it back).
      const parsed = JSON.parse(wasm.stdout.toString());
      const figures = wasmDof('figures', options).stdout.toString().trim().split('\n');
      parsed.forEach((answer, i) => {
        for (const [key, figure] of [['near', 0], ['far', 1], ['depth', 2], ['in_front', 3], ['behind', 4], ['hyperfocal', 5], ['hyperfocal_near', 6], ['focus', 7]]) {
          const number = figures[i * 8 + figure].split('\t')[2];
          assert.equal(answer[key] === null ? 'Infinity' : String(answer[key]), number, `${key} of answer ${i}`);
        }
      });
    }
    ++checked;
  }
}
console.log(`${checked} requests: the glue in WebAssembly gives the native glue's bytes`);

// ---- Named options and answers against plenoro-chart itself, as a user types them.

const LIST_OPTIONS = new Set(['focal-length', 'f-numbers', 'distances', 'f-number', 'focus']);
const FLAG_OPTIONS = new Set(['yes', 'mark-diffraction']);

function program(args) {
  try {
    return { status: 0, stdout: execFileSync(chartProgram, args, { stdio: ['ignore', 'pipe', 'pipe'] }) };
  } catch (error) {
    return { status: error.status, stderr: error.stderr.toString() };
  }
}

// ---- Where to focus and focus-stacking plans: the glue's bytes against plenoro-chart focus and
// plenoro-chart stack, every format, and the same refusals.

function wasmScene(command, make, write, format, options) {
  setNamed(command, options);
  const count = make();
  if (count < 0) return { status: 2, messages: problems(engine.plenoro_problem_count(), engine.plenoro_problem_message) };
  return { status: 0, stdout: Buffer.from(text(write(format))) };
}

function nativeScene(subcommand, format, options) {
  const args = [subcommand, '--format', format];
  for (const [name, value] of Object.entries(options)) {
    if (name === 'yes') args.push('--yes');
    else args.push(`--${name}`, ...(name === 'focal-length' ? value.split(' ') : [value]));
  }
  return program(args);
}

function programArgs(options) {
  const args = [];
  for (const [name, value] of Object.entries(options)) {
    if (FLAG_OPTIONS.has(name)) {
      if (value === 'yes') args.push(`--${name}`);
    } else {
      args.push(`--${name}`, ...(LIST_OPTIONS.has(name) ? value.split(' ') : [value]));
    }
  }
  return args;
}

function expectSame(wasm, native, what) {
  assert.equal(wasm.status, native.status, what);
  if (wasm.status === 0) {
    assert.ok(wasm.stdout.equals(native.stdout), `different bytes for ${what}`);
  } else {
    for (const message of wasm.stderr.trim().split('\n')) {
      assert.ok(native.stderr.includes(message), `"${message}" is not in plenoro-chart's "${native.stderr}"`);
    }
  }
}

const programCharts = [
  ...namedCharts,
  { stops: 'Third', 'f-stops': '1..128', distances: '0.1..1000', sensor: 'full-frame', megapixels: '45', 'mark-diffraction': 'yes' },
  { 'focal-length': '24 85', 'f-numbers': '1.8 3.5 6.3 13 0.5 1024', distances: '0.35 4.2 12.5 1000000', 'pixel-pitch': '3.76', 'mark-diffraction': 'yes', format: 'CSV' },
  { coc: '0.03', 'f-stops': '16..45', 'mark-diffraction': 'yes', units: 'Metres' },
  { sensor: '6x7', megapixels: '50' },          // refused: film
  { 'pixel-pitch': '60' },                      // refused: the question
  { megapixels: '45', 'pixel-pitch': '4' },     // refused
];
for (const options of programCharts) {
  expectSame(wasmNamedChart(options), program(programArgs(options)), JSON.stringify(options));
  ++checked;
}
const programAnswers = [
  ...answers,
  { sensor: 'Full-Frame', megapixels: '45', 'f-number': '8 11 22.4', focus: '5 10', units: 'METRES' },
  { 'pixel-pitch': '3.76', 'f-number': '5.6', focus: '7', units: 'feet-inches' },
  { 'focal-length': '1', coc: '1', yes: 'yes', 'f-number': '0.5 1024', focus: '0.01 1000000' },
  { sensor: '4x5', megapixels: '50', 'f-number': '8', focus: '3' },  // refused: film
  { 'focal-length': '200', 'f-number': '4', focus: '0.1', units: 'metres' },  // refused
];
for (const options of programAnswers) {
  for (const format of ['text', 'json']) {
    expectSame(wasmDof(format, options), program(['dof', ...programArgs(options), '--format', format]),
               `dof ${format} ${JSON.stringify(options)}`);
    ++checked;
  }
}
console.log(`${checked} requests: the module gives plenoro-chart's bytes and refusals`);

const scenes = [
  ['focus', ['text', 'json'], { 'focal-length': '50', coc: '0.03', near: '2', far: '5', units: 'metres' }],
  ['focus', ['text', 'json'], { 'focal-length': '14 24 35 50', sensor: 'full-frame', megapixels: '45', near: '10', far: 'inf', stops: 'half' }],
  ['focus', ['text', 'json'], { 'focal-length': '24', 'pixel-pitch': '3.76', near: '8', far: '60', units: 'feet-inches', stops: 'full' }],
  ['stack', ['text', 'csv', 'json'], { 'focal-length': '24', 'f-number': '8', coc: '0.03', near: '0.5', far: 'inf', units: 'metres' }],
  ['stack', ['text', 'csv', 'json'], { 'focal-length': '150', 'f-number': 'f/8', coc: '0.019', near: '0.45', far: 'inf', units: 'metres', overlap: '30' }],
  ['stack', ['text', 'csv', 'json'], { 'focal-length': '100', 'f-number': '2', coc: '0.016', near: '0.35', far: '1', units: 'feet-inches' }],
  ['focus', ['text'], { near: '5', far: '2' }],                       // refused
  ['stack', ['json'], { 'f-number': '8', near: '1', far: 'inf', overlap: '95' }],  // refused
  ['stack', ['csv'], { sensor: '4x5', megapixels: '50', near: '1', far: '2' }],    // refused
];
const FORMATS = { focus: { text: 0, json: 1 }, stack: { text: 0, csv: 1, json: 2 } };
for (const [subcommand, formats, options] of scenes) {
  const make = subcommand === 'focus' ? engine.plenoro_make_focus : engine.plenoro_make_stack;
  const write = subcommand === 'focus' ? engine.plenoro_focus_write : engine.plenoro_stack_write;
  for (const format of formats) {
    const wasm = wasmScene(COMMAND[subcommand], make, write, FORMATS[subcommand][format], options);
    const nativeResult = nativeScene(subcommand, format, options);
    assert.equal(wasm.status, nativeResult.status, `${subcommand} ${JSON.stringify(options)}: ${nativeResult.stderr}`);
    if (wasm.status === 0) {
      assert.ok(wasm.stdout.equals(nativeResult.stdout), `different ${format} for ${subcommand} ${JSON.stringify(options)}:\n${wasm.stdout}\n${nativeResult.stdout}`);
    } else {
      for (const message of wasm.messages.trim().split('\n')) {
        assert.ok(nativeResult.stderr.includes(message), `"${message}" is not in plenoro-chart's "${nativeResult.stderr}"`);
      }
    }
    ++checked;
  }
}
// The picture's numbers are the plan's: each frame's focus, near and far as the JSON has them.
setNamed(COMMAND.stack, scenes[4][2]);
const frames = engine.plenoro_make_stack();
const plan = JSON.parse(text(engine.plenoro_stack_write(2)).toString());
assert.equal(frames, plan.frames.length);
plan.frames.forEach((frame, i) => {
  ['focus', 'near', 'far'].forEach((key, figure) => {
    const number = engine.plenoro_stack_number(i, figure);
    assert.equal(frame[key] === null ? Infinity : frame[key], number, `${key} of frame ${i + 1}`);
  });
});
console.log(`${checked} requests: focus and stack in WebAssembly give plenoro-chart's bytes`);
