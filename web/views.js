// The views beside the chart: the depth-of-field calculator (view=calculator), where to focus
// (view=focus) and a focus-stacking plan (view=stack). Each has a form whose fields are named as
// the command line names its options, an address that holds them (?view=calculator&focus=4.2),
// the engine's answer with every text as the engine wrote it, and a picture drawn from the
// engine's numbers (picture.js). The page's script hands over the engine ("plenoro-engine") and
// says which view is shown ("plenoro-view").

import { $, AddressKeeper, element, listenForInput, rememberCamera, safely, unbroken, withFieldLabels } from './common.js';
import { COMMAND, FIGURE_COUNT, LIST, NAME, STACK_FIGURE, STACK_FORMAT } from './engine.js';
import { clear as clearPicture, draw as drawPicture } from './picture.js';

let api = null;       // the engine and its lists, from the page's script
let shownView = null;

// --- the fields ---------------------------------------------------------------------------------

// Every field of the views, by the command line's name: its label, its kind, and a hint.
export const FIELDS = {
  'focal-length': { label: 'Focal length (mm)', kind: 'number', placeholder: '50' },
  units: { label: 'Distances in', kind: 'select',
           options: [['feet', 'feet'], ['metres', 'metres'], ['feet-inches', "feet and inches (5' 2\")"]] },
  coc: { label: 'Circle of confusion (mm)', kind: 'number', placeholder: '0.02' },
  sensor: { label: 'Sensor or film', kind: 'sensor' },
  stops: { label: 'F-number marks', kind: 'select', rare: true,
           options: [['third', 'third stops'], ['half', 'half stops'], ['full', 'full stops']] },
  'f-number': { label: 'F-number', kind: 'number' },
  focus: { label: 'Focus distance', kind: 'number' },
  near: { label: 'Nearest to be sharp', kind: 'number' },
  far: { label: 'Farthest to be sharp', kind: 'text', hint: 'inf: to infinity' },
  overlap: { label: 'Overlap (%)', kind: 'number', placeholder: '0', rare: true },
  // A pixel-sharp circle of confusion: two pixels, from the sensor's megapixels or the pitch.
  megapixels: { label: "Sensor's megapixels", kind: 'number', rare: true },
  'pixel-pitch': { label: 'or pixel pitch (µm)', kind: 'number', rare: true },
  // Where the distances typed and shown are measured from: the lens (none), or the sensor plane
  // as the focus scale and the mark on the camera body measure them.
  from: { label: 'Distances from', kind: 'select', options: [['', 'the lens'], ['sensor', 'the sensor mark']] },
  // A circle of confusion from a print: its size (a paper's name or typed), the distance it is
  // seen from and the eye's acuity; the enlargement from the sensor chosen, or its size.
  'print-size': { label: 'Print size', kind: 'text', fold: 'print', placeholder: '200x300',
                  choices: ['a4', 'a3', 'a2', 'letter', '8x10in'] },
  'viewing-distance': { label: 'Seen from', kind: 'number', fold: 'print', hint: 'in the units; none: the diagonal' },
  acuity: { label: 'Eyesight (lp/mm)', kind: 'number', fold: 'print', placeholder: '5' },
  'sensor-size': { label: "Sensor's size (mm)", kind: 'text', fold: 'print', placeholder: '36x24',
                   hint: 'with no sensor chosen' },
};
// The folds of the fields rarely changed: their summaries.
const FOLDS = { print: 'Circle of confusion from a print' };
// The fold a field of a view goes in: its own fold in that view (foldIn), else its fold, else
// the rarely used fields' one; null: none.
const foldOf = (view, name) => FIELDS[name].foldIn?.[view] ?? FIELDS[name].fold ?? (FIELDS[name].rare ? 'more' : null);
// The fields a view passes to another when the user switches: the lens, the sensor (or the
// circle of confusion typed in its place) and the units. Every other field stays the view's own.
const SHARED = ['focal-length', 'sensor', 'coc', 'units'];
// The fields that hold a distance, in the units chosen.
const DISTANCES = ['focus', 'near', 'far'];
// The lens and camera fields of the scene's views, in form order.
const CAMERA = ['focal-length', 'units', 'coc', 'sensor', 'print-size', 'viewing-distance', 'acuity', 'sensor-size',
                'megapixels', 'pixel-pitch'];

