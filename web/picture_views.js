// The views of how the picture will look, beside the depth-of-field views: the blur of a point
// off the focus (view=blur), what the frame takes in (view=frame) and the same picture on
// another camera (view=equivalent), the command line's blur, frame and equivalent. Each field is
// named as the command's option, each figure is the engine's text (data-result: the JSON key
// with - for _), and each picture is drawn from the engine's numbers (picture.js).

import { $ } from './common.js';
import { COMMAND } from './engine.js';
import { FIELDS, SceneView, addView, engineApi, fromWords, showFigures, unitWords } from './views.js';
import { clear, drawWith, svg, label } from './picture.js';

Object.assign(FIELDS, {
  background: { label: 'Background at', kind: 'text', hint: 'inf: at infinity' },
  'frame-width': { label: 'or frame a width of', kind: 'number', rare: true },
  'frame-height': { label: 'or frame a height of', kind: 'number', rare: true },
  'to-sensor': { label: 'The other camera', kind: 'sensor', none: 'None: its size typed' },
  'to-sensor-size': { label: "or the other's size (mm)", kind: 'text', placeholder: '36x24', rare: true },
});

// A sensor's size goes with the rarely used fields here: these views make no print; so does the
// place the distances are measured from.
FIELDS['sensor-size'].foldIn = { blur: 'more', frame: 'more', equivalent: 'more' };
FIELDS.from.foldIn = { blur: 'more', frame: 'more' };

// A preset and a typed size of the same camera are one choice: picking one clears the other.
const SIZE_OF = { sensor: 'sensor-size', 'to-sensor': 'to-sensor-size' };

// The figures of a view: [data-result, its term].
const figureList = (list, attribute = 'data-result') =>
  list.map(([name, term]) => `<div><dt>${term}</dt><dd ${attribute}="${name}"></dd></div>`).join('');

class PictureView extends SceneView {
  // The section's form, figures, picture and its key, after its heading: `extra` between the
  // figures and the picture.
  constructor(name, fields, defaults, { legend, figures, extra = '', key }) {
    super(name, name, fields, defaults);
    this.distances = ['focus', 'background', 'frame-width', 'frame-height'];
    this.section.insertAdjacentHTML('beforeend', '<form autocomplete="off" novalidate><fieldset class="scene-fields" ' +
      `disabled><legend class="visually-hidden">${legend}</legend></fieldset><div class="message scene-question">` +
      '<p class="scene-problems" dir="ltr" aria-live="polite"></p><button type="button" class="confirm" hidden>Yes, ' +
      'use this circle of confusion</button></div></form><dl class="figures" aria-live="polite">' +
      `${figureList(figures)}</dl>${extra}<div class="picture" id="${name}-picture"></div>` +
      `<p class="picture-key answer-only">${key}</p>`);
  }

  // A circle of confusion or a size in the address stands in place of the default sensor.
  stateFromAddress(query = new URLSearchParams(location.search)) {
    const state = super.stateFromAddress(query);
    for (const [preset, size] of Object.entries(SIZE_OF)) {
      if (!query.has(preset) && (query.get(size) || (preset === 'sensor' && query.get('coc')))) state[preset] = '';
    }
    return state;
  }

  onChange(event) {
    const name = event.target.name;
    const other = SIZE_OF[name] ?? Object.keys(SIZE_OF).find((preset) => SIZE_OF[preset] === name);
    if (!other || !event.target.value || !this.fields.includes(other) || !this.state[other]) return;
    this.state = { ...this.state, [other]: '' };
    this.input(other).value = '';
  }

  // The answers of the view's command: each one's figures by name, { text, value }.
  compute() {
    const api = engineApi();
    const { engine, resultText } = api;
    const command = COMMAND[this.name];
    this.setOptions(command);
    const count = engine.plenoro_make_picture(command);
    if (count < 1) return { problems: api.readProblems() };
    const answers = [];
    const names = [];
    for (let figure = 0; figure < engine.plenoro_picture_figure_count(command); ++figure) {
      names.push(resultText(engine.plenoro_picture_figure_name(command, figure)));
    }
    for (let answer = 0; answer < count; ++answer) {
      answers.push(Object.fromEntries(names.map((name, figure) => [name, {
        text: resultText(engine.plenoro_picture_text(command, answer, figure)),
        value: engine.plenoro_picture_number(command, answer, figure),
      }])));
    }
    return { answers, figures: answers[0] };
  }

