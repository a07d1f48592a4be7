// Printing: the pocket cards, and the charts as the chart view prints them.
//
// Pocket cards: the page's charts laid out for printing, one card per lens (or per part of a
// lens's chart), each at most A6, on sheets that fit both A4 and US Letter, with cut marks. The
// cards of a kit share one width, one height and one type size (never below 6 points), so one
// cut serves them all; two go across a sheet where they fit; the parts of one lens stay on one
// sheet, and a sheet is filled before the next starts. A chart too large for a card at 6 points
// is split by f-number rows and then by distance columns, titled "1/2", "2/2".
//
// The charts printed from the chart view: each lens's table split by distance columns where it
// is wider than the paper, the f-number and hyperfocal columns repeated in each part.
//
// The page hands over its charts with the event "plenoro-charts" ({ lenses, sensor, problems,
// needsConfirmation }); nothing is laid out until the cards are shown (view=cards) or printed.

import { $, element, unbroken } from './common.js';

const PX_PER_MM = 96 / 25.4;               // CSS pixels per millimetre, on screen and on paper
const A6 = { long: 148, short: 105 };      // the largest card, mm
const TYPE_SIZES_PT = [8, 7, 6];           // the cards' type, largest first; never below 6 pt
const MIN_CARD_WIDTH = 62;                 // mm: room for the title line and the footer
const CHROME_WIDTHS = [MIN_CARD_WIDTH, 75, 90, 105, 125, A6.long];  // mm, where the card's chrome is measured
// Cut marks: 3 mm lines that start 1 mm away from a card's corner, so the gutter between two
// cards (and the border around them) holds the marks of both.
const MARK_REACH = 4;
const GUTTER = 2 * MARK_REACH;
// The paper both A4 (210 x 297 mm) and US Letter (215.9 x 279.4 mm) hold, mm.
const COMMON_PAPER = { width: 210, height: 279.4 };


const mm = (px) => px / PX_PER_MM;
const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;
const sum = (values) => values.reduce((a, b) => a + b, 0);

// The page margin of the print (cards.css's @page rule, the last that sets one), in mm: the
// one place it is set.
function pageMargin(measure) {
  const rules = [...document.styleSheets].flatMap((sheet) => [...sheet.cssRules]);
  const rule = rules.findLast((r) => r instanceof CSSPageRule && r.style.marginLeft);
  const probe = element('div', { style: `position: absolute; width: ${rule.style.marginLeft}` });
  measure.replaceChildren(probe);
  return mm(probe.getBoundingClientRect().width);
}

// The sheet: where cards may go on A4 and on US Letter alike, in mm: the paper both hold
// within the print's margins, less half a millimetre for the printer's rounding.
function sheetArea(measure) {
  const margin = pageMargin(measure);
  return { margin, width: Math.floor(COMMON_PAPER.width - 2 * margin - 0.5),
           height: Math.floor(COMMON_PAPER.height - 2 * margin - 0.5) };
}

// `count` items in `parts` runs of nearly equal length: [[start, end), ...].
function runs(count, parts) {
  const result = [];
  for (let i = 0; i < parts; ++i) {
    result.push([Math.round((i * count) / parts), Math.round(((i + 1) * count) / parts)]);
  }
  return result;
}

// A table of the lenses' charts (each lens's rows in turn, under one heading row): the
// distances of [columnStart, columnEnd) across, headed as focus distances in the lenses' unit
// when `focusRow`, the f-numbers of [rowStart, rowEnd) down, the hyperfocal distance last.
function chartTable(lenses, [rowStart, rowEnd], [columnStart, columnEnd], className, focusRow) {
  const distances = lenses[0].distances.slice(columnStart, columnEnd);
  const table = element('table', { class: className });
  const head = table.createTHead();
  if (focusRow) {
    const row = head.insertRow();
    row.className = 'focus-row';
    row.append(element('th', { 'aria-hidden': 'true' }),
               element('th', { scope: 'colgroup', colspan: String(distances.length) },
                       `Focus distance (${lenses[0].units})`),
               element('th', { 'aria-hidden': 'true' }));
  }
  const headRow = head.insertRow();
  headRow.append(element('th', { scope: 'col', class: 'corner', 'aria-label': 'f-number' }, 'f/'));
  for (const distance of distances) headRow.append(element('th', { scope: 'col' }, distance));
  headRow.append(element('th', { scope: 'col', class: 'hyper' }, 'hyper'));
  const body = table.createTBody();
  for (const lens of lenses) {
    for (const stop of lens.stops.slice(rowStart, rowEnd)) {
      const row = body.insertRow();
      if (lens.pastDiffraction?.has(stop)) row.className = 'past-diffraction';
      row.append(element('th', { scope: 'row' }, stop));
      for (const distance of distances) row.insertCell().textContent = lens.cells.get(`${stop} ${distance}`);
      row.append(element('td', { class: 'hyper' }, lens.hyperfocal.get(stop)));
    }
  }
  return table;
}

