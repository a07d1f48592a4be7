// Plenoro's page: the form, the address and the charts, over the engine compiled to
// WebAssembly. Every number and every text of a chart comes from the engine, one call for each:
// this script hands over the typed texts and lays out the engine's texts, and never reads back
// the bytes the engine writes (those are downloaded as they are).
//
// The page shows one view at a time, named by the address's view= (none: the chart). Each view
// is a <section class="view" data-view="NAME"> in <main>; the script of a view listens for
// "plenoro-view" ({ view }), "plenoro-engine" ({ engine, resultText, listTexts, sensors }: the
// engine once it is loaded, and the lists) and "plenoro-charts" (the charts of the request, or
// its problems). The chart and the cards views keep the address here; another view puts its own
// request into the address.

import {
  $, AddressKeeper, element, escaped, escapedContent, forgetCamera, listenForInput, rememberCamera, rememberedCamera,
  safely, withFieldLabels, withRememberedCamera,
} from './common.js';
import { COMMAND, LIST, NAME, SERIES_LIST, engineLoading } from './engine.js';

// The form's fields for the messages about each option, by the option's name.
const MESSAGE_FIELD = {
  'focal-length': 'focal-length', coc: 'coc', sensor: 'coc', megapixels: 'coc', 'pixel-pitch': 'coc',
  distances: 'distances', 'f-stops': 'f-stops', stops: 'f-stops', 'f-numbers': 'f-stops', units: 'units',
  format: 'units', from: 'from',
};

const encoder = new TextEncoder();
const decoder = new TextDecoder();
let generation = 0;  // counts the charts' updates: the building of an earlier one stops

// --- views ------------------------------------------------------------------------------------

function currentView() {
  const name = new URLSearchParams(location.search).get('view');
  return document.querySelector(`.view[data-view="${CSS.escape(name ?? '')}"]`) ? name : 'chart';
}

// Shows the address's view, and tells the views' scripts.
function showView() {
  const view = currentView();
  const previous = document.body.dataset.view;
  document.body.dataset.view = view;
  for (const section of document.querySelectorAll('main > .view')) {
    section.hidden = section.dataset.view !== view;
  }
  document.dispatchEvent(new CustomEvent('plenoro-view', { detail: { view, previous } }));
}

// The views whose request this script keeps in the address.
const ownsAddress = () => ['chart', 'cards'].includes(document.body.dataset.view);

addEventListener('popstate', showView);
showView();

// --- failures ---------------------------------------------------------------------------------

// Anything that goes wrong shows as a message, with no chart and no download to press.
function showFailure(error) {
  document.body.dataset.state = 'failed';
  $('status').textContent = `The page stopped: ${error?.message ?? error}. Reload the page to start again.`;
  for (const id of ['download-text', 'download-csv', 'print-cards']) $(id).disabled = true;
  clearCharts();
  document.dispatchEvent(new CustomEvent('plenoro-charts', {
    detail: { lenses: [], sensor: '', problems: [$('status').textContent], failed: true } }));
}

// --- the engine -------------------------------------------------------------------------------

let engine;
try {
  engine = await engineLoading;
} catch (error) {
  showFailure(error);
  throw error;
}

// The engine's memory is taken after each call, never before: a call may grow the memory,
// which leaves an earlier view of it empty.
function resultBytes(length) {
  const start = engine.plenoro_result();
  return new Uint8Array(engine.memory.buffer, start, length).slice();
}

function resultText(length) {
  return decoder.decode(new Uint8Array(engine.memory.buffer, engine.plenoro_result(), length));
}

// A text written into the input buffer, for the engine to read.
function putInput(text) {
  const bytes = encoder.encode(text);
  const start = engine.plenoro_input(bytes.length);  // may grow the memory: its view comes after
  new Uint8Array(engine.memory.buffer, start, bytes.length).set(bytes);
}

// A command's options (COMMAND's) set anew from [name, text] pairs, each by its name in the
// command's table (the command line's); names the command has not are left out. The names in
// `single` are fields of one number: a text of several values is refused as one.
function setOptions(command, options, single = []) {
  engine.plenoro_clear_options(command);
  for (const [name, text] of options) {
    putInput(name + text);
    // The names are ASCII.
    engine[single.includes(name) ? 'plenoro_set_one_option' : 'plenoro_set_option'](command, name.length);
  }
}

