// The page that compares two modules (speak --html --compare), in a real
// Chromium, on compare.html (pages.mjs): the school formulas through the
// standard module and the extended one. Each side plays on its own (the
// events name the module), takes a verdict that survives a reload, is
// exported with the module's column, imported (an export of a one-module
// page too) and merged per module; the filter waits for both verdicts.
import assert from 'node:assert/strict';
import { mkdirSync, readFileSync, writeFileSync } from 'node:fs';
import { join } from 'node:path';
import { after, before, describe, test } from 'node:test';
import { InstallFastClock, Launch, PageUrl, pagesDir } from './browser.mjs';
import { Speak, kExtendedModule, schoolFormulas } from './pages.mjs';

// The page's data: the head, and each formula's entry with its detail
// (whose sides, the parts of each reading, are `readings`).
function CompareData(path) {
  const html = readFileSync(path, 'utf8');
  const Island = (id) => html.slice(html.lastIndexOf(`id="${id}">`) + id.length + 6).split('</script>')[0];
  const lines = Island('review-formulas').split('\n').filter((line) => line !== '');
  const formulas = [];
  for (let i = 0; i < lines.length; i += 2) {
    const detail = JSON.parse(lines[i + 1]);
    const entry = JSON.parse(lines[i]);
    formulas.push({ ...entry, readings: entry.same ? [detail.sides[0], detail.sides[0]] : detail.sides });
  }
  return { ...JSON.parse(Island('review-data')), formulas };
}

const compare = CompareData(join(pagesDir, 'compare.html'));
const formulas = compare.formulas;
const kIds = compare.modules.map((module) => module.id);
const differ = formulas.flatMap((formula, index) => (formula.same ? [] : [index]));
const same = formulas.flatMap((formula, index) => (formula.same ? [index] : []));
const kRoot = formulas.findIndex((formula) => formula.formula === '\\sqrt[3]{8}=2');

let browser;
before(async () => {
  browser = await Launch();
});
after(async () => {
  await browser?.close();
});

async function Open({ context, fast = false, url = PageUrl('compare.html') } = {}) {
  const opened = context ?? await browser.newContext({ viewport: { width: 1280, height: 1000 } });
  const errors = [];
  const requests = [];
  opened.on('request', (request) => requests.push(request.url()));
  if (fast) await opened.addInitScript(InstallFastClock, 20);
  const page = await opened.newPage();
  page.on('pageerror', (error) => errors.push(String(error)));
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  await page.goto(url);
  await Ready(page);
  return { context: opened, page, errors, requests };
}

async function Ready(page) {
  await page.waitForSelector('body[data-ready="true"]');
  await page.evaluate(() => window.reviewPage.renderAll());
}

function AssertClean(opened) {
  assert.deepEqual(opened.requests.filter((url) => url !== PageUrl('compare.html') && !url.startsWith('blob:')), []);
  assert.deepEqual(opened.errors, []);
}

const Side = (page, index, side) => page.locator('.formula').nth(index).locator(`.side[data-side="${side}"]`);

async function Judge(page, index, side, verdict, comment) {
  if (verdict) await Side(page, index, side).locator(`button.${verdict}`).click();
  if (comment !== undefined) await Side(page, index, side).locator('input.comment').fill(comment);
}

// Each card's verdicts, side by side, as the page shows and keeps them.
const Verdicts = (page) => page.$$eval('.formula', (cards) => cards.map((card) => [
  card.getAttribute('data-verdict-0'), card.getAttribute('data-verdict-1')]));

const Counts = (page) => page.$$eval('[data-count]', (entries) =>
  Object.fromEntries(entries.map((entry) => [entry.dataset.count, Number(entry.value)])));

let exports = 0;
async function Exported(page, button = '#export') {
  const [download] = await Promise.all([page.waitForEvent('download'), page.click(button)]);
  mkdirSync(join(pagesDir, 'exports'), { recursive: true });
  const path = join(pagesDir, 'exports', `compare-${++exports}-${download.suggestedFilename()}`);
  await download.saveAs(path);
  const lines = readFileSync(path, 'utf8').replace(/^\uFEFF/, '').split('\r\n');
  assert.equal(lines.pop(), '');
  return { path, rows: lines.map((line) => line.split('\t')) };
}

async function Import(page, paths) {
  await page.setInputFiles('#import-files', paths);
  await page.waitForSelector(`#reviews .review >> nth=${paths.length - 1}`);
}

