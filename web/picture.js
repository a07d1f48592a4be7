// The picture of a sharp zone: an SVG drawn from the engine's numbers, its words the engine's
// texts. The camera at the left, a distance axis on a logarithmic scale (0.3 m and 300 m both
// get room, as a lens's focus scale gives them) that ends in infinity at the right, the sharp
// zone (or a focus-stacking plan's frames) as bands above it, the wanted range below them, and
// marks for near, focus, far and the hyperfocal distance with their texts.
//
import { escaped } from './common.js';

// draw(container, picture) draws into the container at its width, and
// again whenever that width changes; picture is
//   { ticks: [{ value, text }],             the axis's labels (the engine's distance labels)
//     unit: 'metres',                        the axis's unit, in words
//     bands: [{ from, to, kind }],           kind 'sharp' or 'frame'; to may be Infinity
//     wanted: { from, to } or null,          the range wanted (the focus view, the stack view)
//     marks: [{ value, text, kind }],        kind 'near', 'far', 'focus' or 'hyperfocal'
//     span: { low, high } or absent,         the least span of the axis (0.1 to 1000)
//     sensorPlane: true or absent,           the distances are from the sensor plane: marked
//     zoom: text or absent,                  a sharp zone too thin to see is shown again, enlarged,
//                                            with this text (its depth) above it
//     description }                          the text alternative, in words and engine texts

// The picture is written as SVG markup, a text per part (title, camera, bands, wanted range,
// axis, each mark); a part whose text is as before stays as it is, so that only what changed is
// parsed and laid out again (the browser lays out SVG's texts slowly).
const HEIGHT = 136;
const AXIS_Y = 78;
const BAND = { y: 32, height: 24 };
const WANTED = { y: 60, height: 8 };
const AXIS_START = 40;        // px: room for the camera
const INFINITY_ROOM = 30;     // px: the break and the infinity sign at the right
const TICK_GAP = 28;          // px: the least room between two tick labels
const CHAR_WIDTH = 6.6;       // px: a 12 px character, at most, for keeping texts inside
// The axis covers at least these distances (in its unit) and whatever the picture shows.
const SPAN = { low: 0.1, high: 1000 };

// An element's markup: its attributes (escaped) and its content (markup, or a text escaped).
export function svg(name, attributes = {}, content = '') {
  const list = Object.entries(attributes).map(([key, value]) => ` ${key}="${escaped(value)}"`).join('');
  return `<${name}${list}>${content}</${name}>`;
}

// The scale: a distance to x. Everything shown lies between low and high; infinity (and
// anything beyond high) at the right end.
function scale(picture, width) {
  const values = [...picture.bands.flatMap((b) => [b.from, b.to]), ...picture.marks.map((m) => m.value),
                  ...(picture.wanted ? [picture.wanted.from, picture.wanted.to] : [])]
    .filter((v) => Number.isFinite(v) && v > 0);
  const span = picture.span ?? SPAN;
  const low = Math.log(Math.min(span.low, ...values.map((v) => v / 1.25)));
  const high = Math.log(Math.max(span.high, ...values.map((v) => v * 1.25)));
  const end = width - INFINITY_ROOM;
  const infinity = width - 12;
  const x = (value) => {
    if (!(value < Infinity)) return infinity;
    if (!(value > 0)) return AXIS_START;
    return AXIS_START + ((Math.log(value) - low) / (high - low)) * (end - AXIS_START);
  };
  return { x, end, infinity };
}

// The ticks that fit: the labels starting with 1 first (0.1, 1, 10 ...), then 3, 5, 2 and the rest, each
// where it keeps its distance from those already chosen.
function chooseTicks(ticks, x, end) {
  const order = ['1', '3', '5', '2', '7', '4', '6', '8', '9'];
  const lead = (text) => text.replace(/^[0.]+/, '')[0];
  const chosen = [];
  for (const digit of order) {
    for (const tick of ticks) {
      const at = x(tick.value);
      // A label whole before the axis's break.
      const half = (tick.text.length * CHAR_WIDTH) / 2;
      if (lead(tick.text) !== digit || at < AXIS_START - 0.5 || at + half > end + 4) continue;
      if (chosen.every((c) => Math.abs(c.at - at) >= TICK_GAP)) chosen.push({ ...tick, at });
    }
  }
  return chosen.sort((a, b) => a.at - b.at);
}

