// Plenoro's page: the form, the address and the charts, over the engine compiled to
// WebAssembly. Every number and every text of a chart comes from the engine's bytes: this
// script only hands over the typed texts and lays out what the engine wrote.

// The engine's option numbers (the glue's), and the page's fields for their messages.
const OPTION = { focalLength: 0, coc: 1, sensor: 2, distances: 3, fStops: 4, units: 5, format: 6, confirm: 7 };
const MESSAGE_FIELD = ['focal-length', 'coc', 'coc', 'distances', 'f-stops', 'units', 'units'];
const LIST = { distances: 0, fStops: 1, sensors: 2 };

const encoder = new TextEncoder();
const decoder = new TextDecoder();
const $ = (id) => document.getElementById(id);

// The module travels inside the page as base64; it needs from its host only the few system
// calls of the C library's files, which it never reaches on the page: they answer "not
// supported".
async function loadEngine() {
  const base64 = $('plenoro-engine').textContent.trim();
  const bytes = Uint8Array.from(atob(base64), (c) => c.charCodeAt(0));
  const module = await WebAssembly.compile(bytes);
  const imports = {};
  for (const { module: from, name } of WebAssembly.Module.imports(module)) {
    imports[from] ??= {};
    imports[from][name] = () => 52;  // ENOSYS
  }
  const instance = await WebAssembly.instantiate(module, imports);
  instance.exports._initialize();
  return instance.exports;
}

const engine = await loadEngine();

function resultBytes(length) {
  return new Uint8Array(engine.memory.buffer, engine.plenoro_result(), length).slice();
}

function resultText(length) {
  return decoder.decode(resultBytes(length));
}

function listTexts(list, field = 0) {
  const texts = [];
  for (let i = 0; i < engine.plenoro_list_count(list); ++i) {
    texts.push(resultText(engine.plenoro_list_text(list, i, field)));
  }
  return texts;
}

// The request as texts, in the command line's terms.
function optionTexts(state) {
  return [
    [OPTION.focalLength, state.focalLength],
    [OPTION.coc, state.coc],
    [OPTION.sensor, state.sensor],
    [OPTION.distances, state.distances],
    [OPTION.fStops, state.fStops],
    [OPTION.units, state.units],
    [OPTION.confirm, state.confirmed ? 'yes' : ''],
  ];
}

// The chart for the state in the format ('text' or 'csv'): { bytes } or { problems }.
function makeChart(state, format) {
  engine.plenoro_clear_options();
  for (const [option, text] of [...optionTexts(state), [OPTION.format, format]]) {
    const bytes = encoder.encode(text);
    new Uint8Array(engine.memory.buffer, engine.plenoro_input(bytes.length), bytes.length).set(bytes);
    engine.plenoro_set_option(option);
  }
  const length = engine.plenoro_make_chart();
  if (length >= 0) return { bytes: resultBytes(length) };
  const problems = [];
  for (let i = 0; i < engine.plenoro_problem_count(); ++i) {
    problems.push({
      field: MESSAGE_FIELD[engine.plenoro_problem_option(i)],
      needsConfirmation: engine.plenoro_problem_needs_confirmation(i) === 1,
      message: resultText(engine.plenoro_problem_message(i)),
    });
  }
  return { problems };
}

// RFC 4180 rows of the engine's CSV (CR LF line ends, quoted fields where needed).
function parseCsv(text) {
  const rows = [];
  let row = [];
  let field = '';
  let quoted = false;
  for (let i = 0; i < text.length; ++i) {
    const c = text[i];
    if (quoted) {
      if (c === '"' && text[i + 1] === '"') { field += '"'; ++i; }
      else if (c === '"') quoted = false;
      else field += c;
    } else if (c === '"') quoted = true;
    else if (c === ',') { row.push(field); field = ''; }
    else if (c === '\r' && text[i + 1] === '\n') { row.push(field); rows.push(row); row = []; field = ''; ++i; }
    else field += c;
  }
  return rows;
}

// The CSV's rows, one group per lens: a lens's rows start again at its first f-number and
// distance, so two lenses of the same focal length stay apart.
function lensCharts(csv) {
  const [header, ...rows] = parseCsv(csv);
  const column = Object.fromEntries(header.map((name, i) => [name, i]));
  const lenses = [];
  for (const row of rows) {
    const cell = (name) => row[column[name]];
    let lens = lenses[lenses.length - 1];
    if (!lens || cell('focal_length_mm') !== lens.focalLength ||
        (cell('f_number') === lens.stops[0] && cell('distance') === lens.distances[0])) {
      lens = { focalLength: cell('focal_length_mm'), coc: cell('coc_mm'), units: cell('units'),
               distances: [], stops: [], cells: new Map(), hyperfocal: new Map() };
      lenses.push(lens);
    }
    if (!lens.stops.includes(cell('f_number'))) lens.stops.push(cell('f_number'));
    if (!lens.distances.includes(cell('distance'))) lens.distances.push(cell('distance'));
    lens.cells.set(`${cell('f_number')} ${cell('distance')}`, `${cell('near')}-${cell('far')}`);
    lens.hyperfocal.set(cell('f_number'), cell('hyperfocal'));
  }
  return lenses;
}

