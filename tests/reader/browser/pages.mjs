// The review pages the browser tests open, every one written by the reader
// (speak --html) from LaTeX-like lines or MathML:
//
//   node pages.mjs BANK OUT
//
// writes into OUT:
//   school.html  the nine school formulas of fixture/school.txt with the
//                bank BANK less one recording (kMissingClip), so that the
//                page shows a missing clip
//   plain.html   the same and one more formula, without a bank; the
//                recording script has words for every clip the module
//                says, so the words of one clip are taken out of this
//                page's data to show a clip without words
//   corpus.html  the school formulas of tests/reader/data/
//                school_formulas.xml with the whole bank
//   big.html     1,000 formulas (the corpus's spoken ones, again and
//                again) with the whole bank, and the time speak took
//   floor.html   big.html's data in a page that runs and draws nothing:
//                the floor of the load-time measurement
// BANK-missing/ is BANK without kMissingClip.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, statSync, writeFileSync } from 'node:fs';
import { dirname, join, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';

const here = dirname(fileURLToPath(import.meta.url));
export const root = resolve(here, '../../..');
export const templatePath = join(root, 'reader/output/review_page.html');
export const schoolFormulas = join(here, 'fixture/school.txt');
export const corpusFormulas = join(root, 'tests/reader/data/school_formulas.xml');
export const kMissingClip = 'Znaki\\menr';
// The formula of plain.html whose "+" has no words there.
export const kUnscriptedFormula = 'x+1';
export const kUnscriptedClip = 'Znaki\\pl';
export const bigCount = 1000;

const kIslandOpen = '<script type="application/json" id="review-data">';

// The data of a page written by the reader: its last data island (the
// template's comment shows one too).
export function PageData(path) {
  const html = readFileSync(path, 'utf8');
  const begin = html.lastIndexOf(kIslandOpen);
  const end = html.indexOf('</script>', begin);
  return JSON.parse(html.slice(begin + kIslandOpen.length, end));
}

function ReplaceData(path, data) {
  const html = readFileSync(path, 'utf8');
  const begin = html.lastIndexOf(kIslandOpen) + kIslandOpen.length;
  const end = html.indexOf('</script>', begin);
  const json = JSON.stringify(data).replace(/</g, '\\u003c');
  writeFileSync(path, html.slice(0, begin) + json + html.slice(end));
}

// The reader through its launcher (the build's BUILD_DIR is kept); its
// standard output.
export function Speak(args, { status = [0] } = {}) {
  try {
    return execFileSync(join(root, 'speak'), args, { encoding: 'utf8', maxBuffer: 1 << 28, stdio: ['ignore', 'pipe', 'pipe'] });
  } catch (error) {
    if (error.status !== null && status.includes(error.status)) return error.stdout;
    throw new Error(`speak ${args.join(' ')}: status ${error.status}\n${error.stderr}`);
  }
}

// A clip's file in a bank: "Bukvi\x_b" is BANK/Bukvi/x_b.wav.
function ClipFile(bank, clip) {
  const cut = clip.indexOf('\\');
  return join(bank, clip.slice(0, cut), `${clip.slice(cut + 1)}.wav`);
}

function WriteSchool(bank, out) {
  const missing = `${bank}-missing`;
  rmSync(missing, { recursive: true, force: true });
  cpSync(bank, missing, { recursive: true });
  rmSync(ClipFile(missing, kMissingClip));
  Speak(['--html', join(out, 'school.html'), '--clips', missing, '--file', schoolFormulas]);
}

function WritePlain(out) {
  const formulas = join(out, 'plain.txt');
  writeFileSync(formulas, `${readFileSync(schoolFormulas, 'utf8')}${kUnscriptedFormula}\n`);
  const page = join(out, 'plain.html');
  Speak(['--html', page, '--file', formulas]);
  const data = PageData(page);
  const formula = data.formulas.find((f) => f.formula === kUnscriptedFormula);
  for (const part of formula.parts) {
    if (part.spoken) part.words = part.words.map((words, i) => (part.clips[i] === kUnscriptedClip ? null : words));
  }
  formula.heard = formula.heard.replace(' más ', ` [${kUnscriptedClip}] `);
  ReplaceData(page, data);
}

// The corpus has formulas the reader refuses (subscripts, sums, tables):
// the batch ends with status 2, and the page shows them refused.
function WriteCorpus(bank, out) {
  Speak(['--html', join(out, 'corpus.html'), '--clips', bank, '--file', corpusFormulas], { status: [2] });
}

function WriteBig(bank, out) {
  const spoken = PageData(join(out, 'corpus.html')).formulas.filter((f) => !f.error).map((f) => f.formula);
  const lines = Array.from({ length: bigCount }, (_, i) => spoken[i % spoken.length]);
  const formulas = join(out, 'big.txt');
  writeFileSync(formulas, `${lines.join('\n')}\n`);
  const page = join(out, 'big.html');
  Speak(['--flat', 'x']);  // wine started, so that the time is speak's own
  const started = performance.now();
  Speak(['--html', page, '--clips', bank, '--file', formulas]);
  const seconds = (performance.now() - started) / 1000;
  const mib = (statSync(page).size / 1048576).toFixed(1);
  console.log(`speak --html: ${bigCount} formulas with a ${Object.keys(PageData(page).clips).length}-clip bank ` +
    `written in ${seconds.toFixed(2)} s (${mib} MiB)`);
  const html = readFileSync(page, 'utf8');
  const island = html.slice(html.lastIndexOf(kIslandOpen), html.indexOf('</script>', html.lastIndexOf(kIslandOpen)) + 9);
  writeFileSync(join(out, 'floor.html'),
    `<!DOCTYPE html><html lang="en"><head><meta charset="utf-8"><title>floor</title></head><body>${island}</body></html>`);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [bank, out] = process.argv.slice(2).map((path) => resolve(path));
  if (!bank || !out) {
    process.stderr.write('usage: node pages.mjs BANK OUT\n');
    process.exit(2);
  }
  mkdirSync(out, { recursive: true });
  WriteSchool(bank, out);
  WritePlain(out);
  WriteCorpus(bank, out);
  WriteBig(bank, out);
}