// The unit of the figures in words, as the engine reads the typed units: "feet" for feet and
// inches too.
export const unitWords = (units) => api.readName(NAME.unitWords, units) || 'feet';

// --- a view -----------------------------------------------------------------------------------

export class SceneView {
  // name: the address's view=; fields: the field names in form order; defaults: texts of the
  // fields not in the address; compute(state): the engine's answer or its problems.
  constructor(name, command, fields, defaults) {
    this.name = name;
    this.command = command;  // the engine's command: COMMAND's name
    this.fields = fields;
    this.defaults = defaults;
    this.section = document.querySelector(`.view[data-view="${name}"]`);
    this.state = null;
    this.address = new AddressKeeper(() => shownView === this);
    // The fields that hold one number each, where the command line takes lists.
    this.single = [];
    // The units, in a view that has none of its own (the other camera's): kept in its address as
    // it was opened, for the view opened from it.
    this.carried = ['units'].filter((name) => !fields.includes(name));
  }

  id(field) {
    return `${this.name}-${field}`;
  }

  input(field) {
    return $(this.id(field));
  }

  // The form, built once the engine's lists are known and the view is first shown: a page opened
  // on one view builds no other view's form before its first answer.
  ensureForm() {
    if (this.formBuilt) return;
    this.formBuilt = true;
    this.buildForm();
  }

  buildForm() {
    const box = this.section.querySelector('.scene-fields');
    // The fields rarely changed, folded away until opened: the answer comes first on a phone.
    // Each fold where its first field would be: the circle of confusion from a print beside the
    // circle of confusion, the rest beside it (closed, each takes one field's room).
    this.folds = {};
    const fold = (kind) => {
      if (this.folds[kind]) return this.folds[kind].lastElementChild;
      const details = element('details', { class: `field more fold-${kind}` });
      details.append(element('summary', {}, FOLDS[kind] ?? `More: ${this.fields.filter((n) => foldOf(this.name, n) === 'more')
        .map((n) => FIELDS[n].label.replace(/^or |^sensor's |\s*\(.*\)$/gi, '').toLowerCase()).join(', ')}`),
      element('div', { class: 'more-fields' }));
      this.folds[kind] = details;
      box.append(details);
      return details.lastElementChild;
    };
    for (const name of this.fields) {
      const fieldDef = FIELDS[name];
      const field = element('div', { class: `field field-${name}` });
      const id = this.id(name);
      field.append(element('label', { for: id }, fieldDef.label));
      const described = [`${id}-message`];
      let control;
      if (fieldDef.kind === 'select' || fieldDef.kind === 'sensor') {
        control = element('select', { id, name });
        const options = fieldDef.kind === 'sensor'
          ? [['', fieldDef.none ?? 'None: the circle of confusion typed'], ...api.sensors.map((s) => [s.name, `${s.name}: ${s.format} (${s.coc} mm)`])]
          : fieldDef.options;
        control.append(...options.map(([value, text]) => element('option', { value }, text)));
      } else {
        // One number: the phone's decimal keypad; a text that may be a word (inf) the keyboard.
        control = element('input', { id, name, type: 'text', spellcheck: 'false', autocomplete: 'off',
                                      ...(fieldDef.kind === 'number' ? { inputmode: 'decimal' } : {}) });
        if (fieldDef.placeholder) control.placeholder = fieldDef.placeholder;
      }
      if (fieldDef.hint) {
        field.append(element('p', { class: 'hint', id: `${id}-hint` }, fieldDef.hint));
        described.unshift(`${id}-hint`);
      }
      control.setAttribute('aria-describedby', described.join(' '));
      field.append(control);
      // A text with common values to pick beside it (the print's paper).
      if (fieldDef.choices) {
        const choice = element('select', { id: `${id}-choice` });
        choice.append(...['', ...fieldDef.choices].map((text) => element('option', { value: text }, text || 'typed')));
        control.after(element('label', { for: choice.id, class: 'visually-hidden' }, `${fieldDef.label}: a common one`), choice);
        field.classList.add('paired');
        listenForInput(choice, safely(() => {
          if (!choice.value) return;
          control.value = choice.value;
          this.state = { ...this.state, [name]: choice.value };
        }));
      }
      this.extendField?.(name, field, control);
      field.append(element('p', { class: 'message', id: `${id}-message`, dir: 'ltr', 'aria-live': 'polite' }));
      (foldOf(this.name, name) ? fold(foldOf(this.name, name)) : box).append(field);
    }
    const form = this.section.querySelector('form');
    form.addEventListener('submit', (event) => event.preventDefault());
    listenForInput(form, safely((event) => this.onInput(event)));
    this.section.querySelector('.confirm').addEventListener('click', safely(() => {
      this.state = { ...this.state, yes: true };
      this.update();
      this.flushAddress();
    }));
    this.section.querySelector('fieldset').disabled = false;
  }