function element(name, attributes = {}, text = undefined) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

// One lens's chart as a table whose cells hold the chart file's texts: the distances across,
// the f-numbers down, "near-far" in each cell and the hyperfocal distance last.
function chartTable(lens) {
  const figure = element('figure', { class: 'chart', 'data-focal-length': lens.focalLength,
                                     'data-coc': lens.coc, 'data-units': lens.units });
  const caption = `Focal length ${lens.focalLength} mm, circle of confusion ${lens.coc} mm, distances in ${lens.units}`;
  figure.append(element('figcaption', {}, caption));
  const box = element('div', { class: 'chart-box', tabindex: '0', role: 'region', 'aria-label': caption });
  const table = element('table', { class: 'chart' });
  const headRow = element('tr');
  headRow.append(element('th', { scope: 'col', class: 'corner', 'aria-label': 'f-number' }, 'f/'));
  for (const distance of lens.distances) headRow.append(element('th', { scope: 'col' }, distance));
  headRow.append(element('th', { scope: 'col', class: 'hyper' }, 'hyper'));
  const head = element('thead');
  head.append(headRow);
  table.append(head);
  const body = element('tbody');
  for (const stop of lens.stops) {
    const row = element('tr');
    row.append(element('th', { scope: 'row' }, stop));
    for (const distance of lens.distances) row.append(element('td', {}, lens.cells.get(`${stop} ${distance}`)));
    row.append(element('td', { class: 'hyper' }, lens.hyperfocal.get(stop)));
    body.append(row);
  }
  table.append(body);
  box.append(table);
  figure.append(box);
  return figure;
}

// --- the form ----------------------------------------------------------------------------------

const distanceLabels = listTexts(LIST.distances);
const stopLabels = listTexts(LIST.fStops);
const sensors = listTexts(LIST.sensors, 0).map((name, i) => ({
  name, format: listTexts(LIST.sensors, 1)[i], coc: listTexts(LIST.sensors, 2)[i],
}));

function fillList(select, labels, chosen) {
  for (const label of labels) select.append(element('option', { value: label }, label));
  select.value = labels[chosen];
}

fillList($('first-distance'), distanceLabels, engine.plenoro_list_default(LIST.distances, 0));
fillList($('last-distance'), distanceLabels, engine.plenoro_list_default(LIST.distances, 1));
fillList($('first-stop'), stopLabels, engine.plenoro_list_default(LIST.fStops, 0));
fillList($('last-stop'), stopLabels, engine.plenoro_list_default(LIST.fStops, 1));
for (const sensor of sensors) {
  $('sensor').append(element('option', { value: sensor.name },
                             `${sensor.name}: ${sensor.format} (${sensor.coc} mm)`));
}

const DEFAULTS = {
  focalLength: '50', coc: '0.02', sensor: '',
  distances: `${$('first-distance').value}..${$('last-distance').value}`,
  fStops: `${$('first-stop').value}..${$('last-stop').value}`,
  units: 'feet', confirmed: false,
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
  state.confirmed = query.has('yes');
  if (query.has('sensor') && !query.has('coc')) state.coc = '';  // the preset's value
  return state;
}

function addressOf(state) {
  const query = new URLSearchParams();
  query.set('focal-length', state.focalLength);
  if (state.coc || !state.sensor) query.set('coc', state.coc);
  if (state.sensor) query.set('sensor', state.sensor);
  query.set('distances', state.distances);
  query.set('f-stops', state.fStops);
  query.set('units', state.units);
  if (state.confirmed) query.set('yes', '');
  const view = new URLSearchParams(location.search).get('view');  // the pocket cards' view=cards
  if (view) query.set('view', view);
  return `${location.pathname}?${query}`;
}

