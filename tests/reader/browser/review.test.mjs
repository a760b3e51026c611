// The review page in a real Chromium, on pages the reader wrote (pages.mjs;
// run.sh writes them first): it opens offline without errors, in Spanish,
// draws the MathML, shows the words and marks of speak --words and the parts
// of the data, plays a formula's clips in reading order with the highlight
// following them, keeps verdicts by batch and formula text across reloads
// and rewrites of the file, exports them, reads exports back and merges
// several teachers' reviews, filters and counts; the page of the school
// formulas does all of it for every formula; a long batch is pages and an
// index.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { pathToFileURL } from 'node:url';
import { InstallFastClock, Launch, PageUrl, pagesDir } from './browser.mjs';
import {
  PageData, Speak, corpusFormulas, kLongCount, kMissingClip, kRefusedFormula, kSameName, kSameNameFolders,
  kUnscriptedClip, kUnscriptedFormula, root, schoolFormulas, templatePath,
} from './pages.mjs';

const school = PageData(join(pagesDir, 'school.html'));
const formulas = school.formulas;
const missingFromBank = Object.keys(school.clips).filter((clip) => school.clips[clip].wav === null);
const IndexOf = (formula) => formulas.findIndex((f) => f.formula === formula);
const kFraction = IndexOf('\\frac{x}{2}=3');
const kRoot = IndexOf('\\sqrt[3]{8}=2');
const kMissing = IndexOf('2x\\le 10');
const kGapSeconds = school.gapMs / 1000;
const kMissingSeconds = 0.4;
const kSchoolLines = readFileSync(schoolFormulas, 'utf8').split('\n').filter((line) => line !== '');

// What speak --words says of a file of formulas: each formula's heard line
// and marks by its place, and the batch's summary counts.
function WordsOf(file) {
  const run = spawnSync(join(root, 'speak'), ['--words', '--file', file], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const heard = new Map();
  const marks = new Map();
  let where = null;
  let last = '';
  let said = '';
  for (const line of run.stdout.split('\n')) {
    const header = /^(line \d+|formula \d+ \(line \d+, column \d+\)): /.exec(line);
    if (header) {
      if (where !== null) heard.set(where, last);
      [where, last] = [header[1], ''];
      marks.set(where, []);
      continue;
    }
    if (line === '') continue;
    const mark = /^ +! (different value|unnatural): (.*); Spanish: (.*) \[([^\]]+)\]$/.exec(line);
    if (mark) {
      marks.get(where).push({ class: mark[1] === 'unnatural' ? 'unnatural' : 'value', why: mark[2], spanish: mark[3], context: mark[4], said });
      continue;
    }
    const part = /^ {2}\S.*? {2,}(.*)$/.exec(line);
    if (part) said = part[1];
    last = line.replace(/^ {2}/, '');
  }
  if (where !== null) heard.set(where, last);
  const [, read, refused, silent] = /(\d+) formulas? read, (\d+) refused, (\d+) parts? silent/.exec(run.stderr);
  return { heard, marks, read: Number(read), refused: Number(refused), silent: Number(silent) };
}

// What the recording script gives the review page for each context: why
// and what to say, in a teacher's Spanish.
function TeacherTexts() {
  const texts = new Map();
  for (const line of readFileSync(join(root, 'clips/es.tsv'), 'utf8').split('\n')) {
    const fields = line.split('\t');
    if (fields[0] === 'context' || fields[0] === 'structure') texts.set(fields[1], { why: fields[5], says: fields[6] });
  }
  return texts;
}

let browser;
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser?.close();
});

// A fresh profile with every request and every error recorded, the page
// open and, unless `all` is false, every formula drawn (the page draws only
// those near the view). The audio spy counts decodings and records each
// clip's start on the audio clock.
async function Open(name, { spyAudio = false, url = PageUrl(name), all = true, context } = {}) {
  const opened = context ?? await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const requests = [];
  const errors = [];
  opened.on('request', (request) => requests.push(request.url()));
  if (spyAudio) await opened.addInitScript(InstallAudioSpy);
  const page = await opened.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  if (name) await Ready(page, all);
  return { context: opened, page, requests, errors };
}

async function Ready(page, all = true) {
  await page.waitForSelector('body[data-ready="true"]');
  if (all) await page.evaluate(() => window.reviewPage.renderAll());
}

async function Reload(page, all = true) {
  await page.reload();
  await Ready(page, all);
}

function InstallAudioSpy() {
  window.audioSpy = { decodes: 0, starts: [] };
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (...args) {
    ++window.audioSpy.decodes;
    return decode.apply(this, args);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
    window.audioSpy.starts.push({ when, duration: this.buffer.duration });
    return start.call(this, when, ...rest);
  };
}

// Only the pages themselves are ever loaded (and the export's own blob).
function AssertOffline(opened, { blobs = false, pages = [opened.page.url()] } = {}) {
  const foreign = opened.requests.filter((url) => !pages.includes(url) && !(blobs && url.startsWith('blob:file://')));
  assert.deepEqual(foreign, []);
  assert.deepEqual(opened.errors, []);
}

const Card = (page, index) => page.locator('.formula').nth(index);

function SpokenSteps(formula) {
  return formula.parts.flatMap((part, i) => (part.spoken && part.clips.length > 0 ? [i] : []));
}

const Counts = (page) => page.$$eval('[data-count]', (entries) =>
  Object.fromEntries(entries.map((entry) => [entry.dataset.count, Number(entry.value)])));

async function Judge(page, index, verdict, comment) {
  if (verdict) await Card(page, index).locator(`button.${verdict}`).click();
  if (comment !== undefined) await Card(page, index).locator('input.comment').fill(comment);
}

async function ShownVerdicts(page) {
  return page.$$eval('.formula:not(.refused)', (cards) => cards.map((card) => ({
    verdict: card.dataset.verdict,
    pressed: [...card.querySelectorAll('button[aria-pressed="true"]')].map((b) => b.dataset.verdict),
    comment: card.querySelector('input.comment').value,
  })));
}

const Unjudged = { verdict: '', pressed: [], comment: '' };
const Judged = (verdict, comment = '') => ({ verdict, pressed: verdict ? [verdict] : [], comment });

