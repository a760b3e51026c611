// The review page in a real Chromium: it opens offline without errors, draws
// the MathML, shows the words and parts of the data, plays a formula's clips
// in reading order with the highlight following them, keeps verdicts across
// reloads, exports them, filters and counts. The pages come from
// make_fixture.mjs (run.sh builds them first).
import assert from 'node:assert/strict';
import { readFileSync } from 'node:fs';
import { after, before, describe, test } from 'node:test';
import { Launch, PageUrl } from './browser.mjs';
import { pathToFileURL } from 'node:url';
import { ReadFixture, templatePath } from './make_fixture.mjs';

const fixture = ReadFixture();
const formulas = fixture.formulas;
const IndexOf = (formula) => formulas.findIndex((f) => f.formula === formula);
const kFraction = IndexOf('\\frac{x}{2}=3');
const kRoot = IndexOf('\\sqrt[3]{8}=2');
const kMissing = IndexOf('2x\\le 10');
const kGapSeconds = fixture.gapMs / 1000;
const kMissingSeconds = 0.4;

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
      { name: 'school.html', counts: { formulas: 9, silent, unscripted: 0, missing: 1, open: 9 }, play: 9 },
      // plain: no bank, so no count of missing clips and no play button; one
      // more formula, whose "+" clip the script has no words for.
      { name: 'plain.html', counts: { formulas: 10, silent: silent + 1, unscripted: 1, open: 10 }, play: 0 },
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
        missing: part.spoken ? part.clips.filter((clip) => fixture.missingFromBank.includes(clip)).length : 0,
      })));
    }
    AssertOffline(opened);
    await opened.context.close();
  });

  test('a clip without words shows its name in brackets, and silent parts can be hidden', async () => {
    const opened = await Open('plain.html');
    const unscripted = Card(opened.page, formulas.length);
    assert.equal(await unscripted.locator('.nowords').textContent(), '[Znaki\\pl_new]');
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
      const present = clips.filter(({ clip }) => !fixture.missingFromBank.includes(clip));
      assert.equal(played.starts.length, present.length);
      let expected = played.starts[0].when;
      let previousPart = clips[0].part;
      let s = 0;
      for (const { part, clip } of clips) {
        if (part !== previousPart) expected += kGapSeconds;
        previousPart = part;
        if (fixture.missingFromBank.includes(clip)) {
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
    assert.equal(download.suggestedFilename(), `review-${fixture.batch}.tsv`);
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
    }, fixture.batch);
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
