// The review pages the browser tests open, every one written by the reader
// (speak --html) from LaTeX-like lines or MathML:
//
//   node pages.mjs BANK EXTENDED_BANK OUT
//
// writes into OUT:
//   school.html  the nine school formulas of fixture/school.txt with the
//                bank BANK less one recording (kMissingClip), so that the
//                page shows a missing clip
//   plain.html   the same and two more formulas, the second refused,
//                without a bank; the
//                recording script has words for every clip the module
//                says, so the words of one clip are taken out of this
//                page's data to show a clip without words
//   corpus.html  the school formulas of tests/reader/data/
//                school_formulas.xml with the whole bank
//   curso-a/ejercicios.html, curso-b/ejercicios.html
//                two files of one name (kSameName) in two folders, the
//                school formulas in both, each with its page
//   long.html    the index of a batch one formula longer than a page
//                holds (kLongCount), and its pages long-1.html and
//                long-2.html
//   compare.html the school formulas read through the standard module and
//                the extended one (kExtendedModule), with BANK and
//                EXTENDED_BANK in one (compare-bank/: the extended bank's
//                recordings over the standard bank's); compare-long.html
//                the index of the long batch compared, and its two pages
// BANK-missing/ is BANK without kMissingClip.
import { execFileSync } from 'node:child_process';
import { cpSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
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
// The formula of plain.html that the reader refuses.
export const kRefusedFormula = '\\frac{1}{';
export const kSameName = 'ejercicios.txt';
export const kSameNameFolders = ['curso-a', 'curso-b'];
// One more than a page holds (kFormulasPerPage in reader/output/review_page.h).
export const kLongCount = 10001;

// The three data elements of a page the reader wrote, after the template's
// comment that names them too.
function Islands(html) {
  const Find = (id, from) => {
    const open = html.indexOf(`id="${id}">`, from);
    if (open < 0) return null;
    const begin = open + id.length + 6;
    return { begin, end: html.indexOf('</script>', begin) };
  };
  const head = Find('review-data', html.lastIndexOf('id="review-data">'));
  return { head, formulas: Find('review-formulas', head.end), end: Find('review-end', head.end) };
}

const Text = (html, island) => html.slice(island.begin, island.end);

// The data of a page written by the reader, in one object: the head and
// the end's fields, `clips` (each clip's words and recording), and
// `formulas`, each its entry and its detail together.
export function PageData(path) {
  const html = readFileSync(path, 'utf8');
  const islands = Islands(html);
  const head = JSON.parse(Text(html, islands.head));
  const end = JSON.parse(Text(html, islands.end));
  const lines = islands.formulas ? Text(html, islands.formulas).split('\n').filter((line) => line !== '') : [];
  const formulas = [];
  for (let i = 0; i < lines.length; i += 2) formulas.push({ ...JSON.parse(lines[i]), ...JSON.parse(lines[i + 1]) });
  // A part's defaults, as the page reads them: silent without clips, its
  // element's own list without a slot.
  for (const part of formulas.flatMap((formula) => formula.parts ?? [])) {
    part.spoken = part.clips !== undefined;
    part.slot ??= 'own';
  }
  const clips = Object.fromEntries(Object.entries(end.words ?? {}).map(([clip, words]) =>
    [clip, { words, wav: end.wav ? end.wav[clip] : undefined }]));
  return { ...head, ...end, clips, formulas };
}

// The page's data elements as they are, for a page of the same data that
// draws nothing.
export function DataElements(path) {
  const html = readFileSync(path, 'utf8');
  return Object.values(Islands(html)).filter(Boolean)
    .map((island) => html.slice(html.lastIndexOf('<script', island.begin), island.end + '</script>'.length)).join('\n');
}

// The page's data written back: the entry fields in the entry, the others
// in the detail, each clip's words in the end.
function ReplaceData(path, data) {
  const html = readFileSync(path, 'utf8');
  const islands = Islands(html);
  const kEntry = ['n', 'line', 'where', 'formula', 'heard', 'marked', 'error', 'code'];
  const Json = (value) => JSON.stringify(value).replace(/</g, '\\u003c');
  const lines = data.formulas.flatMap((formula) => {
    const entry = Object.fromEntries(kEntry.filter((key) => key in formula).map((key) => [key, formula[key]]));
    const detail = Object.fromEntries(Object.keys(formula).filter((key) => !kEntry.includes(key)).map((key) => [key, formula[key]]));
    return [Json(entry), Json(detail)];
  });
  const end = JSON.parse(Text(html, islands.end));
  end.words = Object.fromEntries(Object.entries(data.clips).map(([clip, { words }]) => [clip, words]));
  end.summary.unscripted = Object.keys(end.words).filter((clip) => end.words[clip] === null);
  writeFileSync(path, html.slice(0, islands.formulas.begin) + `\n${lines.join('\n')}\n` +
    html.slice(islands.formulas.end, islands.end.begin) + Json(end) + html.slice(islands.end.end));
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
  writeFileSync(formulas, `${readFileSync(schoolFormulas, 'utf8')}${kUnscriptedFormula}\n${kRefusedFormula}\n`);
  const page = join(out, 'plain.html');
  Speak(['--html', page, '--file', formulas], { status: [2] });
  const data = PageData(page);
  data.clips[kUnscriptedClip].words = null;
  const formula = data.formulas.find((f) => f.formula === kUnscriptedFormula);
  formula.heard = formula.heard.replace(' más ', ` [${kUnscriptedClip}] `);
  for (const piece of formula.said) piece.words = piece.words === 'más' ? `[${kUnscriptedClip}]` : piece.words;
  ReplaceData(page, data);
}

// The corpus has formulas the reader refuses (subscripts, sums, tables):
// the batch ends with status 2, and the page shows them refused.
function WriteCorpus(bank, out) {
  Speak(['--html', join(out, 'corpus.html'), '--clips', bank, '--file', corpusFormulas], { status: [2] });
}

// Two files of one name in two folders, each with its page beside it.
function WriteSameNames(out) {
  for (const folder of kSameNameFolders) {
    mkdirSync(join(out, folder), { recursive: true });
    const formulas = join(out, folder, kSameName);
    writeFileSync(formulas, readFileSync(schoolFormulas, 'utf8'));
    Speak(['--html', join(out, folder, 'ejercicios.html'), '--file', formulas]);
  }
}

export const kExtendedModule = join(process.env.BUILD_DIR ?? join(root, 'build'), 'bin/extended/tutorlang.dll');

// Both modules' readings of the school formulas, with a bank that holds
// the clips of both.
function WriteCompare(bank, extendedBank, out) {
  const both = join(out, '..', 'compare-bank');
  rmSync(both, { recursive: true, force: true });
  cpSync(bank, both, { recursive: true });
  cpSync(extendedBank, both, { recursive: true });
  Speak(['--html', join(out, 'compare.html'), '--compare', kExtendedModule, '--clips', both, '--file', schoolFormulas]);
  // The long batch's formulas (WriteLong), compared: an index and two pages.
  Speak(['--html', join(out, 'compare-long.html'), '--compare', kExtendedModule, '--file', join(out, 'long.txt')]);
}

// A batch one formula longer than a page holds: an index and two pages.
function WriteLong(out) {
  const formulas = join(out, 'long.txt');
  writeFileSync(formulas, Array.from({ length: kLongCount }, (_, i) => (i === kLongCount - 1 ? 'y' : 'x')).join('\n') + '\n');
  Speak(['--html', join(out, 'long.html'), '--file', formulas]);
}

if (process.argv[1] === fileURLToPath(import.meta.url)) {
  const [bank, extendedBank, out] = process.argv.slice(2).map((path) => resolve(path));
  if (!bank || !extendedBank || !out) {
    process.stderr.write('usage: node pages.mjs BANK EXTENDED_BANK OUT\n');
    process.exit(2);
  }
  mkdirSync(out, { recursive: true });
  WriteSchool(bank, out);
  WritePlain(out);
  WriteCorpus(bank, out);
  WriteSameNames(out);
  WriteLong(out);
  WriteCompare(bank, extendedBank, out);
}