// The exported file's bytes, and its rows split into fields.
let exports = 0;
async function Exported(page, button = '#export') {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  // Kept beyond the browser's profile, which takes its downloads away.
  mkdirSync(join(pagesDir, 'exports'), { recursive: true });
  const path = join(pagesDir, 'exports', `${++exports}-${download.suggestedFilename()}`);
  await download.saveAs(path);
  const bytes = readFileSync(path);
  const lines = bytes.toString('utf8').replace(/^\uFEFF/, '').split('\r\n');
  assert.equal(lines.pop(), '');
  return { name: download.suggestedFilename(), bytes, path, rows: lines.map((line) => line.split('\t')) };
}

async function SetReviewer(page, name) {
  await page.fill('#reviewer', name);
}

// Files of exports given to the page's import, as a reviewer picks them.
async function Import(page, paths) {
  await page.setInputFiles('#import-files', paths);
  await page.waitForSelector(`#reviews .review >> nth=${paths.length - 1}`);
}

describe('the data', () => {
  test('the school page is the fixture formulas with one clip missing from the bank', () => {
    assert.deepEqual(formulas.map((f) => f.formula), kSchoolLines);
    assert.deepEqual(formulas.map((f) => f.n), kSchoolLines.map((_, i) => i + 1));
    assert.deepEqual(missingFromBank, [kMissingClip]);
    assert.ok(formulas[kMissing].parts.some((part) => part.spoken && part.clips.includes(kMissingClip)));
  });
});