  // The state from the address: each field's text, the defaults for those not there.
  stateFromAddress(query = new URLSearchParams(location.search)) {
    const state = { yes: query.has('yes') };
    for (const name of this.fields) state[name] = query.has(name) ? query.get(name) : (this.defaults[name] ?? '');
    if (query.has('sensor') && !query.has('coc')) state.coc = '';
    for (const name of this.carried) if (query.get(name)) state[name] = query.get(name);
    return state;
  }

  addressOf(state) {
    const query = new URLSearchParams({ view: this.name });
    for (const name of this.fields) {
      if (name === 'coc' && !state.coc && state.sensor) continue;
      if (name === 'sensor' && !state.sensor) continue;
      // An empty field with no default is left out: links carry no empty fields.
      if (!state[name] && !(name in this.defaults)) continue;
      query.set(name, state[name]);
    }
    for (const name of this.carried) if (state[name]) query.set(name, state[name]);
    if (state.yes) query.set('yes', '');
    return `${location.pathname}?${query}`;
  }

  showState() {
    for (const name of this.fields) {
      const control = this.input(name);
      if (name === 'sensor') {
        const preset = api.sensors.find((s) => s.name === this.state.sensor);
        control.value = preset ? preset.name : '';
      } else if (name === 'coc' && this.state.sensor && !this.state.coc) {
        continue;
      } else if (FIELDS[name].kind === 'sensor') {
        control.value = this.state[name];
      } else if (name === 'from') {
        control.value = this.state.from === 'sensor' ? 'sensor' : '';
      } else if (control.tagName === 'SELECT') {
        // The engine's reading of the typed name ("Metres": metres).
        const value = api.readName(name === 'units' ? NAME.units : NAME.series, this.state[name]);
        if ([...control.options].some((o) => o.value === value)) control.value = value;
      } else {
        control.value = this.state[name];
        const choice = $(`${this.id(name)}-choice`);
        if (choice) choice.value = FIELDS[name].choices.includes(this.state[name]) ? this.state[name] : '';
      }
    }
    // A request that uses a folded field, or whose folded field has a problem, opens them.
    for (const n of this.fields) {
      if (foldOf(this.name, n) && this.state[n] && this.state[n] !== (this.defaults[n] ?? '')) this.folds[foldOf(this.name, n)].open = true;
    }
    this.showSensorCoc();
    this.showExtra?.();
  }

  // The chosen sensor's circle of confusion in its field; none with a print's size, whose
  // circle of confusion the answer gives.
  showSensorCoc() {
    const preset = api.sensors.find((s) => s.name === this.state.sensor);
    if (preset && !this.state.coc && this.fields.includes('coc')) {
      this.input('coc').value = this.state['print-size']?.trim() ? '' : preset.coc;
    }
  }

  onInput(event) {
    const name = event.target.name;
    if (name === 'coc') {
      this.state = { ...this.state, coc: event.target.value, sensor: '', yes: false };
      this.input('sensor').value = '';
    } else if (name === 'sensor') {
      const preset = api.sensors.find((s) => s.name === event.target.value);
      this.state = { ...this.state, sensor: preset ? preset.name : '', coc: preset ? '' : this.input('coc')?.value ?? '',
                     yes: false };
    } else if (name === 'units') {
      // The typed distances keep their lengths: the engine writes them in the new units.
      const converted = {};
      for (const field of (this.distances ?? DISTANCES).filter((f) => this.fields.includes(f))) {
        const [from, to, text] = [this.state.units, event.target.value, this.state[field]];
        converted[field] = api.convertField(COMMAND[this.command], field, from, to, text);
        this.input(field).value = converted[field];
      }
      this.state = { ...this.state, ...converted, units: event.target.value };
    } else if (name in FIELDS) {
      this.state = { ...this.state, [name]: event.target.value };
      const choice = $(`${this.id(name)}-choice`);
      if (choice) choice.value = FIELDS[name].choices.includes(event.target.value) ? event.target.value : '';
    }
    this.showSensorCoc();
    this.onChange?.(event);
    this.update();
    rememberCamera({ ...this.state, coc: this.state.sensor ? '' : this.state.coc });
  }

