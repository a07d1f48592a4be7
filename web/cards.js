// Pocket cards: the page's charts laid out for printing, one card per lens, each at most A6,
// several to a sheet that fits both A4 and US Letter, with cut marks. The cards hold the very
// texts of the page's tables (the engine's), in type no smaller than 6 points: a chart too
// large for a card at 6 points goes onto several cards, split by f-number rows and then by
// distance columns, never shrunk further.
//
// The page hands over its charts with the event "plenoro-charts" ({ lenses, sensor }); the
// address's view=cards shows the cards instead of the form, and printing then gives them.

const PX_PER_MM = 96 / 25.4;               // CSS pixels per millimetre, on screen and on paper
const A6 = { long: 148, short: 105 };      // the largest card, mm
const TYPE_SIZES_PT = [8, 7, 6];           // the cards' type, largest first; never below 6 pt
const MIN_CARD_WIDTH = 62;                 // mm: room for the title line and the footer
// Cut marks: 3 mm lines that start 1 mm away from a card's corner, so the gutter between two
// cards (and the border around them) holds the marks of both.
const MARK_REACH = 4;
const GUTTER = 2 * MARK_REACH;
// The paper both A4 (210 x 297 mm) and US Letter (215.9 x 279.4 mm) hold, mm.
const COMMON_PAPER = { width: 210, height: 279.4 };

const $ = (id) => document.getElementById(id);

function element(name, attributes = {}, text = undefined) {
  const node = document.createElement(name);
  for (const [key, value] of Object.entries(attributes)) node.setAttribute(key, value);
  if (text !== undefined) node.textContent = text;
  return node;
}

const mm = (px) => px / PX_PER_MM;
const plural = (count, one, many) => `${count} ${count === 1 ? one : many}`;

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

// One card: the lens's rows and columns (index ranges) of its chart, in type of `size` points.
function cardElement(lens, sensor, size, [rowStart, rowEnd], [columnStart, columnEnd], part) {
  const card = element('article', { class: 'card', 'data-part': part, 'data-type-pt': String(size) });
  card.style.fontSize = `${size}pt`;
  const setting = sensor || `CoC ${lens.coc} mm`;
  const title = element('h3', { class: 'card-title' });
  title.append(element('span', {}, `${lens.focalLength} mm · ${setting} · ${lens.units}`));
  if (part) title.append(element('span', { class: 'card-part' }, part));
  card.append(title);

  const distances = lens.distances.slice(columnStart, columnEnd);
  const table = element('table', { class: 'card-chart' });
  const headRow = element('tr');
  headRow.append(element('th', { scope: 'col', 'aria-label': 'f-number' }, 'f/'));
  for (const distance of distances) headRow.append(element('th', { scope: 'col' }, distance));
  headRow.append(element('th', { scope: 'col', class: 'hyper' }, 'hyper'));
  const head = element('thead');
  head.append(headRow);
  table.append(head);
  const body = element('tbody');
  for (const stop of lens.stops.slice(rowStart, rowEnd)) {
    const row = element('tr');
    row.append(element('th', { scope: 'row' }, stop));
    for (const distance of distances) row.append(element('td', {}, lens.cells.get(`${stop} ${distance}`)));
    row.append(element('td', { class: 'hyper' }, lens.hyperfocal.get(stop)));
    body.append(row);
  }
  table.append(body);
  card.append(table);
  card.append(element('p', { class: 'card-foot' },
    `Each cell: near-far, sharp from the near to the far distance, in ${lens.units}; ` +
    '"inf": sharp to infinity. hyper: the hyperfocal distance.'));
  for (const mark of ['top left h', 'top left v', 'top right h', 'top right v',
                      'bottom left h', 'bottom left v', 'bottom right h', 'bottom right v']) {
    card.append(element('span', { class: `cut ${mark}`, 'aria-hidden': 'true' }));
  }
  return card;
}

// The card's width for a table `tableWidth` mm wide: the table and the card's padding, no
// narrower than the title line needs.
function cardPadding(card) {
  const style = getComputedStyle(card);
  return mm(parseFloat(style.paddingLeft) + parseFloat(style.paddingRight));
}

function fitWidth(card, tableWidth) {
  return Math.max(tableWidth + cardPadding(card), MIN_CARD_WIDTH);
}

