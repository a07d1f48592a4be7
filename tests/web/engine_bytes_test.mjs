// The engine compiled to WebAssembly against the native build: the same options, handed to the
// page's glue in the module and to the native plenoro-chart as a user types them, give the same
// bytes (the example chart first), and the same refusals.
//
//   node engine_bytes_test.mjs plenoro.wasm path/to/plenoro-chart
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import assert from 'node:assert/strict';

const [modulePath, chartProgram] = process.argv.slice(2);

const module = new WebAssembly.Module(readFileSync(modulePath));
const imports = {};
for (const { module: from, name } of WebAssembly.Module.imports(module)) {
  imports[from] ??= {};
  imports[from][name] = () => 52;  // the page's answer too: the module reaches no file
}
const engine = new WebAssembly.Instance(module, imports).exports;
engine._initialize();

// The glue's option numbers and the command line's names.
const OPTIONS = [
  ['focalLength', 0, '--focal-length'], ['coc', 1, '--coc'], ['sensor', 2, '--sensor'],
  ['distances', 3, '--distances'], ['fStops', 4, '--f-stops'], ['units', 5, '--units'],
  ['format', 6, '--format'],
];

function wasmChart(request) {
  engine.plenoro_clear_options();
  const given = [...OPTIONS.map(([key, option]) => [option, request[key]]), [7, request.yes ? 'yes' : undefined]];
  for (const [option, text] of given) {
    if (text === undefined) continue;
    const bytes = new TextEncoder().encode(text);
    new Uint8Array(engine.memory.buffer, engine.plenoro_input(bytes.length), bytes.length).set(bytes);
    engine.plenoro_set_option(option);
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
  for (const [key, , flag] of OPTIONS) {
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
  { focalLength: '35,5' },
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