  // The state as the options of the engine's command, by name: each field's text, and the
  // answer to the large circle of confusion's question.
  setOptions(command) {
    api.setOptions(command, [...this.fields.map((name) => [name, this.state[name] ?? '']),
                             ['yes', this.state.yes ? 'yes' : '']], this.single);
  }

  // The label of the view's field for a command-line option, for its messages; none where the
  // view has no such field.
  labelOf(name) {
    return this.fields.includes(name) ? FIELDS[name].label : undefined;
  }

  // Shows the problems at their fields (by the option's name), the rest above the answer.
  showProblems(problems) {
    const byField = new Map();
    const general = [];
    for (const problem of problems) {
      let field = problem.option;
      if (field === 'sensor' && this.fields.includes('coc')) field = 'coc';
      const message = withFieldLabels(problem.message, (name) => this.labelOf(name));
      if (this.fields.includes(field)) {
        byField.set(field, [...(byField.get(field) ?? []), message]);
      } else {
        general.push(message);
      }
    }
    for (const n of this.fields) if (foldOf(this.name, n) && byField.has(n)) this.folds[foldOf(this.name, n)].open = true;
    for (const name of this.fields) {
      const text = (byField.get(name) ?? []).join(' ');
      const message = $(`${this.id(name)}-message`);
      if (message.textContent !== text) message.textContent = text;
      this.input(name).setAttribute('aria-invalid', text ? 'true' : 'false');
    }
    const problemBox = this.section.querySelector('.scene-problems');
    const text = general.join(' ');
    if (problemBox.textContent !== text) problemBox.textContent = text;
    this.section.querySelector('.confirm').hidden = !problems.some((p) => p.needsConfirmation);
    this.section.dataset.state = problems.length ? 'problems' : 'answer';
  }

  update() {
    this.scheduleAddress();
    const answer = this.compute();
    // The circle of confusion used and what it comes from, as the question writes it; whether
    // the distances are from the sensor plane (the picture marks it).
    if (!answer.problems) {
      answer.coc = api.resultText(api.engine.plenoro_answer_coc(COMMAND[this.command]));
      answer.fromSensor = api.engine.plenoro_answer_from_sensor(COMMAND[this.command]) === 1;
    }
    // (The stacking plan's title says it.)
    const coc = this.section.querySelector('.coc-used span');
    if (coc && coc.textContent !== (answer.coc ?? '')) coc.textContent = answer.coc ?? '';
    // The printed answer's heading: its question (the stacking plan's title holds its own).
    const question = this.section.querySelector('.question');
    if (question && question.textContent !== (answer.question ?? '')) question.textContent = answer.question ?? '';
    this.showProblems(answer.problems ?? []);
    this.show(answer.problems?.length ? null : answer);
  }

  activate() {
    this.ensureForm();
    this.state = this.stateFromAddress();
    this.showState();
    this.update();
    this.flushAddress();
  }

  // --- the address: replaced in place once typing pauses, and at once on leaving the page.
  scheduleAddress() {
    if (this.state) this.address.schedule(this.addressOf(this.state));
  }

  flushAddress() {
    if (this.state) this.address.flush(this.addressOf(this.state));
  }
}

// The figures into their elements (data-result="name"), text only where it changed.
export function showFigures(section, figures) {
  for (const node of section.querySelectorAll('[data-result]')) {
    const text = figures[node.dataset.result]?.text ?? '';
    if (node.textContent !== text) node.textContent = text;
  }
}

// The picture's words for distances from the sensor plane.
export const fromWords = (answer) => (answer.fromSensor ? '; distances from the sensor plane' : '');