// A typed name (kind: NAME's) in the engine's own spelling: "Metres" is "metres"; empty for a
// text that names none.
function readName(kind, text) {
  putInput(text);
  return resultText(engine.plenoro_read_name(kind));
}

// A typed distance in other units, as the engine converts and writes it ("2" in metres: "6.56"
// in feet); the text as it is where the engine cannot read it.
function convertDistance(from, to, text) {
  putInput(`${from}\n${to}\n${text}`);
  return resultText(engine.plenoro_convert_distance()) || text;
}

// A field of a command's distances (the option `name`) in other units, each of its values as the
// engine reads and converts it ("3 1.8" in metres: "9.84 5.91" in feet); the text as it is where
// the engine cannot read it.
function convertField(command, name, from, to, text) {
  putInput(`${from}\n${to}\n${name}\n${text}`);
  return resultText(engine.plenoro_convert_field(command)) || text;
}

// The values an option of a command (COMMAND's) takes from a typed text, as the engine splits
// it: the lenses of "24, 35mm;50" are "24", "35mm" and "50".
function optionValues(command, name, text) {
  putInput(name + text);
  const values = [];
  for (let length; (length = engine.plenoro_option_value(command, name.length, values.length));) values.push(resultText(length));
  return values;
}

// A typed f-number's value as the engine reads it ("F/8" and "8.0" are 8); NaN for none.
const readFNumber = (text) => (putInput(text), engine.plenoro_read_f_number());

// Units as the chart takes them: the chart writes feet or metres, so a request in feet and
// inches (from a view, or a link) gets its chart in the unit its figures are in: feet.
function chartUnits(text) {
  const units = readName(NAME.units, text);
  if (!units || [...$('units').options].some((option) => option.value === units)) return text;
  return readName(NAME.unitWords, text);
}

// The problems of the engine's last request: each one's option by its name ("coc"), its message, and whether it is the question about a large circle of confusion.
function readProblems() {
  const problems = [];
  for (let i = 0; i < engine.plenoro_problem_count(); ++i) {
    problems.push({
      option: resultText(engine.plenoro_problem_option(i)),
      message: resultText(engine.plenoro_problem_message(i)),
      needsConfirmation: engine.plenoro_problem_needs_confirmation(i) === 1,
    });
  }
  return problems;
}

function listTexts(list, field = 0) {
  const texts = [];
  for (let i = 0; i < engine.plenoro_list_count(list); ++i) {
    texts.push(resultText(engine.plenoro_list_text(list, i, field)));
  }
  return texts;
}

// The request as texts, by the command line's names: typed f-numbers in place of the range.
function optionTexts(state) {
  return [
    ['focal-length', state.focalLength],
    ['coc', state.coc],
    ['sensor', state.sensor],
    ['megapixels', state.megapixels],
    ['pixel-pitch', state.pixelPitch],
    ['distances', state.distances],
    ['stops', state.stops],
    state.fNumbers.trim() ? ['f-numbers', state.fNumbers] : ['f-stops', state.fStops],
    ['units', state.units],
    ['from', state.from],
    ['yes', state.confirmed ? 'yes' : ''],
  ];
}

// The state's options for the engine's chart: the format and whether the rows past the
// diffraction limit are marked.
function setChartOptions(state, format, marked) {
  setOptions(COMMAND.chart, [...optionTexts(state), ['format', format], ['mark-diffraction', marked ? 'yes' : '']]);
}

// The label of the chart form's field for a command-line option (a range's: its legend); none for
// an option the form has no field for.
const LABELLED_BY = { 'f-numbers': 'typed-f-numbers', distances: 'first-distance', 'f-stops': 'first-stop' };
function chartLabel(name) {
  const control = document.getElementById(LABELLED_BY[name] ?? name);
  if (!control?.closest('#request') || !/^(INPUT|SELECT)$/.test(control.tagName)) return undefined;
  const range = control.closest('fieldset.range');
  return (range ? range.querySelector('legend') : document.querySelector(`label[for="${control.id}"]`))?.textContent;
}