// --- pocket cards -------------------------------------------------------------------------------

// The card's title: the lens, the sensor's name with the circle of confusion it stands for (or
// the typed circle of confusion), the units, and the engine's line when the distances are from
// the sensor plane.
function cardTitle(lens, sensor) {
  const setting = sensor ? `${sensor} (CoC ${lens.coc} mm)` : `CoC ${lens.coc} mm`;
  return unbroken(`${lens.focalLength} mm · ${setting} · ${lens.units}${lens.fromLine ? ` · ${lens.fromLine}` : ''}`);
}

// One card: the lens's rows and columns (index ranges) of its chart, in type of `size` points.
function cardElement(lens, sensor, size, rowRun, columnRun, part) {
  const card = element('article', { class: 'card', 'data-part': part, 'data-type-pt': String(size) });
  card.style.fontSize = `${size}pt`;
  const title = element('h3', { class: 'card-title' });
  title.append(element('span', {}, cardTitle(lens, sensor)));
  if (part) title.append(element('span', { class: 'card-part' }, part));
  card.append(title);
  card.append(chartTable([lens], rowRun, columnRun, 'card-chart', true));
  card.append(element('p', { class: 'card-foot' },
    `Each cell: near-far, sharp from the near to the far distance, in ${lens.units}, at the ` +
    'focus distance above it; "inf": sharp to infinity. hyper: the hyperfocal distance.' +
    (lens.pastDiffraction?.size ? ' *: past the diffraction limit, where diffraction blurs more than the ' +
                                  'circle of confusion allows.' : '')));
  for (const mark of ['top left h', 'top left v', 'top right h', 'top right v',
                      'bottom left h', 'bottom left v', 'bottom right h', 'bottom right v']) {
    card.append(element('span', { class: `cut ${mark}`, 'aria-hidden': 'true' }));
  }
  return card;
}

function cardPadding(card) {
  const style = getComputedStyle(card);
  return { width: mm(parseFloat(style.paddingLeft) + parseFloat(style.paddingRight)),
           height: mm(parseFloat(style.paddingTop) + parseFloat(style.paddingBottom)) };
}

// The kit's charts in type of `size` points, measured in one table that holds every lens's
// rows, so that each column is as wide as the widest lens needs: the widths of the f-number
// column, of each distance column and of the hyperfocal column, the heights of the heading rows
// and of an f-number row (mm); and what a card adds around its table at a given width.
function measureKit(measure, lenses, sensor, size) {
  const card = cardElement(lenses[0], sensor, size, [0, 1], [0, 1], '1/1');
  const table = chartTable(lenses, [0, lenses[0].stops.length], [0, lenses[0].distances.length],
                           'card-chart', true);
  card.querySelector('table').replaceWith(table);
  measure.replaceChildren(card);
  const row = table.tHead.rows[table.tHead.rows.length - 1];
  const widths = [...row.cells].map((cell) => mm(cell.getBoundingClientRect().width));
  const bodyRows = table.tBodies[0].rows;
  const stopRow = Math.max(...[...bodyRows].slice(0, lenses[0].stops.length).map((r) => mm(r.getBoundingClientRect().height)));
  const padding = cardPadding(card);
  // What the title and the footer take at a card's width (they wrap on a narrow card): measured
  // at a few widths, each standing for the widths up to the next.
  const chrome = CHROME_WIDTHS.map((width) => {
    card.style.width = `${width}mm`;
    table.style.display = 'none';
    const height = mm(card.getBoundingClientRect().height);
    table.style.display = '';
    return height;
  });
  return {
    size, stopColumn: widths[0], distanceColumns: widths.slice(1, -1), hyperColumn: widths.at(-1),
    headRows: mm(table.tHead.getBoundingClientRect().height), stopRow,
    around: {
      width: padding.width,
      height: (width) => chrome[CHROME_WIDTHS.findLastIndex((w) => w <= width + 0.01)] ?? chrome[0],
    },
  };
}