// A text anchored at x ('start', 'middle' or 'end'), moved to stay inside the picture.
export function label(text, x, y, anchor, width, className) {
  const length = text.length * CHAR_WIDTH;
  let left = anchor === 'end' ? x - length : anchor === 'middle' ? x - length / 2 : x;
  left = Math.max(2, Math.min(left, width - 2 - length));
  return svg('text', { x: left, y, class: className }, escaped(text));
}

const CAMERA = svg('g', { class: 'camera', 'aria-hidden': 'true' },
                   svg('rect', { x: 3, y: AXIS_Y - 22, width: 22, height: 16, rx: 2 }) +
                   svg('rect', { x: 25, y: AXIS_Y - 18, width: 7, height: 8 }) +
                   svg('rect', { x: 8, y: AXIS_Y - 25, width: 8, height: 3 }));

// The enlargement of a sharp zone thinner than this (px) on the axis: a strip beneath the axis,
// its own linear scale around the zone, the zone's limits and focus with their texts.
const ZOOM_BELOW = 6;
const ZOOM = { band: HEIGHT + 18, height: 54 };

// The enlarged strip's markup (empty where the zone is wide enough to see): lines from the zone
// on the axis to its enlargement, which fills the middle half of the width, its depth above it
// and the focus within it (its limits' texts would be the same as the focus's).
function zoomPart(picture, x, width) {
  const band = picture.bands[0];
  const at = (kind) => picture.marks.find((m) => m.kind === kind);
  const focus = at('focus');
  if (!picture.zoom || !band || !(band.to < Infinity) || x(band.to) - x(band.from) >= ZOOM_BELOW) return '';
  const left = width / 4;
  const right = (width * 3) / 4;
  const zx = (value) => left + ((value - band.from) / (band.to - band.from)) * (right - left);
  const y = ZOOM.band;
  return svg('line', { x1: x(band.from), y1: HEIGHT - 4, x2: left, y2: y }) +
         svg('line', { x1: x(band.to), y1: HEIGHT - 4, x2: right, y2: y }) +
         svg('rect', { class: 'zoom-band', x: left, y, width: right - left, height: 14 }) +
         svg('line', { class: 'zoom-focus', x1: zx(focus.value), y1: y - 3, x2: zx(focus.value), y2: y + 17 }) +
         label(picture.zoom, (left + right) / 2, y - 4, 'middle', width, 'zoom-text') +
         label(focus.text, zx(focus.value), y + 30, 'middle', width, 'mark-text');
}

// The sensor plane's mark on the camera, as camera bodies show it (a circle with a line through
// it), and its word: where the distances start when they are measured from it.
const SENSOR_PLANE = svg('circle', { cx: 14, cy: AXIS_Y - 14, r: 4 }) +
                     svg('line', { x1: 14, y1: AXIS_Y - 20, x2: 14, y2: AXIS_Y - 8 }) +
                     svg('text', { x: 2, y: AXIS_Y - 29 }, 'sensor');

const ROW = { near: 26, far: 26, focus: AXIS_Y + 34, hyperfocal: AXIS_Y + 50 };
const UPPER_ROW = 12;  // the near limit's text, where it would touch the far limit's
const ANCHOR = { near: 'end', far: 'start', focus: 'middle', hyperfocal: 'middle' };

