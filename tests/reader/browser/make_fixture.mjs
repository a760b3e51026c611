// Builds the review pages the browser tests open, from the page template and
// the committed fixture data (fixture/school.json), so that the tests need no
// build of the reader:
//
//   node make_fixture.mjs refresh
//       re-reads every fixture formula through ./speak (needs the build) and
//       rewrites its parts and heard words in fixture/school.json; the
//       hand-written MathML is kept and checked against the new parts.
//   node make_fixture.mjs script
//       prints the fixture's clips as a recording script (the form of
//       `speak --script`) for tools/voice-bank.sh --script.
//   node make_fixture.mjs pages BANK OUT
//       writes into OUT: school.html (the fixture with the WAVs of BANK),
//       plain.html (the fixture without a bank, plus one clip the script has
//       no words for), big.html (1,000 formulas) and floor.html (the same
//       bytes with no script: the floor of the load-time measurement).
import { execFileSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../../..');
export const templatePath = join(root, 'reader/output/review_page.html');
const fixturePath = join(here, 'fixture/school.json');
export const dataMarker = '<!-- review-data -->';

export function ReadFixture() {
  return JSON.parse(readFileSync(fixturePath, 'utf8'));
}

// The page as the reader writes it: the template with the data island in
// place of its marker line; every "<" of the JSON escaped so that nothing in
// the data can close the script element.
export function FillTemplate(template, data) {
  const at = template.indexOf(dataMarker);
  if (at < 0 || template.indexOf(dataMarker, at + 1) >= 0)
    throw new Error('the template must hold the data marker exactly once');
  return template.slice(0, at) + Island(data) + template.slice(at + dataMarker.length);
}

export function Island(data) {
  const json = JSON.stringify(data).replace(/</g, '\\u003c');
  return `<script type="application/json" id="review-data">${json}</script>`;
}

// The clip's file in a bank: "Bukvi\x_b" is BANK/Bukvi/x_b.wav.
export function ClipFile(clip) {
  const cut = clip.indexOf('\\');
  return `${clip.slice(0, cut)}/${clip.slice(cut + 1)}.wav`;
}

export function SpokenClips(formulas) {
  const words = new Map();
  for (const formula of formulas) {
    for (const part of formula.parts) {
      if (!part.spoken) continue;
      part.clips.forEach((clip, i) => words.set(clip, part.words[i]));
    }
  }
  return words;
}

// --- refresh -----------------------------------------------------------

function Speak(...args) {
  return execFileSync(join(root, 'speak'), args, { encoding: 'utf8' });
}

// Every part of the tree in the order the host plays them, silent ones too:
// an element's own, opening and closing lists carry the element's fields.
function FlattenTree(node, path, owner, out) {
  if (node.parts) {
    for (const inner of node.parts) FlattenTree(inner, [...path, inner.position], node, out);
    return out;
  }
  const element = node.slot ? owner : node;
  const part = {
    path: path.slice(1),
    element: element.element,
    kind: element.kind,
    source: element.source,
    slot: node.slot ?? 'own',
    spoken: node.spoken,
  };
  if (node.spoken) Object.assign(part, { list: node.list, clips: node.clips, words: node.words });
  out.push(part);
  return out;
}

// The labels of the default view, one per spoken part, in reading order.
function DefaultLabels(formula) {
  return Speak('--', formula)
    .split('\n')
    .filter((line) => line.length > 0)
    .map((line) => line.replace(/ {2,}\S.*$/, ''));
}

function Refresh() {
  const fixture = ReadFixture();
  for (const formula of fixture.formulas) {
    const doc = JSON.parse(Speak('--json', '--', formula.formula));
    const parts = FlattenTree(doc.tree, [0], null, []);
    const spoken = parts.filter((part) => part.spoken);
    // Only "parts" carries the marks of what the bank says wrongly.
    const played = doc.parts.map(({ bank, ...part }) => part);
    if (JSON.stringify(spoken) !== JSON.stringify(played))
      throw new Error(`${formula.formula}: the tree's spoken parts differ from "parts"`);
    const labels = DefaultLabels(formula.formula);
    if (labels.length !== spoken.length)
      throw new Error(`${formula.formula}: ${labels.length} labels for ${spoken.length} parts`);
    spoken.forEach((part, i) => {
      part.label = labels[i];
      // The reader writes "[name]" for a clip the script has no words for;
      // the page's data says null.
      part.words = part.words.map((words, j) => (words === `[${part.clips[j]}]` ? null : words));
    });
    formula.parts = parts.map((part) => ({ label: part.label ?? `${part.element} ${part.source}`, ...part }));
    formula.heard = doc.heard;
  }
  CheckMathml(fixture.formulas);
  writeFileSync(fixturePath, FixtureText(fixture));
}

// One part a line, so that a change of the module's reading shows as a
// change of the lines of the parts it touches.
function FixtureText(fixture) {
  const { formulas, ...page } = fixture;
  const head = Object.entries(page).map(([key, value]) => `  ${JSON.stringify(key)}: ${JSON.stringify(value)},`);
  const bodies = formulas.map((formula) => {
    const { parts, ...fields } = { formula: formula.formula, mathml: formula.mathml, heard: formula.heard, parts: formula.parts };
    const lines = Object.entries(fields).map(([key, value]) => `      ${JSON.stringify(key)}: ${JSON.stringify(value)},`);
    const partLines = parts.map((part) => `        ${JSON.stringify(part)}`).join(',\n');
    return `    {\n${lines.join('\n')}\n      "parts": [\n${partLines}\n      ]\n    }`;
  });
  return `{\n${head.join('\n')}\n  "formulas": [\n${bodies.join(',\n')}\n  ]\n}\n`;
}

// Every data-part names a part of its formula, and every part that plays
// some clip is shown by some element, so the drawing can follow playback.
export function CheckMathml(formulas) {
  for (const formula of formulas) {
    const shown = new Set();
    for (const [, list] of formula.mathml.matchAll(/data-part="([^"]*)"/g)) {
      for (const index of list.split(' ').map(Number)) {
        if (!(index >= 0 && index < formula.parts.length))
          throw new Error(`${formula.formula}: data-part ${index} names no part`);
        shown.add(index);
      }
    }
    formula.parts.forEach((part, i) => {
      if (part.spoken && part.clips.length > 0 && !shown.has(i))
        throw new Error(`${formula.formula}: part ${i} (${part.label}) is not shown`);
    });
  }
}