// The axis's labels: the engine's distance labels (read once).
let distanceTicks = null;
function ticks() {
  distanceTicks ??= api.listTexts(LIST.distances).map((text) => ({ text, value: Number(text) }));
  return distanceTicks;
}

// --- the calculator -----------------------------------------------------------------------------

class Calculator extends SceneView {
  constructor() {
    super('calculator', 'dof', [...CAMERA, 'from', 'stops', 'f-number', 'focus'],
          { 'focal-length': '50', units: 'feet', stops: 'third', 'f-number': '8', focus: '10' });
    this.single = ['focal-length', 'f-number', 'focus'];
  }

  // The f-number field gets the marks of the chosen series beside it; the focus field a slider
  // over the engine's focus steps.
  extendField(name, field, control) {
    if (name === 'f-number') {
      const marks = element('select', { id: 'calculator-f-mark' });
      control.after(element('label', { for: 'calculator-f-mark', class: 'visually-hidden' }, 'F-number mark'), marks);
      field.classList.add('paired');
      listenForInput(marks, safely(() => {
        if (!marks.value) return;
        control.value = marks.value;
        this.state = { ...this.state, 'f-number': marks.value };
        this.update();
      }));
    } else if (name === 'focus') {
      this.steps = api.listTexts(LIST.focusSteps);
      // (the last, "inf", at infinity)
      this.stepValues = this.steps.map((text) => (text === 'inf' ? Infinity : Number(text)));
      const slider = element('input', { id: 'calculator-focus-slider', type: 'range', min: '0',
                                        max: String(this.steps.length - 1), step: '1' });
      field.classList.add('with-slider');
      control.after(element('label', { for: 'calculator-focus-slider', class: 'visually-hidden' },
                            'Focus distance on a slider'), slider);
      slider.addEventListener('input', safely(() => {
        const text = this.steps[slider.valueAsNumber];
        control.value = text;
        slider.setAttribute('aria-valuetext', text);
        this.state = { ...this.state, focus: text };
        this.update();
      }));
    }
  }