const chartProblems = () => readProblems().map((problem) => ({
  ...problem, field: MESSAGE_FIELD[problem.option], message: withFieldLabels(problem.message, chartLabel),
}));

// The chart for the state in the format ('text' or 'csv'), as the command line writes it, for
// the downloads: { bytes } or { problems }.
function makeChart(state, format) {
  setChartOptions(state, format, false);
  const length = engine.plenoro_make_chart();
  return length >= 0 ? { bytes: resultBytes(length) } : { problems: chartProblems() };
}

// One lens's chart, its every text the engine's: the focal length, the circle of confusion and
// the units of its heading, the f-numbers (stops) and distances, the cells row by row (grid),
// each row's hyperfocal distance and whether it lies past the diffraction limit (past). Its key
// holds everything its cells follow from: the same key, the same chart. The cards read its
// cells by f-number and distance.
class LensChart {
  #cells = null;
  #hyperfocal = null;

  constructor(chart) {
    Object.assign(this, chart);
  }

  get cells() {
    this.#cells ??= new Map(this.stops.flatMap((stop, r) => this.distances.map((distance, c) =>
      [`${stop} ${distance}`, this.grid[r][c]])));
    return this.#cells;
  }

  get hyperfocal() {
    this.#hyperfocal ??= new Map(this.stops.map((stop, r) => [stop, this.hyperfocalTexts[r]]));
    return this.#hyperfocal;
  }

  get pastDiffraction() {
    return new Set(this.stops.filter((_, r) => this.past[r]));
  }
}

// The charts of the state for the page's tables, the rows past the diffraction limit marked:
// { lenses } (each a LensChart; a lens whose key the page knows is the same object again) or
// { problems }.
function readCharts(state, known) {
  setChartOptions(state, 'csv', true);
  const count = engine.plenoro_read_chart();
  if (count < 0) return { problems: chartProblems() };
  const axis = (which) => Array.from({ length: engine.plenoro_chart_axis_count(which) },
                                     (_, i) => resultText(engine.plenoro_chart_axis_label(which, i)));
  const stops = axis(0);
  const distances = axis(1);
  const past = stops.map((_, r) => engine.plenoro_chart_past_diffraction(r) === 1);
  const lenses = [];
  for (let lens = 0; lens < count; ++lens) {
    // fromLine: the engine's line for distances from the sensor plane, empty from the lens.
    const [focalLength, coc, units, fromLine] = [0, 1, 2, 3].map((field) => resultText(engine.plenoro_chart_lens(lens, field)));
    const hyperfocalTexts = stops.map((_, r) => resultText(engine.plenoro_chart_hyperfocal(lens, r)));
    const key = JSON.stringify([focalLength, coc, units, fromLine, stops, distances, past, hyperfocalTexts]);
    lenses.push(known.get(key) ?? new LensChart({
      key, focalLength, coc, units, fromLine, stops, distances, past, hyperfocalTexts,
      grid: stops.map((_, r) => distances.map((_, c) => resultText(engine.plenoro_chart_cell(lens, r, c)))),
    }));
  }
  return { lenses, pastDiffraction: past.some((p) => p) };
}

// The charts' figures: each one's lens, the observer of its scrolling, and whether every row is in.
const figures = new WeakMap();