// The picture's parts, each its markup: the title, the camera, the bands, the wanted range (when
// asked), the axis, each tick and each mark.
function parts(container, picture, width) {
  const { x, end, infinity } = scale(picture, width);
  const list = [svg('title', { id: `${container.id}-title` }, escaped(picture.description)), CAMERA,
                svg('g', { class: 'sensor-plane', 'aria-hidden': 'true' }, picture.sensorPlane ? SENSOR_PLANE : '')];
  // The bands: the sharp zone, or the frames of a plan, farthest first.
  list.push(svg('g', { class: 'bands' }, picture.bands.map((band, i) => {
    const from = x(band.from);
    const to = x(band.to);
    return svg('rect', { class: `band ${band.kind}${i % 2 ? ' odd' : ''}`, x: from, y: BAND.y,
                         width: Math.max(1, to - from), height: BAND.height,
                         'data-from': band.from, 'data-to': band.to });
  }).join('')));
  if (picture.wanted) {
    const from = x(picture.wanted.from);
    const to = x(picture.wanted.to);
    list.push(svg('rect', { class: 'wanted', x: from, y: WANTED.y, width: Math.max(1, to - from),
                            height: WANTED.height }));
  }
  // The axis, its break before infinity, its ticks: each tick a part of its own, so that a focus
  // line moving over a label changes that tick alone.
  // The lines that run down through the tick labels' row: the focus and the hyperfocal distance.
  const focusLines = picture.marks.filter((mark) => mark.kind === 'focus' || mark.kind === 'hyperfocal')
    .map((mark) => x(mark.value));
  list.push(svg('g', { class: 'axis' },
    svg('line', { x1: AXIS_START, y1: AXIS_Y, x2: end + 8, y2: AXIS_Y }) +
    svg('line', { x1: end + 12, y1: AXIS_Y, x2: infinity, y2: AXIS_Y }) +
    svg('line', { class: 'break', x1: end + 6, y1: AXIS_Y + 5, x2: end + 10, y2: AXIS_Y - 5 }) +
    svg('line', { class: 'break', x1: end + 10, y1: AXIS_Y + 5, x2: end + 14, y2: AXIS_Y - 5 }) +
    svg('text', { x: infinity, y: AXIS_Y + 17, 'text-anchor': 'middle', class: 'infinity' }, '∞')));
  for (const tick of chooseTicks(picture.ticks, x, end)) {
    list.push(svg('g', { class: 'axis tick', 'data-value': tick.value, 'data-x': tick.at },
      svg('line', { x1: tick.at, y1: AXIS_Y, x2: tick.at, y2: AXIS_Y + 5 }) +
      // A label such a line would run through is left out; the tick stays.
      (focusLines.some((at) => Math.abs(at - tick.at) < (tick.text.length * CHAR_WIDTH) / 2 + 3) ? ''
        : svg('text', { x: tick.at, y: AXIS_Y + 17, 'text-anchor': 'middle' }, escaped(tick.text)))));
  }
  // The marks and their texts; the near limit's a row higher where it would touch the far's.
  const textLeft = (mark, anchor) => {
    const at = x(mark.value);
    const length = mark.text.length * CHAR_WIDTH;
    return anchor === 'end' ? [at - 3 - length, at - 3] : [at + 3, at + 3 + length];
  };
  const near = picture.marks.find((m) => m.kind === 'near');
  const far = picture.marks.find((m) => m.kind === 'far');
  const crowded = near && far && textLeft(far, 'start')[0] < textLeft(near, 'end')[1] + 16;
  for (const mark of picture.marks) {
    const at = x(mark.value);
    const row = mark.kind === 'near' && crowded ? UPPER_ROW : ROW[mark.kind];
    const top = mark.kind === 'focus' || mark.kind === 'hyperfocal' ? BAND.y - 2 : row + 2;
    const bottom = mark.kind === 'focus' || mark.kind === 'hyperfocal' ? ROW[mark.kind] - 12 : AXIS_Y;
    list.push(svg('g', { class: `mark ${mark.kind}`, 'data-kind': mark.kind, 'data-x': at },
      svg('line', { x1: at, y1: top, x2: at, y2: bottom }) +
      (mark.kind === 'hyperfocal' ? svg('path', { d: `M${at} ${AXIS_Y - 5}l5 5l-5 5l-5 -5z` }) : '') +
      label(mark.text, at + (ANCHOR[mark.kind] === 'start' ? 3 : ANCHOR[mark.kind] === 'end' ? -3 : 0),
            row, ANCHOR[mark.kind], width, 'mark-text')));
  }
  const zoom = zoomPart(picture, x, width);
  list.push(svg('g', { class: 'zoom', 'aria-hidden': 'true' }, zoom));
  return { list, height: zoom ? HEIGHT + ZOOM.height + 4 : HEIGHT };
}