  show(answer) {
    showFigures(this.section, answer?.figures ?? {});
    const picture = $(`${this.name}-picture`);
    if (answer) this.draw(picture, answer);
    else clear(picture);
  }
}

// --- blur ---------------------------------------------------------------------------------------

// The blur's curve: this many points from near the camera to infinity.
const CURVE_POINTS = 64;

class BlurView extends PictureView {
  constructor() {
    super('blur', ['focal-length', 'f-number', 'focus', 'background', 'units', 'from', 'sensor', 'coc', 'megapixels',
                   'pixel-pitch', 'sensor-size'],
          { 'focal-length': '85', 'f-number': '1.8', focus: '10', background: '30', units: 'feet',
            sensor: 'full-frame' },
          { legend: 'The lens, f-number, distances and camera',
            figures: [['blur-cocs', 'Blur in circles of confusion'], ['blur-mm', 'Blur on the sensor'],
                      ['blur-frame-percent', "Of the frame's width"], ['sharp', 'Sharp?'],
                      ['blur-at-subject-mm', 'Blur across the scene at the focus'], ['coc-mm', 'Circle of confusion']],
            // The last lens, f-number and focus typed, against the first.
            extra: '<p class="rival answer-only" hidden>Against <span data-rival="focal-length-mm"></span> <span ' +
              'data-rival="f-number"></span> from <span data-rival="focus"></span>: <b data-rival="blur-cocs"></b> ' +
              'circles of confusion, <span data-rival="blur-mm"></span></p><p class="hint answer-only">Two values ' +
              'in a field (85 50, 1.8 1.4) compare the first with the last.</p>',
            key: '<span class="swatch disc-key"></span>blur disc <span class="swatch coc-key"></span>circle of ' +
              'confusion; the blur from near to infinity (∞).' });
  }

  // The answer drawn and its rival: the first answer and the one of the last lens, f-number and
  // focus typed (85 50, 1.8 1.4), at the first background.
  compute() {
    const answer = super.compute();
    if (answer.problems) return answer;
    const rival = answer.answers.length - engineApi().engine.plenoro_blur_background_count();
    answer.rivalIndex = rival > 0 ? rival : -1;
    return answer;
  }

  show(answer) {
    super.show(answer);
    const rival = answer && answer.rivalIndex > 0 ? answer.answers[answer.rivalIndex] : null;
    const box = this.section.querySelector('.rival');
    box.hidden = !rival;
    for (const node of box.querySelectorAll('[data-rival]')) {
      const text = rival?.[node.dataset.rival]?.text ?? '';
      if (node.textContent !== text) node.textContent = text;
    }
  }