  // The marks of the series, without "f/" (the field's text as the command line takes it).
  fillMarks() {
    const marks = $('calculator-f-mark');
    const series = api.seriesLabels[api.readName(NAME.series, this.state.stops)] ?? api.seriesLabels.third;
    if (marks.dataset.series !== this.state.stops) {
      marks.replaceChildren(element('option', { value: '' }, 'typed'),
                            ...series.map((label) => element('option', { value: label.replace(/^f\//, '') }, label)));
      marks.dataset.series = this.state.stops;
    }
    const typed = api.readFNumber(this.state['f-number']);
    marks.value = [...marks.options].find((o) => api.readFNumber(o.value) === typed)?.value ?? '';
  }

  showExtra() {
    this.fillMarks();
  }

  onChange(event) {
    if (event.target.name === 'stops' || event.target.name === 'f-number') this.fillMarks();
  }

  compute() {
    const { engine, resultText } = api;
    this.setOptions(COMMAND.dof);
    if (engine.plenoro_make_dof() < 1) return { problems: api.readProblems() };
    const figures = {};
    for (let figure = 0; figure < FIGURE_COUNT.dof; ++figure) {
      figures[resultText(engine.plenoro_dof_figure_name(figure))] = {
        text: resultText(engine.plenoro_dof_text(0, figure)), value: engine.plenoro_dof_number(0, figure),
      };
    }
    // Whether diffraction takes over at the f-number: the engine's judgement; the question as
    // the command line's text writes it, for the printed answer.
    return { figures, diffraction: engine.plenoro_dof_diffraction(0) === 1,
             question: resultText(engine.plenoro_answer_question(COMMAND.dof)) };
  }

  show(answer) {
    const picture = $('calculator-picture');
    showFigures(this.section, answer?.figures ?? {});
    $('calculator-diffraction').hidden = !answer?.diffraction;
    if (!answer) {
      clearPicture(picture);
      return;
    }
    const f = answer.figures;
    // The slider at the step nearest the focus distance (on the scale of the slider: by ratio).
    const slider = $('calculator-focus-slider');
    const focus = f.focus.value;
    let nearest = this.stepValues.length - 1;  // infinity's
    if (focus < Infinity) this.stepValues.forEach((value, i) => {
      if (Math.abs(Math.log(value / focus)) < Math.abs(Math.log(this.stepValues[nearest] / focus))) nearest = i;
    });
    if (document.activeElement !== slider) slider.value = String(nearest);
    slider.setAttribute('aria-valuetext', f.focus.text);
    this.section.querySelector('.unit-words').textContent = unitWords(this.state.units);
    drawPicture(picture, {
      ticks: ticks(), unit: unitWords(this.state.units),
      bands: [{ from: f.near.value, to: f.far.value, kind: 'sharp' }],
      wanted: null,
      marks: [{ value: f.near.value, text: f.near.text, kind: 'near' },
              { value: f.far.value, text: f.far.text, kind: 'far' },
              { value: f.focus.value, text: f.focus.text, kind: 'focus' },
              { value: f.hyperfocal.value, text: f.hyperfocal.text, kind: 'hyperfocal' }],
      sensorPlane: answer.fromSensor,
      zoom: `depth of field ${f.depth.text}`,
      description: `Sharp from ${f.near.text} to ${f.far.text}, focused at ${f.focus.text}; ` +
                   `hyperfocal distance ${f.hyperfocal.text}${fromWords(answer)}.`,
    });
  }
}

// --- where to focus -----------------------------------------------------------------------------


class WhereToFocus extends SceneView {
  constructor() {
    super('focus', 'focus', [...CAMERA, 'stops', 'from', 'near', 'far'],
          { 'focal-length': '50', units: 'feet', stops: 'third', near: '5', far: 'inf' });
  }

  buildForm() {
    super.buildForm();
    $('focus-to-stack').firstElementChild.addEventListener('click', (event) => {
      if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
      event.preventDefault();
      switchTo('stack', this.toStack());
      views.get('stack').section.querySelector('h2').focus();
    });
  }

  // The stacking plan's own fields for the same range, measured from the same place.
  toStack() {
    return { near: this.state.near, far: this.state.far, from: this.state.from };
  }

  compute() {
    const { engine, resultText } = api;
    this.setOptions(COMMAND.focus);
    if (engine.plenoro_make_focus() < 1) return { problems: api.readProblems() };
    const figures = {};
    for (let figure = 0; figure < FIGURE_COUNT.focus; ++figure) {
      figures[resultText(engine.plenoro_focus_figure_name(figure))] = {
        text: resultText(engine.plenoro_focus_text(0, figure)), value: engine.plenoro_focus_number(0, figure),
      };
    }
    // A range that no mark holds: why, in place of the mark's figures.
    const refusal = resultText(engine.plenoro_focus_message(0));
    return { figures, refusal, question: resultText(engine.plenoro_answer_question(COMMAND.focus)) };
  }

  show(answer) {
    const picture = $('focus-picture');
    showFigures(this.section, answer?.figures ?? {});
    const refusal = $('focus-refusal');
    refusal.textContent = answer?.refusal ?? '';
    refusal.hidden = !answer?.refusal;
    // No mark holds the range: a stack of frames does. The mark's figures are left out.
    $('focus-to-stack').hidden = !answer?.refusal;
    if (answer?.refusal) {
      $('focus-to-stack').firstElementChild.href =
        linkTo('stack', new URLSearchParams(this.addressOf(this.state).split('?')[1]), this.toStack());
    }
    for (const node of this.section.querySelectorAll('.figures dd')) node.parentElement.hidden = answer && !node.textContent;
    if (!answer) {
      clearPicture(picture);
      return;
    }
    const f = answer.figures;
    const held = !answer.refusal;
    this.section.querySelector('.unit-words').textContent = unitWords(this.state.units);
    drawPicture(picture, {
      ticks: ticks(), unit: unitWords(this.state.units),
      bands: held ? [{ from: f.near.value, to: f.far.value, kind: 'sharp' }] : [],
      wanted: { from: f['near-wanted'].value, to: f['far-wanted'].value },
      marks: [...(held ? [{ value: f.near.value, text: f.near.text, kind: 'near' },
                          { value: f.far.value, text: f.far.text, kind: 'far' }] : []),
              { value: f.focus.value, text: f.focus.text, kind: 'focus' }],
      description: `Wanted sharp from ${f['near-wanted'].text} to ${f['far-wanted'].text}${fromWords(answer)}; ` +
                   `focus at ${f.focus.text}` + (held ? ` with ${f['f-number'].text}: sharp from ${f.near.text} to ` +
                                               `${f.far.text}.` : `. ${answer.refusal}`),
      sensorPlane: answer.fromSensor,
    });
  }
}

// --- focus stacking -----------------------------------------------------------------------------

// The table holds at most this many frames; the downloads hold them all.
const TABLE_FRAMES = 2000;

class FocusStacking extends SceneView {
  constructor() {
    super('stack', 'stack', [...CAMERA, 'f-number', 'near', 'far', 'from', 'overlap'],
          { 'focal-length': '50', units: 'feet', 'f-number': '8', near: '1.5', far: 'inf', overlap: '0' });
  }

  buildForm() {
    super.buildForm();
    $('stack-download-csv').addEventListener('click', safely(() => this.download('csv', 'text/csv')));
    $('stack-download-json').addEventListener('click', safely(() => this.download('json', 'application/json')));
    $('stack-print').addEventListener('click', () => print());
  }

  // The plan's bytes as plenoro-chart stack writes them, planned anew from the state shown.
  download(format, type) {
    if (this.compute().problems) return;
    const bytes = api.resultBytes(api.engine.plenoro_stack_write(STACK_FORMAT[format]));
    api.download(bytes, `FocusStack.${format}`, type);
  }

  compute() {
    const { engine, resultText } = api;
    this.setOptions(COMMAND.stack);
    const count = engine.plenoro_make_stack();
    if (count < 1) return { problems: api.readProblems() };
    // The title line ("3 frames: 24 mm at f/8, ..."), and each frame's number and figures.
    const title = resultText(engine.plenoro_stack_title());
    const frames = [];
    const stackFigures = Object.entries(STACK_FIGURE);  // focus, near, far
    for (let i = 0; i < count; ++i) {
      const frame = { frame: resultText(engine.plenoro_stack_frame(i)) };
      for (const [name, figure] of stackFigures) {
        frame[name] = { text: resultText(engine.plenoro_stack_text(i, figure)), value: engine.plenoro_stack_number(i, figure) };
      }
      frames.push(frame);
    }
    const wanted = [0, 1].map((which) => ({ value: engine.plenoro_stack_wanted(which),
                                            text: resultText(engine.plenoro_stack_wanted_text(which)) }));
    return { title, frames, wanted };
  }

  show(answer) {
    const picture = $('stack-picture');
    for (const id of ['stack-download-csv', 'stack-download-json', 'stack-print']) $(id).disabled = !answer;
    const title = this.section.querySelector('[data-result="plan"]');
    if (title.textContent !== (answer?.title ?? '')) title.textContent = answer?.title ?? '';
    if (!answer) {
      clearPicture(picture);
      $('stack-table').tBodies[0].replaceChildren();
      $('stack-card').replaceChildren();
      return;
    }
    const { frames, wanted } = answer;
    const body = document.createElement('tbody');
    for (const frame of frames.slice(0, TABLE_FRAMES)) {
      const row = body.insertRow();
      row.append(element('th', { scope: 'row' }, frame.frame));
      for (const key of ['focus', 'near', 'far']) row.insertCell().textContent = frame[key].text;
    }
    $('stack-table').tBodies[0].replaceWith(body);
    $('stack-table-more').hidden = frames.length <= TABLE_FRAMES;
    this.section.querySelector('.unit-words').textContent = unitWords(this.state.units);
    drawPicture(picture, {
      ticks: ticks(), unit: unitWords(this.state.units),
      bands: frames.map((frame) => ({ from: frame.near.value, to: frame.far.value, kind: 'frame' })),
      // A closed range fills the axis: a close-up's frames get room to be seen.
      span: wanted[1].value < Infinity ? { low: wanted[0].value / 1.5, high: wanted[1].value * 1.5 } : undefined,
      wanted: { from: wanted[0].value, to: wanted[1].value },
      marks: [{ value: wanted[0].value, text: wanted[0].text, kind: 'near' },
              { value: wanted[1].value, text: wanted[1].text, kind: 'far' }],
      description: `${answer.title}. The frames' sharp zones meet from ${wanted[1].text} to ${wanted[0].text}.`,
      sensorPlane: answer.fromSensor,
    });
    this.card = answer;
    $('stack-card').replaceChildren();  // made when printed
  }

  // The plan as one pocket card: the title, then each frame's number and the focus distance to
  // set, in columns.
  makeCard() {
    const answer = this.card;
    const card = $('stack-card');
    if (!answer || card.childElementCount) return;
    card.classList.toggle('dense', answer.frames.length > 48);
    const list = element('ol', { class: 'stack-card-frames' });
    for (const frame of answer.frames) {
      const item = element('li');
      item.append(element('span', { class: 'frame' }, frame.frame), element('span', { class: 'focus' }, frame.focus.text));
      list.append(item);
    }
    card.append(element('h3', { class: 'card-title' }, unbroken(answer.title)),
                element('p', { class: 'stack-card-head' }, 'frame, focus at'), list,
                element('p', { class: 'card-foot' }, 'Focus each frame at its distance, farthest first; ' +
                            'merge the frames for one picture sharp throughout.'));
  }
}

addEventListener('beforeprint', () => {
  if (shownView instanceof FocusStacking) shownView.makeCard();
});

// --- switching views ----------------------------------------------------------------------------

const views = new Map([new Calculator(), new WhereToFocus(), new FocusStacking()].map((view) => [view.name, view]));
// A view of another module (picture_views.js), added before the engine comes.
export const addView = (view) => views.set(view.name, view);
// The engine and its lists, for such a view.
export const engineApi = () => api;


// The view the address names. The view shown before has put its request into its own history
// entry when it was left (switchTo), or the browser has moved away from that entry (Back,
// Forward): its pending address is dropped, never written into the entry now shown.
function activate(name) {
  const view = views.get(name) ?? null;
  if (shownView && shownView !== view) shownView.address.cancel();
  shownView = view;
  for (const link of document.querySelectorAll('.views-nav a')) {
    if (link.dataset.view === name) link.setAttribute('aria-current', 'page');
    else link.removeAttribute('aria-current');
  }
  if (view && api) view.activate();
}

// A link of the views' list: a new history entry for the view, holding the view's own values as
// it last showed them, and the lens, sensor and units of the view left. The entry left keeps its
// own request, which Back brings again.
function switchTo(name, own = {}) {
  document.dispatchEvent(new CustomEvent('plenoro-flush-address'));
  shownView?.flushAddress();
  history.pushState({ view: name }, '', linkTo(name, new URLSearchParams(location.search), own));
  dispatchEvent(new PopStateEvent('popstate', { state: history.state }));
}

// The address of a view as switchTo opens it from the request `here`.
function linkTo(name, here, own = {}) {
  const target = views.get(name);
  const query = target?.state ? new URLSearchParams(target.addressOf(target.state).split('?')[1])
    : new URLSearchParams(name === 'chart' ? {} : { view: name });
  if (here.get('sensor')) query.delete('coc');
  else if (here.get('coc')) query.delete('sensor');
  for (const field of SHARED) {
    if (!here.get(field)) continue;
    // One lens: the first of the chart's, as the engine splits its list.
    query.set(field, field === 'focal-length' ? (api?.optionValues(COMMAND.chart, field, here.get(field))[0] ?? '')
      : here.get(field));
  }
  for (const [field, text] of Object.entries(own)) {
    if (text) query.set(field, text);
    else query.delete(field);
  }
  return `${location.pathname}${query.size ? `?${query}` : ''}`;
}

for (const link of document.querySelectorAll('.views-nav a')) {
  link.addEventListener('click', (event) => {
    if (event.button !== 0 || event.ctrlKey || event.metaKey || event.shiftKey || event.altKey) return;
    event.preventDefault();
    switchTo(link.dataset.view);
    const view = views.get(link.dataset.view);
    view?.section.querySelector('h2').focus();
  });
}

document.addEventListener('plenoro-view', (event) => activate(event.detail.view));
document.addEventListener('plenoro-engine', safely((event) => {
  api = event.detail;
  if (shownView) shownView.activate();
}));
for (const event of ['blur', 'pagehide', 'copy', 'beforeprint']) addEventListener(event, () => shownView?.flushAddress());
document.addEventListener('visibilitychange', () => shownView?.flushAddress());
activate(document.body.dataset.view);