describe('opening', () => {
  test('the page loads in Spanish with no error and no request but its own file; each formula headed by its number', async () => {
    for (const name of ['school.html', 'plain.html']) {
      const opened = await Open(name);
      const { page } = opened;
      assert.equal(await page.getAttribute('html', 'lang'), 'es');
      const headings = await page.locator('.formula h2').allTextContents();
      assert.deepEqual(headings, PageData(join(pagesDir, name)).formulas.map((f) => `Fórmula ${f.n}`));
      // The source, written once, in the technical view only.
      assert.equal(await page.locator('.formula:not(.refused) .source').first().isVisible(), false);
      await page.check('#technical');
      const sources = await page.locator('.formula .source').allTextContents();
      assert.deepEqual(sources.slice(0, formulas.length), kSchoolLines);
      assert.equal(await page.locator('.formula:not(.refused) .source').first().isVisible(), true);
      assert.equal(await page.locator('.formula:not(.refused) .drawing math').count(), headings.length - (name === 'plain.html' ? 1 : 0));
      assert.match(await page.locator('#how').textContent(), /Cómo revisar/);
      AssertOffline(opened);
      await opened.context.close();
    }
  });

  test('the template without data says what it is', async () => {
    const opened = await Open(null, { url: pathToFileURL(templatePath).href });
    assert.match(await opened.page.locator('main').textContent(), /plantilla de la página de revisión/);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('the summary counts formulas, verdicts, refusals and marks, and in the technical view silent parts and clips', async () => {
    const silent = formulas.flatMap((f) => f.parts).filter((part) => !part.spoken).length;
    const cases = [
      { name: 'school.html', counts: { formulas: 9, refused: 0, silent, unscripted: 0, missing: 1, open: 9 }, play: 9 },
      // plain: no bank, so no count of missing clips and no play button; one
      // more formula, whose "+" clip has no words in its data, and one refused.
      { name: 'plain.html', counts: { formulas: 11, refused: 1, silent: silent + 1, unscripted: 1, open: 10 }, play: 0 },
    ];
    for (const { name, counts, play } of cases) {
      const opened = await Open(name);
      const { value, unnatural } = PageData(join(pagesDir, name)).summary;
      assert.deepEqual(await Counts(opened.page), { right: 0, wrong: 0, value, unnatural, ...counts });
      assert.ok(unnatural > 0);
      assert.equal(await opened.page.locator('#summary [data-count="silent"]').isVisible(), false);
      await opened.page.check('#technical');
      assert.equal(await opened.page.locator('#summary [data-count="silent"]').isVisible(), true);
      assert.equal(await opened.page.locator('button.play').count(), play);
      AssertOffline(opened);
      await opened.context.close();
    }
  });

  test('formulas are drawn when they come near the view and put away far from it', async () => {
    const corpus = PageData(join(pagesDir, 'corpus.html'));
    const opened = await Open('corpus.html', { all: false });
    const { page } = opened;
    const Drawn = () => page.evaluate(() => [...document.querySelectorAll('.formula[data-rendered]')]
      .map((card) => Number(card.dataset.index)));
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
    const first = await Drawn();
    assert.ok(first.includes(0) && first.length < 40, `drawn at first: ${first.length}`);
    assert.equal(await page.locator('.formula').count(), corpus.formulas.length);
    // The last formula, brought into view by its number.
    await page.fill('#go-to', String(corpus.formulas.length));
    await page.press('#go-to', 'Enter');
    await page.waitForFunction((last) => document.querySelectorAll('.formula')[last].hasAttribute('data-rendered') &&
      !document.querySelectorAll('.formula')[0].hasAttribute('data-rendered'), corpus.formulas.length - 1);
    assert.ok((await Drawn()).length < 40);
    assert.ok(await Card(page, corpus.formulas.length - 1).isVisible());
    await page.evaluate(() => window.scrollTo(0, 0));
    await page.waitForFunction(() => document.querySelectorAll('.formula')[0].hasAttribute('data-rendered'));
    AssertOffline(opened);
    await opened.context.close();
  });
});

describe('drawing', () => {
  test('every formula is drawn, with the shapes of fraction, roots and power', async () => {
    const opened = await Open('school.html');
    const boxes = await opened.page.$$eval('.formula math', (maths) => {
      const Box = (element) => {
        const r = element.getBoundingClientRect();
        return { left: r.left, right: r.right, top: r.top, bottom: r.bottom, width: r.width, height: r.height };
      };
      return maths.map((math) => {
        math.scrollIntoView();  // one view for all boxes of a formula
        const structure = math.querySelector('mfrac, msqrt, mroot, msup');
        const equals = [...math.querySelectorAll('mo')].find((mo) => mo.textContent === '=');
        return {
          math: Box(math),
          equals: equals && Box(equals),
          tag: structure?.localName,
          whole: structure && Box(structure),
          first: structure && Box(structure.children[0]),
          second: structure?.children[1] && Box(structure.children[1]),
        };
      });
    });
    assert.equal(boxes.length, formulas.length);
    for (const { math } of boxes) assert.ok(math.width > 20 && math.height > 10, JSON.stringify(math));
    const Of = (tag) => boxes.find((box) => box.tag === tag);

    const fraction = Of('mfrac');  // numerator over denominator, two rows high
    assert.ok(fraction.first.bottom <= fraction.second.top, 'numerator above denominator');
    assert.ok(fraction.whole.height > 1.6 * fraction.equals.height, 'a fraction is taller than a row');

    const square = Of('msqrt');  // the radical sign before and over the radicand
    assert.ok(square.first.left - square.whole.left > 5, 'radical sign drawn before the radicand');
    assert.ok(square.whole.top < square.first.top, 'bar over the radicand');

    const root = Of('mroot');  // a smaller index, up and left of the radicand
    assert.ok(root.second.right <= root.first.left, 'index left of the radicand');
    assert.ok(root.second.height < root.first.height, 'index smaller than the radicand');
    assert.ok(root.second.top < root.first.top, 'index raised');

    const power = Of('msup');  // a smaller exponent, raised after the base
    assert.ok(power.second.left >= power.first.right - 1, 'exponent after the base');
    assert.ok(power.second.bottom < power.first.bottom, 'exponent raised');
    assert.ok(power.second.height < power.first.height, 'exponent smaller');
    AssertOffline(opened);
    await opened.context.close();
  });
});

describe('words and parts', () => {
  test('each formula shows its heard words, and the technical view every part with its clips and words', async () => {
    const opened = await Open('school.html');
    const { page } = opened;
    await page.check('#technical');
    for (const [index, formula] of formulas.entries()) {
      const card = Card(page, index);
      assert.equal(await card.locator('.heard').textContent(), formula.heard);
      const rows = await card.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => ({
        silent: tr.classList.contains('silent'),
        shown: getComputedStyle(tr).display !== 'none',
        clips: tr.cells[4].querySelectorAll('code').length,
        words: tr.cells[5].textContent,
        missing: tr.cells[4].querySelectorAll('.missing').length,
      })));
      // Silent parts are hidden until asked for.
      assert.deepEqual(rows, formula.parts.map((part) => ({
        silent: !part.spoken,
        shown: part.spoken,
        clips: part.spoken ? part.clips.length : 0,
        words: part.spoken ? part.clips.map((clip) => school.clips[clip].words).join(' ') : '',
        missing: part.spoken ? part.clips.filter((clip) => missingFromBank.includes(clip)).length : 0,
      })));
    }
    await page.check('#show-silent');
    const hidden = await page.$$eval('tbody tr', (trs) => trs.filter((tr) => getComputedStyle(tr).display === 'none').length);
    assert.equal(hidden, 0);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('the words heard on the page are those of speak --words', async () => {
    const words = WordsOf(schoolFormulas);
    const opened = await Open('school.html');
    const shown = await opened.page.locator('.formula .heard').allTextContents();
    assert.deepEqual(shown, formulas.map((formula) => words.heard.get(formula.where)));
    assert.equal(words.silent, formulas.flatMap((f) => f.parts).filter((part) => !part.spoken).length);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('a clip without words shows its name in brackets', async () => {
    const opened = await Open('plain.html');
    await opened.page.check('#technical');
    const unscripted = Card(opened.page, formulas.length);
    assert.equal(await unscripted.locator('.source').textContent(), kUnscriptedFormula);
    assert.equal(await unscripted.locator('.nowords').textContent(), `[${kUnscriptedClip}]`);
    assert.match(await unscripted.locator('.heard').textContent(), new RegExp(`\\[${kUnscriptedClip.replace('\\', '\\\\')}\\]`));
    AssertOffline(opened);
    await opened.context.close();
  });

  test('a refused formula shows its source and why, in Spanish and in the reader\'s words', async () => {
    const opened = await Open('plain.html');
    const refused = opened.page.locator('.formula.refused');
    assert.equal(await refused.count(), 1);
    const data = PageData(join(pagesDir, 'plain.html')).formulas.find((f) => f.error);
    assert.equal(await refused.locator('.source').textContent(), kRefusedFormula);
    assert.match(await refused.locator('.refusal').textContent(), /^No se ha podido leer esta fórmula: /);
    assert.equal(await refused.locator('.reason [lang="en"]').textContent(), data.error);
    assert.equal(await refused.locator('button').count(), 0);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('every mark of speak --words is shown beside the words it concerns, with its class, and why and what to say in a teacher\'s Spanish', async () => {
    const corpus = PageData(join(pagesDir, 'corpus.html'));
    const words = WordsOf(corpusFormulas);
    const teacher = TeacherTexts();
    const opened = await Open('corpus.html');
    const shown = await opened.page.$$eval('.formula:not(.refused)', (cards) => cards.map((card) => ({
      index: Number(card.dataset.index),
      notes: [...card.querySelectorAll('ol.marks li')].map((li) => ({
        class: li.className, text: li.textContent, visible: li.innerText,
        why: li.querySelector('.why').textContent, says: li.querySelector('.says').textContent,
        technical: li.querySelector('.technical-inline').textContent,
      })),
      marked: [...card.querySelectorAll('.said.marked')].map((piece) => ({
        words: piece.textContent, notes: piece.dataset.note.split(',').map(Number),
      })),
    })));
    const kClass = { value: 'se oye como otro valor', unnatural: 'suena poco natural' };
    let marked = 0;
    for (const { index, notes, marked: pieces } of shown) {
      const formula = corpus.formulas[index];
      const expected = words.marks.get(formula.where);
      assert.deepEqual(notes.map((note) => note.class), expected.map((mark) => mark.class), formula.formula);
      expected.forEach((mark, k) => {
        const texts = teacher.get(mark.context);
        assert.ok(texts?.why && texts?.says, mark.context);
        assert.equal(notes[k].why, texts.why);
        assert.equal(notes[k].says, texts.says);
        assert.match(notes[k].text, new RegExp(`^«[^»]+»( en «[^»]+»)? ${kClass[mark.class]}\\. `), notes[k].text);
        assert.ok(notes[k].text.includes(`«${mark.said}» ${kClass[mark.class]}. ${texts.why} ${texts.says}`), notes[k].text);
        // The developer's why and words, as --words gives them, only in the
        // technical view.
        assert.ok(notes[k].technical.startsWith(`[${mark.context}, `), notes[k].technical);
        assert.ok(notes[k].technical.endsWith(`: ${mark.why}; ${mark.spanish}]`), notes[k].technical);
        assert.ok(!notes[k].visible.includes(mark.why), notes[k].visible);
        // The note's number stands beside the words of its part.
        assert.equal(pieces.find((piece) => piece.notes.includes(k + 1))?.words, mark.said, formula.formula);
      });
      marked += expected.length > 0 ? 1 : 0;
    }
    assert.equal(marked, corpus.summary.value + corpus.summary.unnatural);
    assert.ok(marked > 50);
    AssertOffline(opened);
    await opened.context.close();
  });
});

describe('playback', () => {
  // Clicks play on one formula and waits until it has played to its end;
  // returns the part events, the highlights and the clips started.
  async function PlayToEnd(page, index) {
    await page.evaluate(() => {
      window.reviewEvents.length = 0;
      window.audioSpy.starts.length = 0;
      window.highlights = [];
      window.highlightWatch?.disconnect();
      window.highlightWatch = new MutationObserver((records) => {
        for (const record of records) {
          const element = record.target;
          if (!element.classList.contains('playing') || (record.oldValue ?? '').split(' ').includes('playing'))
            continue;
          const where = element.closest('.drawing') ? 'drawing' : element.classList.contains('said') ? 'words' : 'list';
          const parts = where === 'drawing' ? element.dataset.part : where === 'words' ? element.dataset.parts : element.dataset.row;
          window.highlights.push({ where, parts: parts.split(' ').map(Number), during: window.reviewEvents.at(-1)?.part });
        }
      });
      window.highlightWatch.observe(document.getElementById('formulas'),
        { subtree: true, attributes: true, attributeFilter: ['class'], attributeOldValue: true });
    });
    const card = Card(page, index);
    await card.locator('button.play').click();
    await page.waitForFunction((i) => document.querySelectorAll('.formula')[i].classList.contains('is-playing'), index);
    await page.waitForFunction((i) => !document.querySelectorAll('.formula')[i].classList.contains('is-playing'),
      index, { timeout: 30000 });
    return page.evaluate(() => ({
      events: window.reviewEvents.slice(),
      highlights: window.highlights,
      starts: window.audioSpy.starts.slice(),
      left: document.querySelectorAll('.playing').length,
    }));
  }

  test('play sounds the parts in reading order and highlights each in the drawing, the words and the list', async () => {
    const opened = await Open('school.html', { spyAudio: true });
    await opened.page.check('#technical');
    const decodedClips = new Set();
    for (const index of [kFraction, kRoot, kMissing]) {
      const formula = formulas[index];
      const played = await PlayToEnd(opened.page, index);
      const steps = SpokenSteps(formula);
      assert.deepEqual(played.events, steps.map((part) => ({ formula: index, part })));
      // Every part heard lights its row, its words and its elements in the
      // drawing, and nothing stays lit at the end.
      const rows = played.highlights.filter((h) => h.where === 'list');
      assert.deepEqual(rows.map((h) => h.parts[0]), steps);
      for (const lit of played.highlights) assert.ok(lit.parts.includes(lit.during), JSON.stringify(lit));
      for (const where of ['drawing', 'words'])
        assert.deepEqual([...new Set(played.highlights.filter((h) => h.where === where).map((h) => h.during))], steps, where);
      assert.equal(played.left, 0);

      // The clips on the audio clock: one after another within a part, the
      // gap between parts, silence for the missing one.
      const clips = steps.flatMap((part) => formula.parts[part].clips.map((clip) => ({ part, clip })));
      const present = clips.filter(({ clip }) => !missingFromBank.includes(clip));
      assert.equal(played.starts.length, present.length);
      let expected = played.starts[0].when;
      let previousPart = clips[0].part;
      let s = 0;
      for (const { part, clip } of clips) {
        if (part !== previousPart) expected += kGapSeconds;
        previousPart = part;
        if (missingFromBank.includes(clip)) {
          expected += kMissingSeconds;
          continue;
        }
        assert.ok(Math.abs(played.starts[s].when - expected) < 1e-6, `${clip} at ${played.starts[s].when}, not ${expected}`);
        expected += played.starts[s++].duration;
        decodedClips.add(clip);
      }
    }
    // Each recording was decoded once for the page, though formulas share
    // clips (Znaki\equal, M_MN_C\002_p).
    assert.equal(await opened.page.evaluate(() => window.audioSpy.decodes), decodedClips.size);

    // Played again from the keyboard, and stopped with Escape: the
    // recordings are not decoded again and nothing stays lit.
    await Card(opened.page, kFraction).locator('button.play').focus();
    await opened.page.keyboard.press('Enter');
    await opened.page.waitForFunction(() => window.reviewEvents.length > 0);
    await opened.page.keyboard.press('Escape');
    const stopped = await opened.page.evaluate((index) => ({
      playing: document.querySelectorAll('.is-playing, .playing').length,
      decodes: window.audioSpy.decodes,
      label: document.querySelectorAll('.formula')[index].querySelector('button.play').textContent,
    }), kFraction);
    assert.deepEqual(stopped, { playing: 0, decodes: decodedClips.size, label: 'Escuchar' });
    AssertOffline(opened);
    await opened.context.close();
  });
});

describe('verdicts', () => {
  const kHeader = ['archivo', 'número', 'línea', 'fórmula', 'valoración', 'comentario', 'se oye', 'motivo', 'revisor'];
  const kWords = { right: 'correcto', wrong: 'incorrecto', '': '' };

  test('verdicts and comments survive a reload and are exported as UTF-8 TSV with a byte order mark', async () => {
    const opened = await Open('school.html');
    const { page } = opened;
    await SetReviewer(page, 'María José');
    await Judge(page, 0, 'right');
    await Judge(page, 1, 'wrong', 'se dice\t«equis sobre dos»');
    await Judge(page, 2, 'wrong');
    await Judge(page, 2, 'wrong');  // a second press takes the verdict back
    await Judge(page, 3, 'right');
    await Judge(page, 3, 'wrong');  // the other button replaces it
    await Judge(page, 4, '', '=dos elevado a diez');  // a comment alone, as a spreadsheet would not take it
    await Reload(page);

    const expected = formulas.map(() => Unjudged);
    expected[0] = Judged('right');
    expected[1] = Judged('wrong', 'se dice\t«equis sobre dos»');
    expected[3] = Judged('wrong');
    expected[4] = Judged('', '=dos elevado a diez');
    assert.deepEqual(await ShownVerdicts(page), expected);
    const counts = await Counts(page);
    assert.deepEqual([counts.right, counts.wrong, counts.open], [1, 2, 6]);

    const exported = await Exported(page);
    assert.equal(exported.name, 'revision-school-Maria_Jose.tsv');
    assert.deepEqual([...exported.bytes.subarray(0, 3)], [0xEF, 0xBB, 0xBF]);
    assert.deepEqual(exported.rows[0], kHeader);
    assert.deepEqual(exported.rows.slice(1), formulas.map((formula, i) => [
      school.file, String(formula.n), String(formula.n), formula.formula, kWords[expected[i].verdict],
      expected[i].comment.replace('\t', ' ').replace(/^=/, "'="), formula.heard, '', 'María José',
    ]));
    AssertOffline(opened, { blobs: true });
    await opened.context.close();
  });

  test('one text, one verdict: every formula written so shows it', async () => {
    const corpus = PageData(join(pagesDir, 'corpus.html'));
    const text = 'x = \\frac{- b ± \\sqrt{b^2 - 4ac}}{2a}';
    const same = corpus.formulas.flatMap((f, i) => (f.formula === text ? [i] : []));
    assert.ok(same.length > 10);
    const opened = await Open('corpus.html');
    await Judge(opened.page, same[3], 'wrong', 'falta «más menos»');
    const shown = await ShownVerdicts(opened.page);
    const spoken = corpus.formulas.flatMap((f, i) => (f.error ? [] : [i]));
    const judged = spoken.filter((index, k) => shown[k].verdict !== '');
    assert.deepEqual(judged, same);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('two files of one name in two folders keep their own verdicts', async () => {
    const [a, b] = kSameNameFolders.map((folder) => PageUrl(`${folder}/ejercicios.html`));
    const opened = await Open(null, { url: a });
    const { page } = opened;
    await Ready(page);
    await Judge(page, 0, 'right', 'bien dicho');
    await page.goto(b);
    await Ready(page);
    assert.deepEqual(await ShownVerdicts(page), formulas.map(() => Unjudged));
    // The other file's verdicts are offered, not taken.
    assert.match(await page.locator('#notices').textContent(), /otra página llamada «ejercicios\.txt»/);
    await Judge(page, 0, 'wrong', 'mal');
    await page.goto(a);
    await Ready(page);
    assert.deepEqual((await ShownVerdicts(page))[0], Judged('right', 'bien dicho'));
    await page.goto(b);
    await Ready(page);
    assert.deepEqual((await ShownVerdicts(page))[0], Judged('wrong', 'mal'));
    AssertOffline(opened, { pages: [a, b] });
    await opened.context.close();
  });

  // A file of formulas and its page, written again as the file changes.
  function Edition(name) {
    const folder = join(pagesDir, 'editions', name);
    mkdirSync(folder, { recursive: true });
    const file = join(folder, 'ejercicios.txt');
    const page = join(folder, 'ejercicios.html');
    return {
      url: PageUrl(`editions/${name}/ejercicios.html`),
      Write(lines) {
        writeFileSync(file, `${lines.join('\n')}\n`);
        Speak(['--html', page, '--file', file]);
      },
    };
  }

  test('a formula added at the top: each verdict follows its formula', async () => {
    const edition = Edition('added');
    edition.Write(kSchoolLines);
    const opened = await Open(null, { url: edition.url });
    const { page } = opened;
    await Ready(page);
    await Judge(page, 0, 'right');
    await Judge(page, 1, 'wrong', 'se oye «equis dos»');
    await Judge(page, 4, 'right', 'muy bien');
    edition.Write(['y=2', ...kSchoolLines]);
    await Reload(page);
    const expected = [Unjudged, ...formulas.map(() => Unjudged)];
    expected[1] = Judged('right');
    expected[2] = Judged('wrong', 'se oye «equis dos»');
    expected[5] = Judged('right', 'muy bien');
    assert.deepEqual(await ShownVerdicts(page), expected);
    assert.equal(await page.locator('.offer').count(), 0);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('a formula whose text changed is not judged, and its old verdict is offered where it now stands', async () => {
    const edition = Edition('changed');
    edition.Write(kSchoolLines);
    const opened = await Open(null, { url: edition.url });
    const { page } = opened;
    await Ready(page);
    await Judge(page, 1, 'right');
    await Judge(page, 2, 'wrong', 'raíz de dieciséis');
    await Judge(page, 3, 'right');
    // One added at the top, and the third changed: it is now the fourth.
    const changed = [...kSchoolLines];
    changed[2] = '\\sqrt{25}=5';
    edition.Write(['y=2', ...changed]);
    await Reload(page);
    const shown = await ShownVerdicts(page);
    assert.deepEqual([shown[2], shown[3], shown[4]], [Judged('right'), Unjudged, Judged('right')]);
    const offers = await page.$$eval('.offer', (found) => found.map((offer) =>
      [Number(offer.closest('.formula').dataset.index), offer.textContent]));
    assert.equal(offers.length, 1);
    assert.equal(offers[0][0], 3);
    assert.match(offers[0][1], /\\sqrt\{16\}=4.*Incorrecto, «raíz de dieciséis»/);
    await Card(page, 3).locator('button.take-offer').click();
    assert.deepEqual((await ShownVerdicts(page))[3], Judged('wrong', 'raíz de dieciséis'));
    await Reload(page);
    assert.deepEqual((await ShownVerdicts(page))[3], Judged('wrong', 'raíz de dieciséis'));
    assert.equal(await page.locator('.offer').count(), 0);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('the first pages\' verdicts, kept by place, are taken where they stood and offered elsewhere', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    // As the first pages kept them: by place, under the file's stem. Written
    // by a page of the origin that stays open, not by an init script: what
    // an init script stores is at times a store of its own, which the
    // page's writes then never reach, and the reload would find the old
    // verdicts untaken.
    writeFileSync(join(pagesDir, 'seed.html'), '<!doctype html><title>seed</title>\n');
    const seeder = await context.newPage();
    await seeder.goto(PageUrl('seed.html'));
    await seeder.evaluate(([first, fifth]) => {
      localStorage.setItem('formula-review:school', JSON.stringify({
        0: { formula: first, verdict: 'right', comment: 'bien' },
        4: { formula: fifth, verdict: 'wrong', comment: 'antes' },
      }));
    }, [formulas[0].formula, 'x+y']);
    const opened = await Open('school.html', { context });
    const { page } = opened;
    const shown = await ShownVerdicts(page);
    assert.deepEqual([shown[0], shown[4]], [Judged('right', 'bien'), Unjudged]);
    assert.match(await page.locator('#notices').textContent(), /Recuperadas de una versión anterior de esta página: 1 valoración\./);
    assert.match(await Card(page, 4).locator('.offer').textContent(), /x\+y.*Incorrecto, «antes»/);
    // Taken once; the old store stays for other pages of that name.
    await Reload(page);
    assert.equal(await page.locator('#notices').textContent(), '');
    assert.notEqual(await page.evaluate(() => localStorage.getItem('formula-review:school')), null);
    AssertOffline(opened);
    await context.close();
  });

  test('the filter shows only formulas marked wrong or not yet judged', async () => {
    const opened = await Open('school.html');
    const { page } = opened;
    const Visible = () => page.$$eval('.formula', (cards) =>
      cards.flatMap((card, i) => (getComputedStyle(card).display === 'none' ? [] : [i])));
    const all = formulas.map((_, i) => i);
    await Judge(page, 0, 'right');
    await Judge(page, 1, 'wrong');
    await page.check('#only-open');
    assert.deepEqual(await Visible(), all.filter((i) => i !== 0));
    await Judge(page, 2, 'right');  // judged right while filtered: it leaves the view
    assert.deepEqual(await Visible(), all.filter((i) => i !== 0 && i !== 2));
    await page.uncheck('#only-open');
    assert.deepEqual(await Visible(), all);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('an export read back into another browser gives the same verdicts and comments, accents and all', async () => {
    const comments = ['¿no sería «un medio»?', '=raíz cúbica', '', 'ñandú, pingüino; acción'];
    const first = await Open('school.html');
    await Judge(first.page, 0, 'right', comments[0]);
    await Judge(first.page, 1, 'wrong', comments[1]);
    await Judge(first.page, 2, 'wrong');
    await Judge(first.page, 5, '', comments[3]);
    const expected = await ShownVerdicts(first.page);
    const exported = await Exported(first.page);
    AssertOffline(first, { blobs: true });
    await first.context.close();

    const second = await Open('school.html');
    await Import(second.page, [exported.path]);
    assert.match(await second.page.locator('#reviews .review').textContent(), /4 valoraciones de esta página/);
    assert.deepEqual(await ShownVerdicts(second.page), formulas.map(() => Unjudged));
    await second.page.click('#reviews button.adopt');
    assert.deepEqual(await ShownVerdicts(second.page), expected);
    await Reload(second.page);
    assert.deepEqual(await ShownVerdicts(second.page), expected);
    AssertOffline(second);
    await second.context.close();
  });

  test('two teachers\' reviews merged: where they agree and where they differ, formula by formula', async () => {
    async function Review(name, verdicts) {
      const opened = await Open('school.html');
      await SetReviewer(opened.page, name);
      for (const [index, verdict, comment] of verdicts) await Judge(opened.page, index, verdict, comment);
      const exported = await Exported(opened.page);
      await opened.context.close();
      return exported;
    }
    const ana = await Review('Ana', [[0, 'right'], [1, 'wrong', 'se oye «equis dos»'], [2, 'right']]);
    const luis = await Review('Luis', [[0, 'right'], [1, 'right', 'está bien'], [3, 'wrong']]);
    // Ana's review of a file of the same name elsewhere: its rows are not this page's.
    const elsewhere = join(pagesDir, 'editions', 'ana-elsewhere.tsv');
    writeFileSync(elsewhere, readFileSync(ana.path, 'utf8')
      .replaceAll(`${school.file}\t`, 'otro.txt\t').replaceAll('\tAna\r', '\tAna (otro)\r'));

    const opened = await Open('school.html');
    const { page } = opened;
    await Judge(page, 3, 'wrong');  // this browser's own verdict counts too
    await Import(page, [ana.path, luis.path, elsewhere]);
    const reviews = await page.locator('#reviews .review').allTextContents();
    assert.match(reviews[0], /^Ana .*3 valoraciones de esta página/);
    assert.match(reviews[1], /^Luis .*3 valoraciones de esta página/);
    assert.match(reviews[2], /^Ana \(otro\) .*0 valoraciones de esta página, 9 filas de otro archivo/);
    const agreements = await page.$$eval('.formula', (cards) => cards.map((card) => card.dataset.agreement ?? ''));
    assert.deepEqual(agreements.slice(0, 5), ['agree', 'disagree', '', 'agree', '']);
    const counts = await Counts(page);
    assert.deepEqual([counts.agree, counts.disagree], [2, 1]);
    assert.equal(await Card(page, 1).locator('.agreement').textContent(), 'En desacuerdo');
    assert.deepEqual(await Card(page, 1).locator('.others li').allTextContents(),
      ['Ana: Incorrecto, «se oye «equis dos»»', 'Luis: Correcto, «está bien»']);
    await page.check('#only-disagree');
    const visible = await page.$$eval('.formula', (cards) =>
      cards.flatMap((card, i) => (getComputedStyle(card).display === 'none' ? [] : [i])));
    assert.deepEqual(visible, [1]);

    const merged = await Exported(page, '#export-merged');
    assert.deepEqual(merged.rows[0], ['archivo', 'número', 'línea', 'fórmula', 'valoración (usted)', 'comentario (usted)',
      'valoración (Ana)', 'comentario (Ana)', 'valoración (Luis)', 'comentario (Luis)',
      'valoración (Ana (otro))', 'comentario (Ana (otro))', 'acuerdo', 'se oye']);
    assert.deepEqual(merged.rows[2].slice(3, 13), [formulas[1].formula, '', '', 'incorrecto', 'se oye «equis dos»',
      'correcto', 'está bien', '', '', 'no']);
    assert.deepEqual(merged.rows[4].slice(4, 13), ['incorrecto', '', '', '', 'incorrecto', '', '', '', 'sí']);
    AssertOffline(opened, { blobs: true });
    await opened.context.close();
  });
});

// The page of the school formulas as the reader wrote it, with the whole
// placeholder bank.
describe('the school corpus', () => {
  const corpus = PageData(join(pagesDir, 'corpus.html'));
  const spoken = corpus.formulas.flatMap((formula, index) => (formula.error ? [] : [index]));
  // The clips the bank has no file for: the corpus has signs that the
  // inventory does not probe (its letter clip of ≈), which the placeholder
  // bank therefore lacks.
  const bank = process.env.REVIEW_BANK ?? join(pagesDir, '../bank');
  const Present = (clip) => existsSync(join(bank, ...clip.split('\\')) + '.wav');
  const absent = Object.keys(corpus.clips).filter((clip) => !Present(clip));

  test('opens offline with every formula, the refused ones with their place and reason, counted as the reader counts', async () => {
    const words = WordsOf(corpusFormulas);
    assert.equal(corpus.formulas.length, words.read);
    const opened = await Open('corpus.html');
    const refused = await opened.page.$$eval('.formula.refused', (cards) => cards.map((card) =>
      [Number(card.dataset.index), card.querySelector('.reason [lang="en"]').textContent, card.textContent]));
    assert.equal(refused.length, words.refused);
    for (const [index, reason, text] of refused) {
      const formula = corpus.formulas[index];
      assert.equal(reason, formula.error);
      // The source when the reader gives it, else the line to find it by.
      assert.ok(formula.formula ? text.includes(formula.formula) : text.includes(`línea ${formula.line}`), text);
    }
    const counts = await Counts(opened.page);
    assert.deepEqual(counts, {
      formulas: words.read, refused: words.refused, silent: words.silent, unscripted: 0, missing: absent.length,
      right: 0, wrong: 0, open: words.read - words.refused, value: corpus.summary.value, unnatural: corpus.summary.unnatural,
    });
    assert.deepEqual(absent, Object.keys(corpus.clips).filter((clip) => corpus.clips[clip].wav === null));
    const heard = await opened.page.$$eval('.formula:not(.refused) .heard', (lines) => lines.map((line) => line.textContent));
    assert.deepEqual(heard, spoken.map((index) => words.heard.get(corpus.formulas[index].where)));
    AssertOffline(opened);
    await opened.context.close();
  });

  test('every part is drawn by the elements that name it, and every data-part names a part', () => {
    for (const index of spoken) {
      const formula = corpus.formulas[index];
      const shown = new Set();
      for (const [, list] of formula.mathml.matchAll(/data-part="([^"]*)"/g)) {
        for (const part of list.split(' ').map(Number)) {
          assert.ok(part >= 0 && part < formula.parts.length, `${formula.formula}: data-part ${part}`);
          shown.add(part);
        }
      }
      assert.equal(shown.size, formula.parts.length, formula.formula);
      // The heard line's pieces name every part with clips, once, in order.
      assert.deepEqual(formula.said.flatMap((piece) => piece.parts), SpokenSteps(formula), formula.formula);
    }
  });

  test('every formula is drawn, and each fraction, root and power with its shape', async () => {
    const opened = await Open('corpus.html');
    const drawn = await opened.page.evaluate(() => {
      const Box = (element) => element.getBoundingClientRect();
      const Size = (element) => parseFloat(getComputedStyle(element).fontSize);
      const checks = {
        // numerator over denominator
        mfrac: ([top, bottom]) => Box(top).bottom <= Box(bottom).top + 0.5,
        // the radical sign before the radicand, its bar over it
        msqrt: ([radicand], whole) => Box(radicand).left - Box(whole).left > 5 && Box(whole).top < Box(radicand).top,
        // a smaller index, raised, left of the radicand
        mroot: ([radicand, index]) => Box(index).right <= Box(radicand).left + 0.5 &&
          Box(index).top < Box(radicand).top && Size(index) < Size(radicand),
        // a smaller exponent, raised, after the base
        msup: ([base, exponent]) => Box(exponent).left >= Box(base).right - 1 &&
          Box(exponent).bottom < Box(base).bottom && Size(exponent) < Size(base),
      };
      const faults = [];
      const counts = { math: 0, mfrac: 0, msqrt: 0, mroot: 0, msup: 0 };
      for (const card of document.querySelectorAll('.formula:not(.refused)')) {
        card.scrollIntoView();
        const math = card.querySelector('.drawing math');
        const box = Box(math);
        ++counts.math;
        if (!(box.width > 10 && box.height > 10)) faults.push(`${card.id}: math ${box.width}x${box.height}`);
        for (const [tag, check] of Object.entries(checks)) {
          for (const element of math.querySelectorAll(tag)) {
            ++counts[tag];
            if (!check([...element.children], element)) faults.push(`${card.id}: ${tag} ${element.outerHTML}`);
          }
        }
      }
      return { faults, counts };
    });
    assert.deepEqual(drawn.faults, []);
    assert.equal(drawn.counts.math, spoken.length);
    for (const tag of ['mfrac', 'msqrt', 'mroot', 'msup']) assert.ok(drawn.counts[tag] > 5, `${tag}: ${drawn.counts[tag]}`);
    AssertOffline(opened);
    await opened.context.close();
  });

  // The audio clock and the page's timers run kClockScale times faster, so
  // that all 300 formulas play in seconds; the order is what is checked.
  const kClockScale = 100;

  test('every formula plays its clips with its parts lit in reading order', async () => {
    const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
    const requests = [];
    const errors = [];
    context.on('request', (request) => requests.push(request.url()));
    await context.addInitScript(InstallFastClock, kClockScale);
    await context.addInitScript(InstallAudioSpy);
    const page = await context.newPage();
    page.on('pageerror', (error) => errors.push(String(error)));
    page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
    await page.goto(PageUrl('corpus.html'));
    await Ready(page);
    await page.check('#technical');
    // The first play from a real click: the page's sound may start.
    const first = Card(page, spoken[0]);
    await first.locator('button.play').click();
    await page.waitForFunction((i) => !document.querySelectorAll('.formula')[i].classList.contains('is-playing'), spoken[0]);

    const played = await page.evaluate(async (indices) => {
      const cards = document.querySelectorAll('.formula');
      // Each time an element is lit, from the records of its class: a part
      // may be lit and put out within one step of the page's timer.
      let lit = [];
      const Playing = (className) => (className ?? '').split(' ').includes('playing');
      const watch = new MutationObserver((records) => {
        records.forEach((record, i) => {
          const element = record.target;
          const later = records.slice(i + 1).find((other) => other.target === element);
          if (Playing(record.oldValue) || !Playing(later ? later.oldValue : element.getAttribute('class'))) return;
          if (element.closest('.drawing')) lit.push({ where: 'drawing', parts: element.dataset.part.split(' ').map(Number) });
          else if (element.dataset.row !== undefined) lit.push({ where: 'list', parts: [Number(element.dataset.row)] });
        });
      });
      watch.observe(document.getElementById('formulas'),
        { subtree: true, attributes: true, attributeFilter: ['class'], attributeOldValue: true });
      const results = [];
      for (const index of indices) {
        const card = cards[index];
        window.reviewEvents.length = 0;
        window.audioSpy.starts.length = 0;
        lit = [];
        const ended = new Promise((resolve) => {
          const done = new MutationObserver(() => {
            if (card.classList.contains('is-playing')) return;
            done.disconnect();
            resolve();
          });
          done.observe(card, { attributes: true, attributeFilter: ['class'] });
        });
        card.querySelector('button.play').click();
        await ended;
        await new Promise((resolve) => setTimeout(resolve, 0));  // the last records
        results.push({
          index,
          events: window.reviewEvents.map((event) => [event.formula, event.part]),
          lit,
          clips: window.audioSpy.starts.length,
          left: document.querySelectorAll('.playing').length,
        });
      }
      return results;
    }, spoken);

    assert.equal(played.length, spoken.length);
    for (const { index, events, lit, clips, left } of played) {
      const formula = corpus.formulas[index];
      const steps = SpokenSteps(formula);
      const label = `${formula.where}: ${formula.formula}`;
      assert.deepEqual(events, steps.map((part) => [index, part]), label);
      assert.deepEqual(lit.filter((h) => h.where === 'list').map((h) => h.parts[0]), steps, label);
      const drawing = new Set(lit.filter((h) => h.where === 'drawing').flatMap((h) => h.parts));
      for (const step of steps) assert.ok(drawing.has(step), `${label}: part ${step} not lit in the drawing`);
      assert.equal(clips, steps.reduce((sum, part) => sum + formula.parts[part].clips.filter(Present).length, 0), label);
      assert.equal(left, 0, label);
    }
    assert.deepEqual(requests.filter((url) => url !== PageUrl('corpus.html')), []);
    assert.deepEqual(errors, []);
    await context.close();
  });

  test('a review of the corpus is exported with a row for every formula, told apart by number and line', async () => {
    const opened = await Open('corpus.html');
    const { page } = opened;
    const [right, wrong] = spoken;
    await Judge(page, right, 'right');
    await Judge(page, wrong, 'wrong', 'se oye mal');
    const { rows } = await Exported(page);
    assert.equal(rows.length, corpus.formulas.length + 1);
    const body = rows.slice(1);
    assert.deepEqual(body.map((row) => row[1]), corpus.formulas.map((f) => String(f.n)));
    assert.deepEqual(body.map((row) => row[2]), corpus.formulas.map((f) => String(f.line)));
    assert.equal(new Set(body.map((row) => row.slice(0, 3).join('\t'))).size, body.length);
    assert.deepEqual(body[right].slice(3, 8), [corpus.formulas[right].formula, 'correcto', '', corpus.formulas[right].heard, '']);
    assert.deepEqual(body[wrong].slice(3, 8), [corpus.formulas[wrong].formula, 'incorrecto', 'se oye mal', corpus.formulas[wrong].heard, '']);
    for (const [index, formula] of corpus.formulas.entries()) {
      if (formula.error) assert.deepEqual(body[index].slice(3, 8), [formula.formula, 'no leída', '', '', formula.error]);
    }
    AssertOffline(opened, { blobs: true });
    await opened.context.close();
  });
});

describe('a long batch', () => {
  test('is written as pages and an index; the index counts the verdicts given on its pages', async () => {
    const index = PageData(join(pagesDir, 'long.html'));
    assert.deepEqual(index.pages.map((p) => [p.file, p.first, p.formulas]), [['long-1.html', 1, kLongCount - 1], ['long-2.html', kLongCount, 1]]);
    const opened = await Open(null, { url: PageUrl('long-2.html') });
    const { page } = opened;
    await Ready(page);
    assert.deepEqual(await page.locator('.formula h2').allTextContents(), ['Fórmula 10.001']);
    assert.deepEqual(await page.locator('#pages a').allTextContents(), ['Índice', '← Anterior']);
    await Judge(page, 0, 'wrong');
    await page.click('#pages a:text("Índice")');
    await page.waitForSelector('body[data-ready="true"]');
    const items = await page.locator('main li').allTextContents();
    assert.equal(items.length, 2);
    assert.match(items[0], /^Página 1: fórmulas 1 a 10\.000 \(líneas 1 a 10\.000\); en este navegador: 0 correctas, 0 incorrectas$/);
    assert.match(items[1], /^Página 2: fórmulas 10\.001 a 10\.001 .*0 correctas, 1 incorrecta$/);
    await page.click('main li a >> nth=0');
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(await page.locator('#pages a').allTextContents(), ['Índice', 'Siguiente →']);
    assert.equal(await page.locator('.formula').count(), kLongCount - 1);
    AssertOffline(opened, { pages: ['long.html', 'long-1.html', 'long-2.html'].map(PageUrl) });
    await opened.context.close();
  });
});