// The lens's whole chart in type of `size` points, measured: the widths of the f-number
// column, of each distance column and of the hyperfocal column, the heights of the heading row
// and of each f-number row, and what the card adds around its table (mm).
function measureChart(measure, lens, sensor, size) {
  const card = cardElement(lens, sensor, size, [0, lens.stops.length], [0, lens.distances.length], '');
  measure.replaceChildren(card);
  const table = card.querySelector('table');
  const widths = [...table.rows[0].cells].map((cell) => mm(cell.getBoundingClientRect().width));
  const heights = [...table.rows].map((row) => mm(row.getBoundingClientRect().height));
  const tableBox = table.getBoundingClientRect();
  const width = fitWidth(card, mm(tableBox.width));
  card.style.width = `${width}mm`;
  return {
    stopColumn: widths[0], distanceColumns: widths.slice(1, -1), hyperColumn: widths.at(-1),
    headRow: heights[0], stopRows: heights.slice(1),
    around: { width: cardPadding(card),
              height: mm(card.getBoundingClientRect().height - tableBox.height) },
  };
}

const sum = (values) => values.reduce((a, b) => a + b, 0);

// The fewest cards of at most width x height mm that hold the measured chart: the f-number
// rows split first where the chart is too tall, then the distance columns where it is too wide.
// Returns the row and column runs, or null when even one column per card does not fit.
function splitChart(chart, width, height) {
  const rows = chart.stopRows.length;
  const columns = chart.distanceColumns.length;
  const tableWidth = (from, to) => chart.stopColumn + sum(chart.distanceColumns.slice(from, to)) + chart.hyperColumn;
  const tableHeight = (from, to) => chart.headRow + sum(chart.stopRows.slice(from, to));
  let rowRuns = null;
  for (let parts = 1; parts <= rows && !rowRuns; ++parts) {
    const candidate = runs(rows, parts);
    if (candidate.every(([a, b]) => tableHeight(a, b) + chart.around.height <= height)) rowRuns = candidate;
  }
  let columnRuns = null;
  for (let parts = 1; parts <= columns && !columnRuns; ++parts) {
    const candidate = runs(columns, parts);
    if (candidate.every(([a, b]) => tableWidth(a, b) + chart.around.width <= width)) {
      columnRuns = candidate;
    }
  }
  return rowRuns && columnRuns ? { rowRuns, columnRuns } : null;
}

// The lens's cards: the largest type that needs the fewest cards, on landscape or portrait
// cards, whichever needs fewer (landscape when both do as well). Each card is measured as
// built; one that came out larger than planned (a title line that wraps) is planned again with
// one more column split.
function lensCards(measure, lens, sensor) {
  let best = null;
  for (const size of TYPE_SIZES_PT) {
    const chart = measureChart(measure, lens, sensor, size);
    for (const [width, height] of [[A6.long, A6.short], [A6.short, A6.long]]) {
      const split = splitChart(chart, width, height);
      if (!split) continue;
      const count = split.rowRuns.length * split.columnRuns.length;
      if (!best || count < best.count) best = { count, size, width, height, split };
    }
    if (best && best.count === 1) break;  // no smaller type can do better than one card
  }
  if (!best) throw new Error(`the chart of ${lens.focalLength} mm does not fit a card`);

  let { rowRuns, columnRuns } = best.split;
  const columns = lens.distances.length;
  for (;;) {
    const count = rowRuns.length * columnRuns.length;
    const cards = [];
    for (const rowRun of rowRuns) {
      for (const columnRun of columnRuns) {
        const part = count > 1 ? `${cards.length + 1}/${count}` : '';
        cards.push(cardElement(lens, sensor, best.size, rowRun, columnRun, part));
      }
    }
    measure.replaceChildren(...cards);
    let fits = true;
    for (const card of cards) {
      const tableWidth = mm(card.querySelector('table').getBoundingClientRect().width);
      const width = fitWidth(card, tableWidth);
      card.style.width = `${Math.min(width, best.width)}mm`;
      const height = mm(card.getBoundingClientRect().height);
      card.dataset.width = String(Math.ceil(Math.min(width, best.width) * 10) / 10);
      card.dataset.height = String(Math.ceil(height * 10) / 10);
      if (width > best.width || height > best.height) fits = false;
    }
    if (fits || columnRuns.length === columns) return cards;
    columnRuns = runs(columns, columnRuns.length + 1);
  }
}