// The fewest cards of at most width x height mm that hold a chart: the f-number rows split first
// where the chart is too tall, then the distance columns where it is too wide. Returns the row
// and column runs and the card's size, or null when even one column per card does not fit.
function splitChart(chart, stops, width, height, extra = { rows: 0, columns: 0 }) {
  const columns = chart.distanceColumns.length;
  const tableWidth = ([from, to]) => chart.stopColumn + sum(chart.distanceColumns.slice(from, to)) + chart.hyperColumn;
  const tableHeight = ([from, to]) => chart.headRows + (to - from) * chart.stopRow;
  const first = (count, start, fits) => {
    for (let parts = start; parts <= count; ++parts) {
      const candidate = runs(count, parts);
      if (candidate.every(fits)) return candidate;
    }
    return null;
  };
  const columnRuns = first(columns, 1 + extra.columns, (run) => tableWidth(run) + chart.around.width <= width);
  if (!columnRuns) return null;
  const cardWidth = Math.max(MIN_CARD_WIDTH, ...columnRuns.map((run) => tableWidth(run) + chart.around.width));
  const around = chart.around.height(cardWidth) + (chart.correction ?? 0);
  const rowRuns = first(stops, 1 + extra.rows, (run) => tableHeight(run) + around <= height);
  if (!rowRuns) return null;
  return { rowRuns, columnRuns, width: cardWidth,
           height: Math.max(...rowRuns.map((run) => tableHeight(run) + around)) };
}

// Places cards of one size on the sheets, in a grid of `across` by `down` places: the cards of
// one lens (a group) together on one sheet where they fit on one, a new sheet only when the
// next group does not fit the room left. Returns per card its sheet and place.
function placeGroups(groupSizes, across, down) {
  const places = [];
  const perSheet = across * down;
  let sheet = 0;
  let used = 0;
  for (const count of groupSizes) {
    if (used > 0 && (used + count > perSheet) && count <= perSheet) { ++sheet; used = 0; }
    for (let i = 0; i < count; ++i) {
      if (used === perSheet) { ++sheet; used = 0; }
      places.push({ sheet, column: used % across, row: Math.floor(used / across) });
      ++used;
    }
  }
  return places;
}

// The places across and down a sheet for cards of width x height mm.
function grid(area, width, height) {
  const fit = (room, size) => Math.max(1, Math.floor((room - 2 * MARK_REACH + GUTTER) / (size + GUTTER)));
  return { across: fit(area.width, width), down: fit(area.height, height) };
}

// The card shapes tried: two across the sheet (portrait, at most A6), A6 landscape, A6 portrait.
function cardShapes(area) {
  const half = Math.floor((area.width - 2 * MARK_REACH - GUTTER) / 2);
  return [[Math.min(half, A6.short), A6.long], [A6.long, A6.short], [A6.short, A6.long]];
}

// Whether the score (a list of numbers, each smaller better) comes before the other: the first
// number that differs decides.
function before(score, other) {
  const i = score.findIndex((value, j) => value !== other[j]);
  return i >= 0 && score[i] < other[i];
}

// The kit's plan: the type size and card shape that give the fewest sheets, then the fewest
// cards, then the largest type.
function planKit(measure, lenses, sensor, area, extra, corrections) {
  let best = null;
  for (const size of TYPE_SIZES_PT) {
    const chart = measureKit(measure, lenses, sensor, size);
    chart.correction = corrections.get(size) ?? 0;
    for (const [width, height] of cardShapes(area)) {
      const split = splitChart(chart, lenses[0].stops.length, width, height, extra);
      if (!split) continue;
      const perLens = split.rowRuns.length * split.columnRuns.length;
      const { across, down } = grid(area, split.width, split.height);
      const places = placeGroups(lenses.map(() => perLens), across, down);
      const score = [places.at(-1).sheet + 1, places.length, -size];
      if (!best || before(score, best.score)) best = { score, size, limit: { width, height }, ...split };
    }
  }
  if (!best) throw new Error('the chart does not fit a card');
  return best;
}