// One lens's chart as a figure whose table cells hold the chart file's texts: the distances
// across (the focus distances), the f-numbers down, "near-far" in each cell and the hyperfocal
// distance last. The figure comes with its table's head and no row; its rows come as HTML, one
// text per f-number, for showCharts to add a few at a time. Where the table scrolls sideways, the
// f-number and hyperfocal columns stay in view: copies of them (hidden from assistive
// technology, which reads the table) lie over the box's sides. Cells that stick to the box would
// cost the browser a layer each, in every frame that changes the table.
function chartFigure(lens) {
  const caption = escaped(`Focal length ${lens.focalLength} mm, circle of confusion ${lens.coc} mm, distances in ${lens.units}` +
                          (lens.fromLine && `. ${lens.fromLine}`));
  const head = lens.distances.map((distance) => `<th scope="col">${escapedContent(distance)}</th>`);
  const rows = lens.stops.map((text, r) => {
    const stop = escapedContent(text);
    const hyperfocal = escapedContent(lens.hyperfocalTexts[r]);
    const past = lens.past[r] ? ' class="past-diffraction"' : '';
    const cells = lens.grid[r].map((cell) => `<td>${escapedContent(cell)}</td>`).join('');
    return {
      row: `<tr${past}><th scope="row">${stop}</th>${cells}<td class="hyper">${hyperfocal}</td></tr>`,
      start: `<div${past}>${stop}</div>`,
      end: `<div>${hyperfocal}</div>`,
    };
  });
  const template = document.createElement('template');
  template.innerHTML =
    `<figure class="chart" data-focal-length="${escaped(lens.focalLength)}" data-coc="${escaped(lens.coc)}" ` +
    `data-units="${escaped(lens.units)}" data-from="${escaped(lens.fromLine)}"><figcaption>${caption}</figcaption><div class="chart-frame">` +
    `<div class="chart-box" tabindex="0" role="region" aria-label="${caption}">` +
    '<i class="edge" aria-hidden="true"></i><table class="chart"><thead><tr>' +
    `<th scope="col" class="corner" aria-label="f-number">f/</th>${head.join('')}<th scope="col" class="hyper">hyper</th>` +
    '</tr></thead><tbody></tbody></table><i class="edge" aria-hidden="true"></i></div>' +
    '<div class="fixed-column start" aria-hidden="true"><div class="corner">f/</div></div>' +
    '<div class="fixed-column end" aria-hidden="true"><div>hyper</div></div></div></figure>';
  const figure = template.content.firstElementChild;
  figures.set(figure, { lens, cue: watchScrolling(figure.querySelector('.chart-box')), complete: false });
  return { figure, rows, columns: head.length + 2 };
}

// Where a table scrolls sideways, shadows at its fixed columns show that more lies beyond: the
// box's first and last thing, a line of no width, are watched; where one is out of the box's
// view, more lies on its side. The browser reports it after its layout: nothing here reads the
// layout.
function watchScrolling(box) {
  const [start, end] = box.querySelectorAll('.edge');
  const cue = new IntersectionObserver((entries) => {
    for (const entry of entries) {
      box.classList.toggle(entry.target === start ? 'more-left' : 'more-right', entry.intersectionRatio < 1);
    }
  }, { root: box, threshold: 1 });
  cue.observe(start);
  cue.observe(end);
  return cue;
}

// --- the form ----------------------------------------------------------------------------------

const distanceLabels = listTexts(LIST.distances);
const seriesLabels = Object.fromEntries(Object.entries(SERIES_LIST).map(([name, list]) => [name, listTexts(list)]));
let stopLabels = seriesLabels.full;
const sensorFormats = listTexts(LIST.sensors, 1);
const sensorCocs = listTexts(LIST.sensors, 2);
const sensors = listTexts(LIST.sensors, 0).map((name, i) => ({
  name, format: sensorFormats[i], coc: sensorCocs[i],
}));

function fillList(select, labels, chosen) {
  select.replaceChildren(...labels.map((label) => element('option', { value: label }, label)));
  select.value = labels[chosen];
}

// The f-number lists of a series of marks, keeping the ends where the series has them.
function fillStopLists(series) {
  const list = SERIES_LIST[series] ?? SERIES_LIST.full;
  const labels = seriesLabels[series] ?? seriesLabels.full;
  if (labels === stopLabels && $('first-stop').options.length) return;
  for (const [id, end] of [['first-stop', 0], ['last-stop', 1]]) {
    const kept = $(id).value;
    fillList($(id), labels, engine.plenoro_list_default(list, end));
    if (labels.includes(kept)) $(id).value = kept;
  }
  stopLabels = labels;
}

fillList($('first-distance'), distanceLabels, engine.plenoro_list_default(LIST.distances, 0));
fillList($('last-distance'), distanceLabels, engine.plenoro_list_default(LIST.distances, 1));
fillStopLists('full');
$('sensor').append(...sensors.map((sensor) => element('option', { value: sensor.name },
  `${sensor.name}: ${sensor.format} (${sensor.coc} mm)`)));

