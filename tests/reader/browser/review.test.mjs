// The review page in a real Chromium, on pages the reader wrote (pages.mjs;
// run.sh writes them first): it opens offline without errors, draws the
// MathML, shows the words of speak --words and the parts of the data,
// plays a formula's clips in reading order with the highlight following
// them, keeps verdicts across reloads, exports them, filters and counts;
// and the page of the school formulas does all of it for every formula.
import assert from 'node:assert/strict';
import { spawnSync } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { Launch, PageUrl, pagesDir } from './browser.mjs';
import { pathToFileURL } from 'node:url';
import {
  PageData, corpusFormulas, kMissingClip, kUnscriptedClip, kUnscriptedFormula, root, schoolFormulas, templatePath,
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

// What speak --words says of a file of formulas: each formula's heard line
// by its place, and the batch's summary counts.
function WordsOf(file) {
  const run = spawnSync(join(root, 'speak'), ['--words', '--file', file], { encoding: 'utf8', maxBuffer: 1 << 26 });
  const heard = new Map();
  let where = null;
  let last = '';
  for (const line of run.stdout.split('\n')) {
    const header = /^(line \d+|formula \d+ \(line \d+, column \d+\)): /.exec(line);
    if (header || line === '') {
      if (where !== null && header) heard.set(where, last);
      if (header) [where, last] = [header[1], ''];
      continue;
    }
    last = line.replace(/^ {2}/, '');
  }
  if (where !== null) heard.set(where, last);
  const [, read, refused, silent] = /(\d+) formulas? read, (\d+) refused, (\d+) parts? silent/.exec(run.stderr);
  return { heard, read: Number(read), refused: Number(refused), silent: Number(silent) };
}

let browser;
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser?.close();
});