// The kit's cards as planned, built and measured. Cards that came out taller than planned (a
// title line that wraps) are planned again with what they took; cards larger than a card may
// be (a title that wraps at a narrower width), with one more split.
function kitCards(measure, lenses, sensor, area) {
  const extra = { rows: 0, columns: 0 };
  const corrections = new Map();
  for (;;) {
    const plan = planKit(measure, lenses, sensor, area, extra, corrections);
    const count = plan.rowRuns.length * plan.columnRuns.length;
    const cards = lenses.flatMap((lens, index) => {
      const parts = [];
      for (const rowRun of plan.rowRuns) {
        for (const columnRun of plan.columnRuns) {
          const part = count > 1 ? `${parts.length + 1}/${count}` : '';
          const card = cardElement(lens, sensor, plan.size, rowRun, columnRun, part);
          card.dataset.lens = String(index);
          card.style.width = `${plan.width}mm`;
          parts.push(card);
        }
      }
      return parts;
    });
    measure.replaceChildren(...cards);
    const height = Math.max(...cards.map((card) => mm(card.getBoundingClientRect().height)));
    const width = Math.max(...cards.map((card) => mm(card.scrollWidth)));
    const tooTall = height > plan.limit.height;
    const tooWide = width > plan.limit.width + 0.05;
    if (!tooTall && !tooWide && height > plan.height + 0.1 && !corrections.has(plan.size)) {
      corrections.set(plan.size, (corrections.get(plan.size) ?? 0) + height - plan.height);
      continue;
    }
    if (!tooTall && !tooWide) {
      return { cards, width: Math.ceil(plan.width * 10) / 10, height: Math.ceil(height * 10) / 10,
               perLens: count };
    }
    if (tooTall) ++extra.rows;
    if (tooWide) ++extra.columns;
  }
}

// The cards on sheets, in the grid that their size gives: a card lies wholly on one sheet, and
// the sheets are the same on A4 and on US Letter.
function layOut({ cards, width, height, perLens }, area) {
  const { across, down } = grid(area, width, height);
  const places = placeGroups(cards.map(() => 1).filter((_, i) => i % perLens === 0).map(() => perLens),
                             across, down);
  const sheets = [];
  cards.forEach((card, i) => {
    const { sheet, column, row } = places[i];
    if (!sheets[sheet]) {
      sheets[sheet] = element('div', { class: 'sheet' });
      sheets[sheet].style.width = `${area.width}mm`;
      sheets[sheet].style.height = `${area.height}mm`;
    }
    Object.assign(card.style, {
      left: `${MARK_REACH + column * (width + GUTTER)}mm`, top: `${MARK_REACH + row * (height + GUTTER)}mm`,
      width: `${width}mm`, height: `${height}mm`,
    });
    Object.assign(card.dataset, { width: String(width), height: String(height) });
    sheets[sheet].append(card);
  });
  return sheets;
}

// --- the charts printed from the chart view -----------------------------------------------------

// Each lens's table in parts no wider than the paper, at the print's type size: the fewest
// runs of distance columns, each with the f-number and hyperfocal columns.
function printCharts(measure, lenses, area) {
  const tables = lenses.map((lens) => chartTable([lens], [0, lens.stops.length],
                                                  [0, lens.distances.length], 'chart print-chart', false));
  measure.replaceChildren(...tables);
  const figures = lenses.flatMap((lens, index) => {
    const widths = [...tables[index].rows[0].cells].map((cell) => mm(cell.getBoundingClientRect().width));
    const fixed = widths[0] + widths.at(-1);
    const columns = widths.slice(1, -1);
    let columnRuns = null;
    for (let parts = 1; !columnRuns; ++parts) {
      const candidate = runs(columns.length, parts);
      if (parts === columns.length ||
          candidate.every(([a, b]) => fixed + sum(columns.slice(a, b)) <= area.width)) columnRuns = candidate;
    }
    return columnRuns.map((run, part) => {
      const figure = element('figure', { class: 'print-chart' });
      let caption = `Focal length ${lens.focalLength} mm, circle of confusion ${lens.coc} mm, ` +
                    `focus distances across in ${lens.units}`;
      if (columnRuns.length > 1) caption += ` (${part + 1}/${columnRuns.length})`;
      figure.append(element('figcaption', {}, caption),
                    chartTable([lens], [0, lens.stops.length], run, 'chart print-chart', false));
      return figure;
    });
  });
  measure.replaceChildren();
  return figures;
}