  // The frame with the blur discs and the circle of confusion to one scale, the discs enlarged
  // beside it, and the blur (in circles of confusion) from near the camera to infinity below.
  draw(container, answer) {
    const { engine } = engineApi();
    const f = answer.figures;
    const lens = (a) => `${a['focal-length-mm'].text} ${a['f-number'].text}`;
    const shown = [{ index: 0, figures: f, kind: 'first' }];
    if (answer.rivalIndex > 0) shown.push({ index: answer.rivalIndex, figures: answer.answers[answer.rivalIndex], kind: 'rival' });
    const frame = { width: engine.plenoro_picture_sensor(0), height: engine.plenoro_picture_sensor(1) };
    const coc = f['coc-mm'];
    // The curve's numbers: the engine's blur at distances spread over the axis.
    const focusValues = shown.map((s) => s.figures.focus.value);
    const background = f.background.value;
    const finite = [...focusValues, ...(background < Infinity ? [background] : [])];
    const low = Math.min(...finite) / 4;
    const high = Math.max(...finite) * 8;
    const distances = Array.from({ length: CURVE_POINTS }, (_, i) => low * (high / low) ** (i / (CURVE_POINTS - 1)));
    // (Distances from the sensor plane: none nearer than the lens, where the engine gives NaN.)
    const curves = shown.map((s) => ({ ...s, points: [...distances, Infinity].map((d) => [d, engine.plenoro_blur_cocs_at(s.index, d)])
      .filter(([, cocs]) => !Number.isNaN(cocs)) }));
    const description = shown.map((s) => `${lens(s.figures)} at ${s.figures.focus.text}: a point at ` +
      `${s.figures.background.text} blurred ${s.figures['blur-mm'].text}, ${s.figures['blur-cocs'].text} ` +
      `circles of confusion of ${coc.text}`).join('; ') + `${fromWords(answer)}.`;

    drawWith(container, (width) => {
      const parts = [];
      // The frame: its width in mm to px; a disc at least a pixel across.
      const top = 18;
      const hasFrame = Number.isFinite(frame.width);
      const boxWidth = Math.min(170, width * 0.5 - 8);
      const mm = hasFrame ? boxWidth / frame.width : 0;
      const boxHeight = hasFrame ? frame.height * mm : 0;
      if (hasFrame) {
        parts.push(label("The frame, to scale", 2, 12, 'start', width, 'caption'));
        parts.push(svg('rect', { class: 'frame-outline', x: 1, y: top, width: boxWidth, height: boxHeight }));
        shown.forEach((s, i) => {
          const cx = 1 + boxWidth * (shown.length === 1 ? 0.5 : (i ? 0.7 : 0.3));
          const cy = top + boxHeight / 2;
          parts.push(svg('circle', { class: `disc ${s.kind}`, cx, cy, r: Math.max(0.5, (s.figures['blur-mm'].value * mm) / 2) }));
        });
        parts.push(svg('circle', { class: 'coc', cx: 1 + boxWidth * 0.5, cy: top + boxHeight - 6, r: Math.max(0.5, (coc.value * mm) / 2) }));
      }
      // The discs enlarged, the circle of confusion to the same scale: beside the frame where
      // their labels have the room, else in a row below it. The largest 56 px across at most.
      const LABEL_ROOM = 80;
      const beside = (width - (hasFrame ? boxWidth + 14 : 2)) / (shown.length + 1) >= LABEL_ROOM;
      const left = hasFrame && beside ? boxWidth + 14 : 2;
      const discTop = hasFrame && !beside ? top + boxHeight + 22 : top;
      const column = (width - left) / (shown.length + 1);
      const largest = Math.max(...shown.map((s) => s.figures['blur-mm'].value), coc.value);
      const scale = Math.min(56, column - 8) / largest;
      parts.push(label('Enlarged', left, discTop - 6, 'start', width, 'caption'));
      const disc = (kind, mmValue, cx) => svg('circle', { class: kind, cx, cy: discTop + 30, r: Math.max(0.5, (mmValue * scale) / 2) });
      shown.forEach((s, i) => {
        const cx = left + column * (i + 0.5);
        parts.push(disc(`disc ${s.kind}`, s.figures['blur-mm'].value, cx));
        parts.push(label(s.figures['blur-mm'].text, cx, discTop + 76, 'middle', width, 'mark-text'));
        if (shown.length > 1) parts.push(label(lens(s.figures), cx, discTop + 90, 'middle', width, 'small'));
      });
      const cocX = left + column * (shown.length + 0.5);
      parts.push(disc('coc', coc.value, cocX));
      parts.push(label(coc.text, cocX, discTop + 76, 'middle', width, 'mark-text'));
      parts.push(label('CoC', cocX, discTop + 90, 'middle', width, 'small'));
      // The curve: distance across (log, infinity at the right), blur in circles of confusion up.
      const plot = { top: Math.max(top + boxHeight, discTop + 92) + 22, height: 110, left: 30, right: width - 14 };
      const infinityX = plot.right;
      const end = plot.right - 22;
      const x = (d) => (d === Infinity ? infinityX : plot.left + (Math.log(d / low) / Math.log(high / low)) * (end - plot.left));
      const ceiling = Math.max(2, ...curves.map((c) => c.points.at(-1)[1]), Number.isFinite(f['blur-cocs'].value) ? f['blur-cocs'].value : 0) * 1.25;
      const y = (cocs) => plot.top + plot.height - Math.min(1, cocs / ceiling) * plot.height;
      parts.push(label('Blur in circles of confusion, near to far', 2, plot.top - 8, 'start', width, 'caption'));
      parts.push(svg('line', { class: 'axis-line', x1: plot.left, y1: y(0), x2: infinityX, y2: y(0) }));
      parts.push(svg('line', { class: 'sharp-line', x1: plot.left, y1: y(1), x2: infinityX, y2: y(1) }));
      parts.push(label('1: sharp below', plot.left + 2, y(1) - 3, 'start', width, 'small'));
      parts.push(svg('text', { x: infinityX, y: y(0) + 16, 'text-anchor': 'middle', class: 'infinity' }, '∞'));
      for (const c of curves) {
        const points = c.points.map(([d, v]) => `${x(d).toFixed(1)},${y(v).toFixed(1)}`);
        parts.push(svg('polyline', { class: `curve ${c.kind}`, points: points.join(' ') }));
        const at = x(c.figures.focus.value);
        parts.push(svg('line', { class: `focus-line ${c.kind}`, x1: at, y1: y(0), x2: at, y2: y(0) + 6 }));
      }
      parts.push(label(`focus ${f.focus.text}`, x(f.focus.value), y(0) + 16, 'middle', width, 'small'));
      // The background asked, marked on the first curve.
      const bx = x(background);
      const by = y(f['blur-cocs'].value);
      parts.push(svg('circle', { class: 'background-mark', cx: bx, cy: by, r: 4 }));
      parts.push(label(`${f['blur-cocs'].text} at ${f.background.text}`, bx - 6, Math.max(plot.top + 10, by - 8), 'end', width, 'mark-text'));
      return { height: plot.top + plot.height + 22, content: parts.join(''), description };
    });
  }
}