// The cards in rows across the sheet, in order, a new sheet when the next row does not fit:
// a card lies wholly on one sheet, and the sheets are the same on A4 and on US Letter.
function layOut(cards, area) {
  const sheets = [];
  let sheet = null;
  let x = 0;
  let y = 0;
  let rowHeight = 0;
  const right = area.width - MARK_REACH;
  const bottom = area.height - MARK_REACH;
  for (const card of cards) {
    const width = Number(card.dataset.width);
    const height = Number(card.dataset.height);
    if (sheet && x + width > right && x > MARK_REACH) {
      x = MARK_REACH;
      y += rowHeight + GUTTER;
      rowHeight = 0;
    }
    if (!sheet || y + height > bottom) {
      sheet = element('div', { class: 'sheet' });
      sheet.style.width = `${area.width}mm`;
      sheet.style.height = `${area.height}mm`;
      sheets.push(sheet);
      x = MARK_REACH;
      y = MARK_REACH;
      rowHeight = 0;
    }
    Object.assign(card.style, { left: `${x}mm`, top: `${y}mm`, width: `${width}mm`, height: `${height}mm` });
    sheet.append(card);
    x += width + GUTTER;
    rowHeight = Math.max(rowHeight, height);
  }
  return sheets;
}

// --- the view -----------------------------------------------------------------------------------

const measure = element('div', { class: 'cards-measure', 'aria-hidden': 'true' });
document.body.append(measure);

function summary(cardCount, sheetCount, split) {
  if (!cardCount) return 'No cards until the chart can be made.';
  const text = `${plural(cardCount, 'card', 'cards')} on ${plural(sheetCount, 'sheet', 'sheets')}` +
               ' of A4 or US Letter';
  return split ? `${text}; a chart too large for one card is split into parts (1/2, 2/2).` : `${text}.`;
}

function showCards({ lenses, sensor }) {
  const area = sheetArea(measure);
  const cards = lenses.flatMap((lens, index) => lensCards(measure, lens, sensor).map((card) => {
    card.dataset.lens = String(index);
    return card;
  }));
  measure.replaceChildren();
  const sheets = layOut(cards, area);
  $('card-sheets').replaceChildren(...sheets);
  const text = summary(cards.length, sheets.length, cards.some((card) => card.dataset.part));
  for (const id of ['cards-summary', 'print-cards-note']) {
    if ($(id).textContent !== text) $(id).textContent = text;
  }
  Object.assign($('cards').dataset, { cards: String(cards.length), sheets: String(sheets.length) });
  $('print-cards').disabled = $('cards-print').disabled = !cards.length;
}

function inCardsView() {
  return new URLSearchParams(location.search).get('view') === 'cards';
}

// The address says which view shows: view=cards the cards, otherwise the form and charts.
function showView() {
  document.body.classList.toggle('cards-view', inCardsView());
  if (inCardsView()) showPending();
}

function enterCardsView() {
  if (!inCardsView()) {
    const address = new URL(location.href);
    address.searchParams.set('view', 'cards');
    history.pushState({ cards: true }, '', address);
  }
  showView();
}

function leaveCardsView() {
  if (history.state?.cards) {
    history.back();
    return;
  }
  const address = new URL(location.href);
  address.searchParams.delete('view');
  history.replaceState(null, '', address);
  showView();
}

// The charts to lay out next. In the cards view they are laid out at once; behind the form,
// where only the count shows, once the typing pauses: a large kit takes a moment to lay out.
let pending = null;
let pendingTimer = 0;

function showPending() {
  clearTimeout(pendingTimer);
  if (pending) showCards(pending);
  pending = null;
}

document.addEventListener('plenoro-charts', (event) => {
  pending = event.detail;
  $('print-cards').disabled = !pending.lenses.length;
  if (inCardsView()) showPending();
  else {
    clearTimeout(pendingTimer);
    pendingTimer = setTimeout(showPending, 150);
  }
});
addEventListener('popstate', showView);
$('print-cards').addEventListener('click', () => {
  enterCardsView();
  $('cards-print').focus();
  print();
});
$('cards-print').addEventListener('click', () => print());
$('cards-back').addEventListener('click', () => {
  leaveCardsView();
  $('print-cards').focus();
});
showView();