// --- the views ----------------------------------------------------------------------------------

const measure = element('div', { class: 'cards-measure', 'aria-hidden': 'true' });
document.body.append(measure);

let charts = { lenses: [], sensor: '', problems: [] };  // the page's latest
let laidOut = null;       // the charts the cards were laid out for
let printed = null;       // the charts the print tables were made for
let view = 'chart';

function summary(cardCount, sheetCount, split) {
  if (!cardCount) return 'No cards until the chart can be made.';
  const text = `${plural(cardCount, 'card', 'cards')} on ${plural(sheetCount, 'sheet', 'sheets')}` +
               ' of A4 or US Letter';
  return split ? `${text}; a chart too large for one card is split into parts (1/2, 2/2).` : `${text}.`;
}

function showCards() {
  if (laidOut === charts) return;
  laidOut = charts;
  const { lenses, sensor, problems, needsConfirmation } = charts;
  $('cards-problems').hidden = !problems.length;
  $('cards-problems-text').textContent = problems.join(' ');
  $('cards-confirm').hidden = !needsConfirmation;
  let sheets = [];
  let count = 0;
  let split = false;
  if (lenses.length) {
    const area = sheetArea(measure);
    const kit = kitCards(measure, lenses, sensor, area);
    sheets = layOut(kit, area);
    count = kit.cards.length;
    split = kit.perLens > 1;
  }
  measure.replaceChildren();
  $('card-sheets').replaceChildren(...sheets);
  const text = summary(count, sheets.length, split);
  if ($('cards-summary').textContent !== text) $('cards-summary').textContent = text;
  Object.assign($('cards').dataset, { cards: String(count), sheets: String(sheets.length) });
  $('cards-print').disabled = !count && !problems.length;
}

function showPrintCharts() {
  if (printed === charts) return;
  printed = charts;
  const figures = charts.lenses.length ? printCharts(measure, charts.lenses, sheetArea(measure)) : [];
  $('print-charts').replaceChildren(...figures);
  document.body.classList.toggle('print-charts-ready', figures.length > 0);
}

$('charts').after(element('div', { id: 'print-charts' }));

document.addEventListener('plenoro-charts', (event) => {
  charts = event.detail;
  // No chart, nothing to print: only the large circle of confusion's question, which the cards
  // view asks too, leads there.
  $('print-cards').disabled = !charts.lenses.length && !charts.needsConfirmation;
  if (view === 'cards') showCards();
});

document.addEventListener('plenoro-view', (event) => {
  const previous = view;
  view = event.detail.view;
  if (view === 'cards') showCards();
  // Back from the cards: the keyboard goes on where it left the chart view.
  if (previous === 'cards' && view === 'chart') {
    ($('print-cards').disabled ? $('focal-length') : $('print-cards')).focus();
  }
});

addEventListener('beforeprint', () => {
  if (view === 'cards') showCards();
  else if (view === 'chart') showPrintCharts();
});

function enterCardsView() {
  document.dispatchEvent(new CustomEvent('plenoro-flush-address'));
  const address = new URL(location.href);
  address.searchParams.set('view', 'cards');
  history.pushState({ cards: true }, '', address);
  dispatchEvent(new PopStateEvent('popstate', { state: history.state }));
}

function leaveCardsView() {
  if (history.state?.cards) {
    history.back();
    return;
  }
  document.dispatchEvent(new CustomEvent('plenoro-flush-address'));
  const address = new URL(location.href);
  address.searchParams.delete('view');
  history.replaceState(null, '', address);
  dispatchEvent(new PopStateEvent('popstate', { state: null }));
}

$('print-cards').addEventListener('click', () => {
  enterCardsView();
  $('cards-print').focus();
  print();
});
$('cards-print').addEventListener('click', () => print());
$('cards-back').addEventListener('click', leaveCardsView);
$('cards-confirm').addEventListener('click', () => {
  document.dispatchEvent(new CustomEvent('plenoro-confirm'));
  $('cards-print').focus();
});