const DEFAULTS = {
  focalLength: '50', coc: '0.02', sensor: '',
  distances: `${$('first-distance').value}..${$('last-distance').value}`,
  fStops: `${$('first-stop').value}..${$('last-stop').value}`,
  units: 'feet', confirmed: false, stops: 'full', fNumbers: '', megapixels: '', pixelPitch: '', from: '',
};

// The state from the address: the command line's option names, e.g.
// ?focal-length=24+35&coc=0.02&distances=2..50&f-stops=f/4..f/32&units=metres (or sensor=).
function stateFromAddress() {
  const query = new URLSearchParams(location.search);
  const state = { ...DEFAULTS };
  const take = (name, key) => { if (query.has(name)) state[key] = query.get(name); };
  take('focal-length', 'focalLength');
  take('coc', 'coc');
  take('sensor', 'sensor');
  take('distances', 'distances');
  take('f-stops', 'fStops');
  take('units', 'units');
  take('stops', 'stops');
  take('f-numbers', 'fNumbers');
  take('megapixels', 'megapixels');
  take('pixel-pitch', 'pixelPitch');
  take('from', 'from');
  state.confirmed = query.has('yes');
  if (query.has('sensor') && !query.has('coc')) state.coc = '';  // the preset's value
  state.units = chartUnits(state.units);
  return state;
}

function addressOf(state) {
  const query = new URLSearchParams();
  query.set('focal-length', state.focalLength);
  if (state.coc || !state.sensor) query.set('coc', state.coc);
  if (state.sensor) query.set('sensor', state.sensor);
  if (state.megapixels) query.set('megapixels', state.megapixels);
  if (state.pixelPitch) query.set('pixel-pitch', state.pixelPitch);
  query.set('distances', state.distances);
  if (state.stops !== DEFAULTS.stops) query.set('stops', state.stops);
  if (state.fNumbers.trim()) query.set('f-numbers', state.fNumbers);
  else query.set('f-stops', state.fStops);
  query.set('units', state.units);
  query.set('from', state.from);  // none: from the lens
  // A field left empty is left out, as the other views leave it: its default on the way back.
  for (const [name, value] of [...query]) if (!value.trim()) query.delete(name);
  if (state.confirmed) query.set('yes', '');
  // The cards view is the chart's own, and named; the chart's address names no view.
  if (document.body.dataset.view === 'cards') query.set('view', 'cards');
  return `${location.pathname}?${query}`;
}

// The form shows the state (the lists of the ranges: showRanges).
function showState(state) {
  $('focal-length').value = state.focalLength;
  const preset = sensors.find((sensor) => sensor.name === state.sensor);
  $('sensor').value = preset ? preset.name : '';
  $('coc').value = preset && !state.coc ? preset.coc : state.coc;
  putInput(state.distances);
  const range = engine.plenoro_distance_range() === 1;  // as the chart reads the words
  $('typed-distances').value = range ? '' : state.distances;
  const series = readName(NAME.series, state.stops);
  if (SERIES_LIST[series] !== undefined) {
    $('stops').value = series;
    fillStopLists(series);
  }
  $('typed-f-numbers').value = state.fNumbers;
  $('megapixels').value = state.megapixels;
  $('pixel-pitch').value = state.pixelPitch;
  $('from').value = state.from === 'sensor' ? 'sensor' : '';
  // An address that uses them opens the further choices.
  if (state.fNumbers || !range || state.megapixels || state.pixelPitch || state.from || state.stops !== DEFAULTS.stops) {
    $('more-choices').open = true;
  }
  // The units as the engine reads them ("Metres", "meters": metres); units the chart does not
  // take leave the list as it is, and their message says so.
  const units = readName(NAME.units, state.units);
  if ([...$('units').options].some((option) => option.value === units)) $('units').value = units;
}

// The lists at the ends of the ranges where the engine read them from the request last made
// (f/2.8..F/16 as f/2.8 and f/16); a range that could not be read (its message says why), or
// typed values in its place, keep the lists as they are.
function showRanges() {
  const at = (which) => engine.plenoro_chart_range(which);
  if (at(0) >= 0) [$('first-distance').value, $('last-distance').value] = [distanceLabels[at(0)], distanceLabels[at(1)]];
  if (at(2) >= 0) [$('first-stop').value, $('last-stop').value] = [stopLabels[at(2)], stopLabels[at(3)]];
}