describe('a page that compares two modules', () => {
  test('the two readings side by side, named by module; a reading both share is shown once', async () => {
    assert.deepEqual(kIds, ['estándar', 'ampliado']);
    assert.ok(differ.length >= 3 && same.length >= 3, `${differ.length} differ, ${same.length} alike`);
    const opened = await Open();
    const shown = await opened.page.$$eval('.formula', (cards) => cards.map((card) =>
      [...card.querySelectorAll('.side')].map((side) => side.querySelector('.heard').textContent)));
    assert.deepEqual(shown, formulas.map((formula) =>
      (formula.same ? [formula.sides[0].heard] : formula.sides.map((side) => side.heard))));
    assert.match(await Side(opened.page, same[0], 0).locator('h3').textContent(), /^Los dos módulos leen igual/);
    assert.match(await Side(opened.page, kRoot, 1).locator('h3').textContent(), /^ampliado .*extended\/tutorlang\.dll/);
    assert.equal(await Side(opened.page, kRoot, 1).locator('.heard').textContent(), 'raíz cúbica de ocho igual a dos');
    AssertClean(opened);
    await opened.context.close();
  });

  test('each side plays its own reading, the events naming its module, and lights its own words', async () => {
    const opened = await Open({ fast: true });
    const { page } = opened;
    for (const side of [1, 0]) {
      await page.evaluate(() => {
        window.reviewEvents.length = 0;
        window.lit = [];
        window.watch?.disconnect();
        window.watch = new MutationObserver((records) => {
          for (const record of records) {
            if (record.target.classList.contains('playing') && record.target.classList.contains('said'))
              window.lit.push(Number(record.target.closest('.side').dataset.side));
          }
        });
        window.watch.observe(document.getElementById('formulas'), { subtree: true, attributes: true, attributeFilter: ['class'] });
      });
      await Side(page, kRoot, side).locator('button.play').click();
      await page.waitForFunction(() => document.querySelector('.side.is-playing') !== null);
      await page.waitForFunction(() => document.querySelector('.is-playing') === null, null, { timeout: 30000 });
      const played = await page.evaluate(() => ({ events: window.reviewEvents.slice(), lit: window.lit }));
      const steps = formulas[kRoot].readings[side].parts.flatMap((part, i) => (part.clips?.length ? [i] : []));
      assert.deepEqual(played.events, steps.map((part) => ({ formula: kRoot, side: kIds[side], part })));
      assert.ok(played.lit.length > 0 && played.lit.every((litSide) => litSide === side), JSON.stringify(played.lit));
    }
    AssertClean(opened);
    await opened.context.close();
  });

  test('a verdict on each side survives a reload; one verdict serves a reading both share; the counts are per module', async () => {
    const opened = await Open();
    const { page } = opened;
    const [a, b] = differ;
    await Judge(page, a, 0, 'wrong', 'se dice «raíz cúbica»');
    await Judge(page, a, 1, 'right');
    await Judge(page, b, 1, 'right');
    await Judge(page, same[0], 0, 'right');
    await page.reload();
    await Ready(page);
    const expected = formulas.map(() => ['', '']);
    expected[a] = ['wrong', 'right'];
    expected[b] = ['', 'right'];
    expected[same[0]] = ['right', 'right'];
    assert.deepEqual(await Verdicts(page), expected);
    assert.equal(await Side(page, a, 0).locator('input.comment').inputValue(), 'se dice «raíz cúbica»');
    const counts = await Counts(page);
    assert.deepEqual([counts['right-0'], counts['wrong-0'], counts['right-1'], counts['wrong-1']], [1, 1, 3, 0]);
    assert.match(await page.locator('#by-module').textContent(), /^estándar correcto en 1, .*; ampliado correcto en 3,/);
    AssertClean(opened);
    await opened.context.close();
  });

  test('the filter keeps a formula in view until both modules\' readings are judged', async () => {
    const opened = await Open();
    const { page } = opened;
    const Visible = () => page.$$eval('.formula', (cards) =>
      cards.flatMap((card, i) => (getComputedStyle(card).display === 'none' ? [] : [i])));
    await page.check('#only-open');
    await Judge(page, differ[0], 0, 'right');
    assert.ok((await Visible()).includes(differ[0]));
    await Judge(page, differ[0], 1, 'wrong');
    await Judge(page, same[0], 0, 'wrong');  // one verdict for both
    assert.deepEqual(await Visible(), formulas.map((_, i) => i).filter((i) => i !== differ[0] && i !== same[0]));
    await page.uncheck('#only-open');
    assert.equal((await Visible()).length, formulas.length);
    AssertClean(opened);
    await opened.context.close();
  });

  test('the export has a line per formula and module, the module in its own column', async () => {
    const opened = await Open();
    const { page } = opened;
    await page.fill('#reviewer', 'Ana');
    await Judge(page, kRoot, 1, 'right', 'así se dice');
    await Judge(page, same[0], 0, 'wrong');
    const { rows } = await Exported(page);
    assert.deepEqual(rows[0], ['archivo', 'número', 'línea', 'fórmula', 'módulo', 'valoración', 'comentario', 'se oye', 'motivo', 'revisor']);
    assert.deepEqual(rows.slice(1).map((row) => [row[1], row[4]]),
      formulas.flatMap((formula) => kIds.map((id) => [String(formula.n), id])));
    const Row = (index, side) => rows[1 + 2 * index + side];
    assert.deepEqual(Row(kRoot, 1).slice(3, 10), [formulas[kRoot].formula, 'ampliado', 'correcto', 'así se dice',
      formulas[kRoot].sides[1].heard, '', 'Ana']);
    assert.deepEqual(Row(kRoot, 0).slice(4, 8), ['estándar', '', '', formulas[kRoot].sides[0].heard]);
    assert.deepEqual([Row(same[0], 0)[5], Row(same[0], 1)[5]], ['incorrecto', 'incorrecto']);
    AssertClean(opened);
    await opened.context.close();
  });

  test('an export of the one-module page, without the module\'s column, is read as verdicts on the first module', async () => {
    const old = join(pagesDir, 'exports', 'one-module.tsv');
    mkdirSync(join(pagesDir, 'exports'), { recursive: true });
    const header = ['archivo', 'número', 'línea', 'fórmula', 'valoración', 'comentario', 'se oye', 'motivo', 'revisor'];
    const Line = (index, verdict, comment) => [compare.file, formulas[index].n, formulas[index].line, formulas[index].formula,
      verdict, comment, formulas[index].sides[0].heard, '', 'Luis'];
    writeFileSync(old, `\uFEFF${[header, Line(kRoot, 'incorrecto', 'suena «raíz tres»'), Line(differ[1], 'correcto', '')]
      .map((row) => row.join('\t')).join('\r\n')}\r\n`);
    const opened = await Open();
    const { page } = opened;
    await Import(page, [old]);
    assert.match(await page.locator('#reviews .review').textContent(), /^Luis .*2 valoraciones de esta página, de una página de un solo módulo: tomadas como de estándar/);
    await page.click('#reviews button.adopt');
    const expected = formulas.map(() => ['', '']);
    expected[kRoot] = ['wrong', ''];
    expected[differ[1]] = ['right', ''];
    assert.deepEqual(await Verdicts(page), expected);
    assert.equal(await Side(page, kRoot, 0).locator('input.comment').inputValue(), 'suena «raíz tres»');
    AssertClean(opened);
    await opened.context.close();
  });

  test('two reviews merged agree or differ module by module', async () => {
    async function Review(name, verdicts) {
      const opened = await Open();
      await opened.page.fill('#reviewer', name);
      for (const [index, side, verdict] of verdicts) await Judge(opened.page, index, side, verdict);
      const exported = await Exported(opened.page);
      await opened.context.close();
      return exported;
    }
    const [a, b] = differ;
    // On a: both say the extended reading is right, and differ on the standard one.
    const ana = await Review('Ana', [[a, 0, 'wrong'], [a, 1, 'right'], [b, 1, 'right']]);
    const luis = await Review('Luis', [[a, 0, 'right'], [a, 1, 'right'], [b, 1, 'right']]);
    const opened = await Open();
    const { page } = opened;
    await Import(page, [ana.path, luis.path]);
    const agreements = await page.$$eval('.formula', (cards) => cards.map((card) => card.dataset.agreement ?? ''));
    const expected = formulas.map(() => '');
    expected[a] = 'disagree';
    expected[b] = 'agree';
    assert.deepEqual(agreements, expected);
    assert.deepEqual(await Side(page, a, 0).locator('.others li').allTextContents(), ['Ana: Incorrecto', 'Luis: Correcto']);
    assert.deepEqual(await Side(page, a, 1).locator('.others li').allTextContents(), ['Ana: Correcto', 'Luis: Correcto']);
    const merged = await Exported(page, '#export-merged');
    assert.deepEqual(merged.rows[0].slice(0, 5), ['archivo', 'número', 'línea', 'fórmula', 'módulo']);
    const Row = (index, side) => merged.rows.find((row) => row[1] === String(formulas[index].n) && row[4] === kIds[side]);
    assert.deepEqual(Row(a, 0).slice(5), ['', '', 'incorrecto', '', 'correcto', '', 'no', formulas[a].sides[0].heard]);
    assert.deepEqual(Row(a, 1).slice(5), ['', '', 'correcto', '', 'correcto', '', 'sí', formulas[a].sides[1].heard]);
    AssertClean(opened);
    await opened.context.close();
  });

  test('a formula whose text changed offers each side\'s old verdict where it now stands, taken or declined side by side', async () => {
    // The school formulas compared, written again with one added at the top
    // and two changed: one both modules read alike, one they read apart.
    const folder = join(pagesDir, 'editions', 'compare-changed');
    mkdirSync(folder, { recursive: true });
    const file = join(folder, 'ejercicios.txt');
    const pageFile = join(folder, 'ejercicios.html');
    const Write = (lines) => {
      writeFileSync(file, `${lines.join('\n')}\n`);
      Speak(['--html', pageFile, '--compare', kExtendedModule, '--file', file]);
    };
    const lines = readFileSync(schoolFormulas, 'utf8').trim().split('\n');
    const kShared = lines.indexOf('\\sqrt{16}=4');
    assert.ok(same.includes(kShared) && differ.includes(kRoot));
    Write(lines);
    const opened = await Open({ url: PageUrl('editions/compare-changed/ejercicios.html') });
    const { page } = opened;
    await Judge(page, 0, 0, 'right');  // kept as it is: where the others moved is found from it
    await Judge(page, kShared, 0, 'right');
    await Judge(page, kRoot, 0, 'wrong', 'se dice «raíz cúbica»');
    await Judge(page, kRoot, 1, 'right');
    const changed = [...lines];
    changed[kShared] = '\\sqrt{25}=5';
    changed[kRoot] = '\\sqrt[3]{27}=3';
    Write(['y=2', ...changed]);
    await page.reload();
    await Ready(page);
    const [shared, root] = [kShared + 1, kRoot + 1];
    const Offers = () => page.$$eval('.offer', (found) => found.map((offer) =>
      [Number(offer.closest('.formula').dataset.index), Number(offer.closest('.side').dataset.side), offer.textContent]));
    const offered = await Offers();
    assert.deepEqual(offered.map(([index, side]) => [index, side]), [[shared, 0], [root, 0], [root, 1]]);
    assert.match(offered[0][2], /sqrt\{16\}=4.*Correcto/);
    assert.match(offered[1][2], /sqrt\[3\]\{8\}=2.*Incorrecto, «se dice «raíz cúbica»»/);
    assert.match(offered[2][2], /sqrt\[3\]\{8\}=2.*Correcto/);
    assert.deepEqual((await Verdicts(page)).slice(0, root + 1),
      [['', ''], ['right', 'right'], ...Array(shared - 2).fill(['', '']), ['', ''], ['', '']]);
    await Side(page, shared, 0).locator('button.take-offer').click();
    await Side(page, root, 0).locator('button.take-offer').click();
    await Side(page, root, 1).locator('button.drop-offer').click();
    const expected = [['right', 'right'], ['wrong', '']];
    assert.deepEqual((await Verdicts(page)).slice(shared, root + 1), expected);
    // Taken and declined for good: nothing is offered again.
    await page.reload();
    await Ready(page);
    assert.deepEqual((await Verdicts(page)).slice(shared, root + 1), expected);
    assert.equal(await Side(page, root, 0).locator('input.comment').inputValue(), 'se dice «raíz cúbica»');
    assert.deepEqual(await Offers(), []);
    await opened.context.close();
  });

  test('a long batch compared is pages and an index that counts each module\'s verdicts', async () => {
    const context = await browser.newContext();
    const page = await context.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(String(error)));
    await page.goto(PageUrl('compare-long-2.html'));
    await page.waitForSelector('body[data-ready="true"]');
    assert.deepEqual(await page.locator('#pages a').allTextContents(), ['Índice', '← Anterior']);
    await page.locator('.side[data-side="0"] button.wrong').click();  // y: both modules read it alike
    await page.click('#pages a:text("Índice")');
    await page.waitForSelector('body[data-ready="true"]');
    const items = await page.locator('main li').allTextContents();
    assert.match(items[0], /en este navegador: estándar 0 correctas, 0 incorrectas; ampliado 0 correctas, 0 incorrectas$/);
    assert.match(items[1], /^Página 2: fórmulas 10\.001 a 10\.001 .*estándar 0 correctas, 1 incorrecta; ampliado 0 correctas, 1 incorrecta$/);
    await page.click('main li a >> nth=0');
    await page.waitForSelector('body[data-ready="true"]');
    assert.equal(await page.locator('.formula').count(), 10000);
    assert.ok(await page.locator('.formula[data-rendered]').count() < 40);
    assert.deepEqual(errors, []);
    await context.close();
  });
});