// A fresh profile with every request and every error recorded. The audio
// spy counts decodings and records each clip's start on the audio clock.
async function Open(name, { spyAudio = false, url = PageUrl(name) } = {}) {
  const context = await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const requests = [];
  const errors = [];
  context.on('request', (request) => requests.push(request.url()));
  if (spyAudio) await context.addInitScript(InstallAudioSpy);
  const page = await context.newPage();
  page.on('console', (message) => {
    if (message.type() === 'error') errors.push(message.text());
  });
  page.on('pageerror', (error) => errors.push(String(error)));
  await page.goto(url);
  if (name) await page.waitForSelector('body[data-ready="true"]');
  return { context, page, requests, errors };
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

describe('the data', () => {
  test('the school page is the fixture formulas with one clip missing from the bank', () => {
    const lines = readFileSync(schoolFormulas, 'utf8').split('\n').filter((line) => line !== '');
    assert.deepEqual(formulas.map((f) => f.formula), lines);
    assert.deepEqual(missingFromBank, [kMissingClip]);
    assert.ok(formulas[kMissing].parts.some((part) => part.spoken && part.clips.includes(kMissingClip)));
  });
});

describe('opening', () => {
  test('the page loads with no error and no request but its own file', async () => {
    for (const name of ['school.html', 'plain.html']) {
      const opened = await Open(name);
      const titles = await opened.page.locator('.formula h2 code').allTextContents();
      assert.equal(titles.length, name === 'school.html' ? formulas.length : formulas.length + 1);
      assert.deepEqual(titles.slice(0, formulas.length), formulas.map((f) => f.formula));
      AssertOffline(opened);
      await opened.context.close();
    }
  });

  test('the template without data says what it is', async () => {
    const opened = await Open(null, { url: pathToFileURL(templatePath).href });
    assert.match(await opened.page.locator('main').textContent(), /template of the review page/);
    AssertOffline(opened);
    await opened.context.close();
  });

  test('the summary counts formulas, silent parts, clips without words and missing clips', async () => {
    const silent = formulas.flatMap((f) => f.parts).filter((part) => !part.spoken).length;
    const cases = [
      { name: 'school.html', counts: { formulas: 9, refused: 0, silent, unscripted: 0, missing: 1, open: 9 }, play: 9 },
      // plain: no bank, so no count of missing clips and no play button; one
      // more formula, whose "+" clip has no words in its data.
      { name: 'plain.html', counts: { formulas: 10, refused: 0, silent: silent + 1, unscripted: 1, open: 10 }, play: 0 },
    ];
    for (const { name, counts, play } of cases) {
      const opened = await Open(name);
      const shown = await opened.page.$$eval('#summary [data-count]', (entries) =>
        Object.fromEntries(entries.map((entry) => [entry.dataset.count, Number(entry.textContent)])));
      assert.deepEqual(shown, { right: 0, wrong: 0, ...counts });
      assert.equal(await opened.page.locator('button.play').count(), play);
      AssertOffline(opened);
      await opened.context.close();
    }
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
  test('each formula shows its heard words and every part with its clips and words', async () => {
    const opened = await Open('school.html');
    for (const [index, formula] of formulas.entries()) {
      const card = Card(opened.page, index);
      assert.equal(await card.locator('.heard').textContent(), formula.heard);
      const rows = await card.locator('tbody tr').evaluateAll((trs) => trs.map((tr) => ({
        silent: tr.classList.contains('silent'),
        clips: tr.cells[3].querySelectorAll('code').length,
        words: tr.cells[4].textContent,
        missing: tr.cells[3].querySelectorAll('.missing').length,
      })));
      assert.deepEqual(rows, formula.parts.map((part) => ({
        silent: !part.spoken,
        clips: part.spoken ? part.clips.length : 0,
        words: part.spoken ? part.words.join(' ') : '',
        missing: part.spoken ? part.clips.filter((clip) => missingFromBank.includes(clip)).length : 0,
      })));
    }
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

  test('a clip without words shows its name in brackets, and silent parts can be hidden', async () => {
    const opened = await Open('plain.html');
    const unscripted = Card(opened.page, formulas.length);
    assert.equal(await unscripted.locator('h2 code').textContent(), kUnscriptedFormula);
    assert.equal(await unscripted.locator('.nowords').textContent(), `[${kUnscriptedClip}]`);
    await opened.page.uncheck('#show-silent');
    const shown = await opened.page.$$eval('tbody tr', (trs) =>
      trs.filter((tr) => getComputedStyle(tr).display !== 'none').length);
    // The fixture's spoken parts and the three of the unscripted formula.
    assert.equal(shown, formulas.flatMap((f) => f.parts).filter((part) => part.spoken).length + 3);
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
          const inDrawing = element.closest('.drawing') !== null;
          window.highlights.push({
            where: inDrawing ? 'drawing' : 'list',
            parts: (inDrawing ? element.dataset.part : element.dataset.row).split(' ').map(Number),
            during: window.reviewEvents.at(-1)?.part,
          });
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

  test('play sounds the parts in reading order and highlights each in the drawing and the list', async () => {
    const opened = await Open('school.html', { spyAudio: true });
    const decodedClips = new Set();
    for (const index of [kFraction, kRoot, kMissing]) {
      const formula = formulas[index];
      const played = await PlayToEnd(opened.page, index);
      const steps = SpokenSteps(formula);
      assert.deepEqual(played.events, steps.map((part) => ({ formula: index, part })));
      // Every part heard lights its row, then its elements in the drawing,
      // and nothing stays lit at the end.
      const rows = played.highlights.filter((h) => h.where === 'list');
      assert.deepEqual(rows.map((h) => h.parts[0]), steps);
      for (const lit of played.highlights) assert.ok(lit.parts.includes(lit.during), JSON.stringify(lit));
      assert.deepEqual([...new Set(played.highlights.filter((h) => h.where === 'drawing').map((h) => h.during))], steps);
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
    assert.deepEqual(stopped, { playing: 0, decodes: decodedClips.size, label: 'Play' });
    AssertOffline(opened);
    await opened.context.close();
  });
});

describe('verdicts', () => {
  async function Judge(page, index, verdict, comment) {
    await Card(page, index).locator(`button.${verdict}`).click();
    if (comment !== undefined) await Card(page, index).locator('input.comment').fill(comment);
  }

  async function ShownVerdicts(page) {
    return page.$$eval('.formula', (cards) => cards.map((card) => ({
      verdict: card.dataset.verdict,
      pressed: [...card.querySelectorAll('button[aria-pressed="true"]')].map((b) => b.dataset.verdict),
      comment: card.querySelector('input.comment').value,
    })));
  }

  async function ExportedRows(page) {
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    assert.equal(download.suggestedFilename(), `review-${school.batch}.tsv`);
    const lines = readFileSync(await download.path(), 'utf8').split('\n');
    assert.equal(lines.pop(), '');
    return lines.map((line) => line.split('\t'));
  }

  test('verdicts and comments survive a reload and are exported as TSV', async () => {
    const opened = await Open('school.html');
    const { page } = opened;
    await Judge(page, 0, 'right');
    await Judge(page, 1, 'wrong', 'se dice\tequis sobre dos');
    await Judge(page, 2, 'wrong');
    await Judge(page, 2, 'wrong');  // a second press takes the verdict back
    await Judge(page, 3, 'right');
    await Judge(page, 3, 'wrong');  // the other button replaces it
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');

    const expected = formulas.map(() => ({ verdict: '', pressed: [], comment: '' }));
    expected[0] = { verdict: 'right', pressed: ['right'], comment: '' };
    expected[1] = { verdict: 'wrong', pressed: ['wrong'], comment: 'se dice\tequis sobre dos' };
    expected[3] = { verdict: 'wrong', pressed: ['wrong'], comment: '' };
    assert.deepEqual(await ShownVerdicts(page), expected);
    const counts = await page.$$eval('#summary [data-count]', (entries) =>
      entries.filter((e) => ['right', 'wrong', 'open'].includes(e.dataset.count)).map((e) => e.textContent));
    assert.deepEqual(counts, ['1', '2', '6']);

    const rows = await ExportedRows(page);
    assert.deepEqual(rows[0], ['formula', 'verdict', 'comment', 'heard']);
    assert.deepEqual(rows.slice(1), formulas.map((formula, i) => [
      formula.formula, expected[i].verdict, expected[i].comment.replace('\t', ' '), formula.heard,
    ]));
    AssertOffline(opened, { blobs: true });
    await opened.context.close();
  });

  test('verdicts belong to their batch and to the formula they were given to', async () => {
    const opened = await Open('school.html');
    const { page } = opened;
    await Judge(page, 0, 'right', 'bien');
    // A kept verdict for another formula at the same place is not shown.
    await page.evaluate((batch) => {
      const kept = JSON.parse(localStorage.getItem(`formula-review:${batch}`));
      kept[4] = { formula: 'x+y', verdict: 'wrong', comment: 'stale' };
      localStorage.setItem(`formula-review:${batch}`, JSON.stringify(kept));
    }, school.batch);
    await page.reload();
    await page.waitForSelector('body[data-ready="true"]');
    const shown = await ShownVerdicts(page);
    assert.deepEqual([shown[0].verdict, shown[0].comment, shown[4].verdict, shown[4].comment], ['right', 'bien', '', '']);

    // Another batch's page in the same browser starts unjudged.
    await page.goto(PageUrl('plain.html'));
    await page.waitForSelector('body[data-ready="true"]');
    assert.ok((await ShownVerdicts(page)).every((card) => card.verdict === '' && card.comment === ''));
    AssertOffline(opened, { pages: [PageUrl('school.html'), PageUrl('plain.html')] });
    await opened.context.close();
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

  test('opens offline with every formula, the refused ones with their fault, counted as the reader counts', async () => {
    const words = WordsOf(corpusFormulas);
    assert.equal(corpus.formulas.length, words.read);
    const opened = await Open('corpus.html');
    const refused = await opened.page.$$eval('.formula.refused', (cards) => cards.map((card) =>
      [Number(card.dataset.index), card.querySelector('.refusal').textContent]));
    assert.equal(refused.length, words.refused);
    for (const [index, text] of refused) assert.equal(text, `Refused by the reader: ${corpus.formulas[index].error}`);
    const counts = await opened.page.$$eval('#summary [data-count]', (entries) =>
      Object.fromEntries(entries.map((entry) => [entry.dataset.count, Number(entry.textContent)])));
    assert.deepEqual(counts, {
      formulas: words.read, refused: words.refused, silent: words.silent, unscripted: 0, missing: absent.length,
      right: 0, wrong: 0, open: words.read - words.refused,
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
        card.scrollIntoView();  // laid out only near the view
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
  function InstallFastClock(scale) {
    const time = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'currentTime');
    Object.defineProperty(BaseAudioContext.prototype, 'currentTime', {
      configurable: true,
      get() { return time.get.call(this) * scale; },
    });
    const start = AudioBufferSourceNode.prototype.start;
    AudioBufferSourceNode.prototype.start = function (when = 0, ...rest) {
      return start.call(this, when / scale, ...rest);
    };
    const timeout = window.setTimeout;
    window.setTimeout = (callback, ms = 0, ...rest) => timeout(callback, ms / scale, ...rest);
  }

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
    await page.waitForSelector('body[data-ready="true"]');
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
          lit.push(element.closest('.drawing')
            ? { where: 'drawing', parts: element.dataset.part.split(' ').map(Number) }
            : { where: 'list', parts: [Number(element.dataset.row)] });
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

  test('a review of the corpus is exported with a line for every formula', async () => {
    const opened = await Open('corpus.html');
    const { page } = opened;
    const [right, wrong] = spoken;
    await Card(page, right).locator('button.right').click();
    await Card(page, wrong).locator('button.wrong').click();
    await Card(page, wrong).locator('input.comment').fill('se oye mal');
    const [download] = await Promise.all([page.waitForEvent('download'), page.click('#export')]);
    assert.equal(download.suggestedFilename(), `review-${corpus.batch}.tsv`);
    const lines = readFileSync(await download.path(), 'utf8').split('\n');
    assert.equal(lines.pop(), '');
    assert.equal(lines.length, corpus.formulas.length + 1);
    const rows = lines.slice(1).map((line) => line.split('\t'));
    assert.deepEqual(rows.map((row) => row[0]), corpus.formulas.map((f) => f.formula.replace(/[\t\r\n]+/g, ' ')));
    assert.deepEqual(rows[right], [corpus.formulas[right].formula, 'right', '', corpus.formulas[right].heard]);
    assert.deepEqual(rows[wrong], [corpus.formulas[wrong].formula, 'wrong', 'se oye mal', corpus.formulas[wrong].heard]);
    for (const [index, formula] of corpus.formulas.entries()) {
      if (formula.error) assert.deepEqual(rows[index].slice(1), ['', '', ''], formula.formula);
    }
    AssertOffline(opened, { blobs: true });
    await opened.context.close();
  });
});