// The form shows the state; a range that is not two labels of the list (typed into the
// address) keeps the lists as they are, and its message says what is wrong.
function showState(state) {
  $('focal-length').value = state.focalLength;
  const preset = sensors.find((sensor) => sensor.name === state.sensor);
  $('sensor').value = preset ? preset.name : '';
  $('coc').value = preset && !state.coc ? preset.coc : state.coc;
  const [firstDistance, lastDistance] = state.distances.split('..');
  if (distanceLabels.includes(firstDistance)) $('first-distance').value = firstDistance;
  if (distanceLabels.includes(lastDistance)) $('last-distance').value = lastDistance;
  const stop = (text) => (text && !text.startsWith('f/') ? `f/${text}` : text);
  const [firstStop, lastStop] = state.fStops.split('..').map(stop);
  if (stopLabels.includes(firstStop)) $('first-stop').value = firstStop;
  if (stopLabels.includes(lastStop)) $('last-stop').value = lastStop;
  $('units').value = state.units === 'meters' ? 'metres' : state.units;
}

// An empty field stands for the default, as an option left out of a command line does.
$('focal-length').placeholder = DEFAULTS.focalLength;
$('coc').placeholder = DEFAULTS.coc;

let state = stateFromAddress();
let shown = null;  // the request of the charts shown, and their CSV bytes, for Download

function showProblems(problems) {
  for (const id of ['focal-length', 'coc', 'distances', 'f-stops', 'units']) {
    const text = problems.filter((p) => p.field === id).map((p) => p.message).join(' ');
    const target = id === 'coc' ? $('coc-message-text') : $(`${id}-message`);
    if (target.textContent !== text) target.textContent = text;
    const input = $(id === 'distances' ? 'first-distance' : id === 'f-stops' ? 'first-stop' : id);
    input.setAttribute('aria-invalid', text ? 'true' : 'false');
  }
  $('confirm').hidden = !problems.some((p) => p.needsConfirmation);
}

// The charts shown, for the pocket cards (cards.js), which lay them out for printing.
function announceCharts(lenses) {
  document.dispatchEvent(new CustomEvent('plenoro-charts', { detail: { lenses, sensor: $('sensor').value } }));
}

// Makes the chart of the state, shows it (or the problems), and puts the request in the
// address, replacing the current history entry.
function update() {
  history.replaceState(null, '', addressOf(state));
  // The tables come from the CSV; the text chart is made when it is downloaded.
  const csv = makeChart(state, 'csv');
  showProblems(csv.problems ?? []);
  $('download-text').disabled = $('download-csv').disabled = !csv.bytes;
  if (!csv.bytes) {
    shown = null;
    $('charts').replaceChildren();
    $('status').textContent = 'No chart until the values marked above are corrected (or confirmed).';
    announceCharts([]);
    document.body.dataset.state = 'problems';
    return;
  }
  shown = { state, csv: csv.bytes };
  const lenses = lensCharts(decoder.decode(csv.bytes));
  $('charts').replaceChildren(...lenses.map(chartTable));
  $('status').textContent = '';
  announceCharts(lenses);
  document.body.dataset.state = 'chart';
}

function readForm() {
  state = {
    ...state,
    focalLength: $('focal-length').value,
    distances: `${$('first-distance').value}..${$('last-distance').value}`,
    fStops: `${$('first-stop').value}..${$('last-stop').value}`,
    units: $('units').value,
  };
}

$('request').addEventListener('submit', (event) => event.preventDefault());
$('request').addEventListener('input', (event) => {
  if (event.target.id === 'coc') {
    // A typed circle of confusion replaces the preset, and a new value is asked about anew.
    state = { ...state, coc: $('coc').value, sensor: '', confirmed: false };
    $('sensor').value = '';
  } else if (event.target.id === 'sensor') {
    const preset = sensors.find((sensor) => sensor.name === $('sensor').value);
    // A preset replaces the typed circle of confusion; the field shows the preset's.
    state = { ...state, sensor: preset ? preset.name : '', coc: preset ? '' : $('coc').value,
              confirmed: false };
    if (preset) $('coc').value = preset.coc;
  }
  readForm();
  update();
});
$('confirm').addEventListener('click', () => {
  state = { ...state, confirmed: true };
  update();
  $('coc').focus();
});

function download(bytes, name, type) {
  const url = URL.createObjectURL(new Blob([bytes], { type }));
  const link = element('a', { href: url, download: name });
  document.body.append(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(url), 60000);
}

$('download-text').addEventListener('click', () => {
  const text = shown && makeChart(shown.state, 'text');
  if (text?.bytes) download(text.bytes, 'DepthOfFieldChart.txt', 'text/plain');
});
$('download-csv').addEventListener('click', () => {
  if (shown) download(shown.csv, 'DepthOfFieldChart.csv', 'text/csv');
});

showState(state);
update();
performance.mark('plenoro-chart-shown');