// --- script ------------------------------------------------------------

function Script() {
  const fixture = ReadFixture();
  const lines = ['clip\twords\tfile\tnote'];
  for (const [clip, words] of SpokenClips(fixture.formulas)) {
    if (!fixture.missingFromBank.includes(clip)) lines.push(`${clip}\t${words}\t${ClipFile(clip)}\t`);
  }
  process.stdout.write(lines.join('\n') + '\n');
}

// --- pages -------------------------------------------------------------

function PageData(fixture, bank) {
  const data = { title: fixture.title, batch: fixture.batch, gapMs: fixture.gapMs };
  if (bank) {
    data.clips = {};
    for (const [clip, words] of SpokenClips(fixture.formulas)) {
      const file = join(bank, ClipFile(clip));
      const missing = fixture.missingFromBank.includes(clip);
      if (!missing && !existsSync(file)) throw new Error(`the bank has no ${file}`);
      data.clips[clip] = { words, wav: missing ? null : readFileSync(file).toString('base64') };
    }
  }
  data.formulas = fixture.formulas;
  return data;
}

// One clip that no script line names: the page shows its name in brackets
// and counts it.
const unscripted = {
  formula: 'x+1',
  mathml:
    '<math display="block"><mi data-part="1">x</mi><mo data-part="2">+</mo><mn data-part="3">1</mn></math>',
  parts: [
    { label: 'formula x+1', path: [0], element: 'formula', kind: 9, source: 'x+1', slot: 'own', spoken: false },
    {
      label: 'glyph x', path: [1], element: 'glyph', kind: 10, source: 'x', slot: 'own', spoken: true,
      list: 'Bukvi\\x_b', clips: ['Bukvi\\x_b'], words: ['equis'],
    },
    {
      label: 'glyph +', path: [2], element: 'glyph', kind: 10, source: '+', slot: 'own', spoken: true,
      list: 'Znaki\\pl_new', clips: ['Znaki\\pl_new'], words: [null],
    },
    {
      label: 'glyph 1', path: [3], element: 'glyph', kind: 10, source: '1', slot: 'own', spoken: true,
      list: 'M_MN_C\\001_p', clips: ['M_MN_C\\001_p'], words: ['uno'],
    },
  ],
  heard: 'equis [Znaki\\pl_new] uno',
};

export const bigCount = 1000;
// A bank of about the size a chapter of formulas calls for: the fixture's
// clips, and more recordings under names no formula plays.
const bigBankSize = 300;

function BigData(fixture, bank) {
  const data = PageData(fixture, bank);
  data.title = `${bigCount} formulas`;
  data.batch = `speed-${bigCount}`;
  const recordings = Object.values(data.clips).filter((clip) => clip.wav);
  for (let i = Object.keys(data.clips).length; i < bigBankSize; ++i)
    data.clips[`Relleno\\clip${i}`] = recordings[i % recordings.length];
  data.formulas = Array.from({ length: bigCount }, (_, i) => fixture.formulas[i % fixture.formulas.length]);
  return data;
}

// The floor: the same data parsed by the browser, nothing run or drawn.
function FloorPage(data) {
  return `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head><body>${Island(data)}</body></html>`;
}

function Pages(bank, out) {
  const template = readFileSync(templatePath, 'utf8');
  const fixture = ReadFixture();
  CheckMathml(fixture.formulas);
  mkdirSync(out, { recursive: true });
  writeFileSync(join(out, 'school.html'), FillTemplate(template, PageData(fixture, bank)));
  const plain = { ...fixture, batch: `${fixture.batch}-plain`, formulas: [...fixture.formulas, unscripted] };
  writeFileSync(join(out, 'plain.html'), FillTemplate(template, PageData(plain, null)));
  const big = BigData(fixture, bank);
  writeFileSync(join(out, 'big.html'), FillTemplate(template, big));
  writeFileSync(join(out, 'floor.html'), FloorPage(big));
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [command, ...args] = process.argv.slice(2);
  if (command === 'refresh' && args.length === 0) Refresh();
  else if (command === 'script' && args.length === 0) Script();
  else if (command === 'pages' && args.length === 2) Pages(resolve(args[0]), resolve(args[1]));
  else {
    process.stderr.write('usage: node make_fixture.mjs refresh | script | pages BANK OUT\n');
    process.exit(2);
  }
}