// --- frame --------------------------------------------------------------------------------------

// The person standing in the frame for scale: 1.7 m tall.
const PERSON_METRES = '1.7';
// What a frame's answer is asked by: one of them.
const TO_FRAME = ['focus', 'frame-width', 'frame-height'];

class FrameView extends PictureView {
  constructor() {
    super('frame', ['focal-length', 'sensor', 'focus', 'units', 'from', 'sensor-size', 'frame-width', 'frame-height'],
          { 'focal-length': '50', sensor: 'full-frame', focus: '15', units: 'feet' },
          { legend: 'The lens, camera and distance',
            figures: [['frame-width', 'Frame across'], ['frame-height', 'Frame up'],
                      ['angle-horizontal-deg', 'Angle across'], ['angle-vertical-deg', 'Angle up'],
                      ['angle-diagonal-deg', 'Angle along the diagonal'], ['focus', 'Focused at'],
                      ['magnification', 'Magnification']],
            extra: '<p class="note" id="frame-infinity" hidden>At infinity the frame has no size.</p>',
            key: `The frame at the focus to scale, a person ${PERSON_METRES} m tall in it.` });
  }

  // A width or height to frame stands in place of the focus distance (the default's too).
  stateFromAddress(query = new URLSearchParams(location.search)) {
    const state = super.stateFromAddress(query);
    if (!query.has('focus') && (query.get('frame-width') || query.get('frame-height'))) state.focus = '';
    return state;
  }

  // One of the focus, the width and the height typed clears the others.
  onChange(event) {
    super.onChange(event);
    const name = event.target.name;
    if (!TO_FRAME.includes(name) || !event.target.value) return;
    for (const other of TO_FRAME.filter((n) => n !== name && this.state[n])) {
      this.state = { ...this.state, [other]: '' };
      this.input(other).value = '';
    }
  }

  // The frame at the focus distance to scale, a person of 1.7 m standing in it.
  draw(container, answer) {
    const api = engineApi();
    const f = answer.figures;
    const noFrame = $('frame-infinity');
    noFrame.hidden = f['frame-width'].value < Infinity;
    if (!noFrame.hidden) {
      clear(container);
      return;
    }
    const person = Number(api.convertDistance('metres', unitWords(this.state.units), PERSON_METRES));
    const description = `At ${f.focus.text} the frame holds ${f['frame-width'].text} across and ${f['frame-height'].text} ` +
      `up (angles ${f['angle-horizontal-deg'].text} across, ${f['angle-vertical-deg'].text} up)${fromWords(answer)}; a ` +
      `person ${PERSON_METRES} m tall stands in it for scale.`;
    drawWith(container, (width) => {
      const frameWidth = f['frame-width'].value;
      const frameHeight = f['frame-height'].value;
      const boxWidth = width - 54;
      const scale = Math.min(boxWidth / frameWidth, 220 / frameHeight);
      const w = frameWidth * scale;
      const h = frameHeight * scale;
      const left = 4;
      const top = 18;
      const tall = Math.max(2, person * scale);
      const parts = [
        label(f['frame-width'].text, left + w / 2, 13, 'middle', width, 'mark-text'),
        svg('clipPath', { id: 'frame-clip' }, svg('rect', { x: left, y: top, width: w, height: h })),
        svg('rect', { class: 'frame-outline', x: left, y: top, width: w, height: h }),
        svg('g', { 'clip-path': 'url(#frame-clip)', class: 'person' }, personShape(left + w / 2, top + h, tall)),
        label(f['frame-height'].text, left + w + 4, top + h / 2 + 4, 'start', width, 'mark-text'),
        label(`person ${PERSON_METRES} m`, left + w / 2 + Math.max(8, tall * 0.2), top + h - 4, 'start', width, 'small'),
      ];
      return { height: top + h + 6, content: parts.join(''), description };
    });
  }
}