const pictures = new Map();  // container -> { picture, width, shown: the parts drawn }

// Draws the picture at the width: the whole SVG when its size or its number of parts changed,
// otherwise only the parts whose markup changed.
function render(container, entry) {
  const { picture, width } = entry;
  const { list, height } = parts(container, picture, width);
  const root = container.firstElementChild;
  if (root?.tagName === 'svg' && entry.shown?.width === width && entry.shown.height === height &&
      entry.shown.list.length === list.length) {
    // The parts that changed, read by the browser in one go (each reading has a cost of its own).
    const changed = list.flatMap((markup, i) => (markup === entry.shown.list[i] ? [] : [i]));
    if (changed.length) {
      const template = document.createElement('template');
      template.innerHTML = `<svg>${changed.map((i) => list[i]).join('')}</svg>`;
      const made = [...template.content.firstChild.children];
      changed.forEach((i, k) => root.children[i].replaceWith(made[k]));
    }
  } else {
    container.innerHTML = svg('svg', { class: 'sharp-picture', width, height, viewBox: `0 0 ${width} ${height}`,
                                       role: 'img', 'aria-labelledby': `${container.id}-title` }, list.join(''));
  }
  entry.shown = { width, height, list };
  keepTextsInside(container, width);
}

// The texts as the browser lays them out, moved inside the picture where the estimate of their
// width fell short (a bold "1452 m" at the right edge): measured after the next layout, never
// forcing one while typing.
const measuring = new Set();
function keepTextsInside(container, width) {
  if (measuring.has(container)) return;
  measuring.add(container);
  requestAnimationFrame(() => {
    measuring.delete(container);
    const root = container.firstElementChild;
    if (root?.tagName !== 'svg') return;
    for (const text of root.querySelectorAll('text')) {
      const box = text.getBBox();
      const shift = box.x < 1 ? 1 - box.x : box.x + box.width > width - 1 ? width - 1 - box.x - box.width : 0;
      if (shift) text.setAttribute('x', Number(text.getAttribute('x')) + shift);
    }
  });
}

const resizes = new ResizeObserver((entries) => {
  for (const { target, contentRect } of entries) {
    const entry = pictures.get(target);
    const width = Math.floor(contentRect.width);
    if (!entry || width === entry.width) continue;
    entry.width = width;
    if (width > 0) (entry.make ? renderMade : render)(target, entry);
  }
});

// A container's entry: its width, read once; after that the observer's reports of it are used,
// so that drawing never makes the browser lay out the page at once (on every keystroke).
function entryOf(container) {
  let entry = pictures.get(container);
  if (!entry) {
    entry = { width: Math.floor(container.clientWidth) };
    pictures.set(container, entry);
    resizes.observe(container);
  }
  return entry;
}

export function draw(container, picture) {
  const entry = entryOf(container);
  entry.picture = picture;
  if (entry.width > 0) render(container, entry);
}

// A picture of the views of how the picture will look: make(width) gives { height, content,
// description }, the markup drawn at the container's width (again whenever that changes) and
// its text alternative.
export function drawWith(container, make) {
  const entry = entryOf(container);
  entry.make = make;
  if (entry.width > 0) renderMade(container, entry);
}

function renderMade(container, entry) {
  const { width } = entry;
  const { height, content, description } = entry.make(width);
  const title = `${container.id}-title`;
  container.innerHTML = svg('svg', { class: 'sharp-picture', width, height, viewBox: `0 0 ${width} ${height}`,
                                     role: 'img', 'aria-labelledby': title },
                            svg('title', { id: title }, escaped(description)) + content);
  keepTextsInside(container, width);
}

export function clear(container) {
  pictures.delete(container);
  resizes.unobserve(container);
  container.replaceChildren();
}