// An empty field stands for the default, as an option left out of a command line does.
$('focal-length').placeholder = DEFAULTS.focalLength;
$('coc').placeholder = DEFAULTS.coc;

withRememberedCamera();
let state = stateFromAddress();
let shown = null;  // the request of the charts shown, for Download

// --- the address ------------------------------------------------------------------------------

const address = new AddressKeeper(ownsAddress);
const flushAddress = () => address.flush();
const scheduleAddress = () => address.schedule(addressOf(state));

for (const event of ['blur', 'pagehide', 'copy', 'beforeprint']) addEventListener(event, flushAddress);
document.addEventListener('visibilitychange', flushAddress);
document.addEventListener('plenoro-flush-address', flushAddress);
// The chart view shown: its history entry holds the chart's request (Back, Forward, a reload),
// which the chart shows again as it was; an entry made by leaving another view holds only that
// view's lens, sensor and units, which replace the chart's (its lenses when the first differs).
document.addEventListener('plenoro-view', safely((event) => {
  if (!ownsAddress()) {
    address.cancel();
    return;
  }
  const { previous } = event.detail;
  if (engine && previous && previous !== 'chart' && previous !== 'cards') {
    const query = new URLSearchParams(location.search);
    if (query.has('distances')) {
      state = stateFromAddress();
    } else {
      const lens = query.get('focal-length');
      const first = optionValues(COMMAND.chart, 'focal-length', state.focalLength)[0];
      state = { ...state,
                focalLength: lens && lens !== first ? lens : state.focalLength,
                units: query.get('units') || state.units };
      if (query.get('sensor')) state = { ...state, sensor: query.get('sensor'), coc: '', confirmed: false };
      else if (query.get('coc')) state = { ...state, sensor: '', coc: query.get('coc'), confirmed: false };
    }
    state = { ...state, units: chartUnits(state.units) };
    showState(state);
    update();
    showRanges();
  }
  address.flush(addressOf(state));
}));

// --- building the tables ------------------------------------------------------------------------

// The next turn of the page's event loop, after whatever waits (a message to itself: no timer's
// least delay).
const turns = new MessageChannel();
const waitingTurns = [];
turns.port1.onmessage = () => waitingTurns.shift()?.();
const nextTurn = () => new Promise((resolve) => {
  waitingTurns.push(resolve);
  turns.port2.postMessage(null);
});

// After the page has drawn its next frame (a page out of sight draws none: the next turn then),
// so that one table's layout and painting come in a frame of their own.
function afterNextFrame() {
  return new Promise((resolve) => {
    let done = false;
    const go = () => {
      if (!done) nextTurn().then(resolve);
      done = true;
    };
    if (document.hidden) go();
    else {
      requestAnimationFrame(go);
      setTimeout(go, 100);  // a browser that holds back its frames
    }
  });
}

let knownLenses = new Map();  // the lenses shown, by their key

// A browser lays out and paints a table's rows all at once: a table of the largest kit (15
// f-numbers by 25 distances) would hold a slow phone's page for over 100 ms. So a table comes in
// pieces, one a frame: the first of about this many cells, then as many rows as fit the time
// that a frame may take, judged from how long the last piece's frame took.
const FIRST_CELLS = 160;
const FRAME_MS = 40;