// A standing person `tall` px high, feet at (x, y): head, arms, body and legs.
function personShape(x, y, tall) {
  const u = tall / 8;  // a head's height
  const top = y - tall;
  const part = (dx, dy, w, h) => svg('rect', { x: x + dx * u, y: top + dy * u, width: w * u, height: h * u, rx: 0.2 * u });
  return svg('circle', { cx: x, cy: top + 0.5 * u, r: 0.5 * u }) + part(-0.9, 1.1, 1.8, 3.1) +
    part(-1.35, 1.2, 0.4, 2.8) + part(0.95, 1.2, 0.4, 2.8) + part(-0.8, 4, 0.75, 4) + part(0.05, 4, 0.75, 4);
}

// --- equivalent ---------------------------------------------------------------------------------

class EquivalentView extends PictureView {
  constructor() {
    super('equivalent', ['focal-length', 'f-number', 'sensor', 'to-sensor', 'coc', 'sensor-size', 'to-sensor-size'],
          { 'focal-length': '25', 'f-number': '1.4', sensor: 'four-thirds', 'to-sensor': 'full-frame' },
          { legend: 'The lens, f-number and cameras',
            figures: [['equivalent-focal-length-mm', 'Focal length'], ['equivalent-f-number', 'F-number'],
                      ['equivalent-f-number-mark', 'Nearest mark'], ['equivalent-coc-mm', 'Circle of confusion'],
                      ['ratio', 'Ratio of the diagonals']],
            key: 'The sensors to scale, each with its lens and f-number.' });
  }

  // The two sensors to one scale, each with its focal length and f-number.
  draw(container, answer) {
    const { engine } = engineApi();
    const f = answer.figures;
    const sizes = [[engine.plenoro_picture_sensor(2), engine.plenoro_picture_sensor(3)],
                   [engine.plenoro_picture_sensor(4), engine.plenoro_picture_sensor(5)]];
    const texts = [[f.sensor.text, `${f['focal-length-mm'].text} ${f['f-number'].text}`],
                   [f['to-sensor'].text, `${f['equivalent-focal-length-mm'].text} ${f['equivalent-f-number'].text}`]];
    const description = `${texts[0][0]} with ${texts[0][1]} takes the same picture as ${texts[1][0]} with ` +
      `${texts[1][1]}: the other sensor's diagonal is ${f.ratio.text} times this one's.`;
    drawWith(container, (width) => {
      const column = (width - 16) / 2;
      const scale = Math.min(column / Math.max(sizes[0][0], sizes[1][0]), 150 / Math.max(sizes[0][1], sizes[1][1]));
      const tallest = Math.max(sizes[0][1], sizes[1][1]) * scale;
      const parts = [];
      sizes.forEach(([w, h], i) => {
        const cx = 4 + column * i + (i ? 8 : 0) + column / 2;
        const bottom = 4 + tallest;
        parts.push(svg('rect', { class: `sensor-outline${i ? ' other' : ''}`, x: cx - (w * scale) / 2, y: bottom - h * scale,
                                 width: w * scale, height: h * scale }));
        parts.push(label(texts[i][0], cx, bottom + 16, 'middle', width, 'small'));
        parts.push(label(texts[i][1], cx, bottom + 32, 'middle', width, 'mark-text'));
      });
      return { height: tallest + 42, content: parts.join(''), description };
    });
  }
}

for (const view of [new BlurView(), new FrameView(), new EquivalentView()]) addView(view);

// The views' list on a phone scrolls sideways on its own: the view shown is brought into it, and
// its ends fade where more views lie beyond them.
const list = document.querySelector('.views-nav');
const showEnds = () => {
  list.classList.toggle('more-left', list.scrollLeft > 1);
  list.classList.toggle('more-right', list.scrollLeft + list.clientWidth < list.scrollWidth - 1);
};
list.addEventListener('scroll', showEnds, { passive: true });
new ResizeObserver(showEnds).observe(list);
document.addEventListener('plenoro-view', () => {
  const link = list.querySelector('[aria-current]');
  if (link && list.scrollWidth > list.clientWidth) {
    const [at, within] = [link.getBoundingClientRect(), list.getBoundingClientRect()];
    list.scrollLeft += at.left - within.left - (within.width - at.width) / 2;
  }
});