// Builds a lens's chart into the page before `next`: the figure with its first rows at once, the
// others in pieces, one a frame; a table out of sight, which the browser leaves undrawn, takes the
// rest at once. The figure when every row is in, null when a later update stopped this one.
async function buildChart(lens, next, mine) {
  const { figure, rows, columns } = chartFigure(lens);
  const body = figure.querySelector('tbody');
  const [startColumn, endColumn] = figure.querySelectorAll('.fixed-column');
  const add = (from, to) => {
    const piece = rows.slice(from, to);
    body.insertAdjacentHTML('beforeend', piece.map((r) => r.row).join(''));
    startColumn.insertAdjacentHTML('beforeend', piece.map((r) => r.start).join(''));
    endColumn.insertAdjacentHTML('beforeend', piece.map((r) => r.end).join(''));
  };
  let step = Math.max(1, Math.floor(FIRST_CELLS / columns));
  $('charts').insertBefore(figure, next);
  add(0, step);
  for (let at = step; at < rows.length;) {
    const start = performance.now();
    await afterNextFrame();
    if (generation !== mine) return null;
    const took = performance.now() - start;
    step = Math.max(1, Math.min(4 * step, Math.floor(step * FRAME_MS / Math.max(took, 1))));
    const undrawn = body.checkVisibility?.({ contentVisibilityAuto: true }) === false;
    const last = undrawn ? rows.length : at + step;
    add(at, last);
    at = last;
  }
  figures.get(figure).complete = true;
  return figure;
}

// Shows the lenses' charts: the tables already shown for the same lens's text stay as they are,
// those of lenses no longer asked for (or left unfinished) go at once (no chart shows an earlier
// request), and the new ones are built in turn, the first begun at once, each over a few frames;
// a later update stops this one's building. The page's state says 'chart' once every table is in.
async function showCharts(lenses) {
  const mine = ++generation;
  const charts = $('charts');
  const shown = new Map();
  const unwanted = [];
  for (const figure of charts.children) {
    const { lens: { key }, complete } = figures.get(figure);
    if (!complete) unwanted.push(figure);
    else if (!shown.has(key)) shown.set(key, [figure]);
    else shown.get(key).push(figure);
  }
  const wanted = lenses.map((lens) => shown.get(lens.key)?.shift() ?? lens);
  for (const figure of [...unwanted, ...[...shown.values()].flat()]) {
    figures.get(figure).cue.disconnect();
    figure.remove();
  }
  knownLenses = new Map(lenses.map((lens) => [lens.key, lens]));
  // The tables kept, in the lenses' order.
  let next = charts.firstElementChild;
  for (const item of wanted) {
    if (!(item instanceof Element)) continue;
    if (item === next) next = next.nextElementSibling;
    else charts.insertBefore(item, next);
  }
  delete document.body.dataset.state;
  let first = true;
  for (const [index, item] of wanted.entries()) {
    if (item instanceof Element) continue;
    if (!first) await afterNextFrame();
    if (generation !== mine) return;
    first = false;
    const figure = await buildChart(item, wanted.slice(index + 1).find((next) => next instanceof Element) ?? null, mine);
    if (!figure) return;
    wanted[index] = figure;
  }
  document.body.dataset.state = 'chart';
}

// Shows no chart, and stops the building of any.
function clearCharts() {
  ++generation;
  for (const figure of $('charts').children) figures.get(figure).cue.disconnect();
  $('charts').replaceChildren();
  knownLenses = new Map();
}

// --- the charts -------------------------------------------------------------------------------

function showProblems(problems) {
  for (const id of ['focal-length', 'coc', 'distances', 'f-stops', 'units', 'from']) {
    const text = problems.filter((p) => p.field === id).map((p) => p.message).join(' ');
    const target = id === 'coc' ? $('coc-message-text') : $(`${id}-message`);
    if (target.textContent !== text) target.textContent = text;
    const input = $(id === 'distances' ? 'first-distance' : id === 'f-stops' ? 'first-stop' : id);
    input.setAttribute('aria-invalid', text ? 'true' : 'false');
  }
  $('confirm').hidden = !problems.some((p) => p.needsConfirmation);
  // Shown or hidden here rather than by a :has() rule, which WebKit does not apply again when
  // the message's text changes.
  $('coc-message').hidden = !$('coc-message-text').textContent && $('confirm').hidden;
}

// The charts shown (or the problems), for the pocket cards (cards.js), which lay them out for
// printing when they are shown or printed.
function announceCharts(lenses, problems = []) {
  document.dispatchEvent(new CustomEvent('plenoro-charts', { detail: {
    lenses, sensor: state.sensor, problems: problems.map((p) => p.message),
    needsConfirmation: problems.some((p) => p.needsConfirmation),
  } }));
}

// Makes the chart of the state and shows it (or the problems); the address follows.
function update() {
  scheduleAddress();
  // The tables are the engine's texts; a chart's bytes are made when it is downloaded.
  const charts = readCharts(state, knownLenses);
  showProblems(charts.problems ?? []);
  $('download-text').disabled = $('download-csv').disabled = !charts.lenses;
  if (!charts.lenses) {
    shown = null;
    clearCharts();
    $('status').textContent = 'No chart until the values marked above are corrected (or confirmed).';
    announceCharts([], charts.problems);
    document.body.dataset.state = 'problems';
    return;
  }
  shown = { state };
  const { lenses } = charts;
  $('status').textContent = '';
  // The legend under the charts when a row is marked.
  $('diffraction-legend').hidden = !charts.pastDiffraction;
  showCharts(lenses).catch(showFailure);
  announceCharts(lenses);
}


function readForm() {
  state = {
    ...state,
    focalLength: $('focal-length').value,
    distances: $('typed-distances').value.trim() ? $('typed-distances').value
      : `${$('first-distance').value}..${$('last-distance').value}`,
    stops: $('stops').value,
    fNumbers: $('typed-f-numbers').value,
    megapixels: $('megapixels').value,
    pixelPitch: $('pixel-pitch').value,
    fStops: `${$('first-stop').value}..${$('last-stop').value}`,
    units: $('units').value,
    from: $('from').value,
  };
}

$('request').addEventListener('submit', (event) => event.preventDefault());
listenForInput($('request'), safely((event) => {
  if (event.target.id === 'coc') {
    // A typed circle of confusion replaces the preset, and a new value is asked about anew.
    state = { ...state, coc: $('coc').value, sensor: '', confirmed: false };
    $('sensor').value = '';
  } else if (event.target.id === 'stops') {
    fillStopLists($('stops').value);
  } else if (event.target.id === 'sensor') {
    const preset = sensors.find((sensor) => sensor.name === $('sensor').value);
    // A preset replaces the typed circle of confusion; the field shows the preset's.
    state = { ...state, sensor: preset ? preset.name : '', coc: preset ? '' : $('coc').value,
              confirmed: false };
    if (preset) $('coc').value = preset.coc;
  }
  readForm();
  update();
  rememberCamera({ 'focal-length': state.focalLength, sensor: state.sensor, coc: state.sensor ? '' : state.coc,
                   megapixels: state.megapixels, 'pixel-pitch': state.pixelPitch });
}));

// The camera remembered on this device, said and forgotten on request.
function showCameraMemory() {
  $('camera-memory').hidden = !rememberedCamera();
}
$('forget-camera').addEventListener('click', () => {
  forgetCamera();
  $('focal-length').focus();
});
document.addEventListener('plenoro-camera', showCameraMemory);
showCameraMemory();

// The answer to the large circle of confusion's question, from the form or the cards view.
const confirm = safely(() => {
  state = { ...state, confirmed: true };
  update();
  flushAddress();
});
$('confirm').addEventListener('click', () => {
  confirm();
  $('coc').focus();
});
document.addEventListener('plenoro-confirm', confirm);

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

$('download-text').addEventListener('click', safely(() => {
  const text = shown && makeChart(shown.state, 'text');
  if (text?.bytes) download(text.bytes, 'DepthOfFieldChart.txt', 'text/plain');
}));
$('download-csv').addEventListener('click', safely(() => {
  const csv = shown && makeChart(shown.state, 'csv');
  if (csv?.bytes) download(csv.bytes, 'DepthOfFieldChart.csv', 'text/csv');
}));

addEventListener('error', (event) => showFailure(event.error ?? event.message));
addEventListener('unhandledrejection', (event) => showFailure(event.reason));

safely(() => {
  // The other views' scripts get the engine and the lists.
  document.dispatchEvent(new CustomEvent('plenoro-engine', { detail: {
    engine, resultText, resultBytes, listTexts, setOptions, readName, readProblems, download, sensors,
    convertDistance, convertField, optionValues, readFNumber, seriesLabels,
  } }));
  showState(state);
  update();
  showRanges();
  flushAddress();
  $('request-fields').disabled = false;
  performance.mark('plenoro-chart-shown');
})();
