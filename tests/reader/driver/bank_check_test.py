#!/usr/bin/env python3
"""speak --check-bank through the repository's launcher against an existing
build: a bank the test writes, a tone for every clip of a small inventory
and one fault of each kind planted in it, and the placeholder bank of
tools/voice-bank.sh, which must pass; the same for the extended module's
bank, which the standard module's lacks.

usage: bank_check_test.py REPO_ROOT BUILD_DIR
"""
import math
import os
import re
import struct
import subprocess
import sys
import tempfile
import unittest
import wave

ROOT, BUILD = sys.argv[1], sys.argv[2]
del sys.argv[1:3]
PROBES = ["--letters", "a/", "--magnitudes", "0"]  # "/" gives a clip that cannot be a file


def speak(*arguments):
    environment = dict(os.environ, BUILD_DIR=BUILD)
    return subprocess.run([os.path.join(ROOT, "speak"), *arguments], env=environment,
                          capture_output=True, text=True, timeout=300)


def write_wav(path, frames, rate=22050, channels=1):
    """frames: per frame, a value per channel in fractions of full scale."""
    with wave.open(path, "wb") as out:
        out.setnchannels(channels)
        out.setsampwidth(2)
        out.setframerate(rate)
        out.writeframes(b"".join(
            struct.pack("<" + "h" * channels,
                        *(max(-32768, min(32767, round(v * 32768))) for v in frame))
            for frame in frames))


def tone(seconds, amplitude=0.25, rate=22050, channels=1, lead=0.0, trail=0.0, boost=None):
    """A 440 Hz tone with `lead` and `trail` seconds of silence around it;
    `boost` = (from, to, factor) drives a stretch of it past full scale."""
    frames = [[0.0] * channels for _ in range(round(lead * rate))]
    for i in range(round(seconds * rate)):
        value = amplitude * math.sin(2 * math.pi * 440 * i / rate)
        if boost and boost[0] <= i / rate < boost[1]:
            value *= boost[2]
        frames.append([value] * channels)
    frames += [[0.0] * channels for _ in range(round(trail * rate))]
    return frames


class SyntheticBank(unittest.TestCase):
    # clip, what is wrong with its file (None: no file), the fault reported,
    # worst first; the two loudness faults by how far past the bound.
    PLANTED = [
        ("Znaki\\pl", None, "missing"),
        ("Znaki\\mi", "garbage", "unreadable"),
        ("Znaki\\mu", "stereo 44100 Hz", "format"),
        ("Znaki\\di", "no samples", "empty"),
        ("Znaki\\equal", "zeros", "silent"),
        ("Znaki\\bol", "flat tops", "clipped"),
        ("Znaki\\men", "4 s", "too long"),
        ("Znaki\\st", "300 ms before", "leading silence"),
        ("Znaki\\ot", "300 ms after", "trailing silence"),
        ("Znaki\\iz", "20 dB down", "loudness"),
        ("Znaki\\koren2", "8 dB up", "loudness"),
    ]

    def plant(self, path, fault):
        if fault == "garbage":
            with open(path, "wb") as out:
                out.write(b"not a recording")
        elif fault == "stereo 44100 Hz":
            write_wav(path, tone(0.3, rate=44100, channels=2), rate=44100, channels=2)
        elif fault == "no samples":
            write_wav(path, [])
        elif fault == "zeros":
            write_wav(path, tone(0.3, amplitude=0))
        elif fault == "flat tops":
            write_wav(path, tone(0.3, boost=(0.1, 0.105, 8)))
        elif fault == "4 s":
            write_wav(path, tone(4))
        elif fault == "300 ms before":
            write_wav(path, tone(0.3, lead=0.3))
        elif fault == "300 ms after":
            write_wav(path, tone(0.3, trail=0.3))
        elif fault == "20 dB down":
            write_wav(path, tone(0.3, amplitude=0.025))
        elif fault == "8 dB up":
            write_wav(path, tone(0.3, amplitude=0.25 * 10 ** (8 / 20)))

    def make_bank(self, bank):
        script = speak("--script", *PROBES)
        self.assertEqual(script.returncode, 0, script.stderr)
        planted = {clip: fault for clip, fault, _ in self.PLANTED}
        good = tone(0.3)
        clips = 0  # those that can be files
        for line in script.stdout.splitlines()[1:]:
            clip, _, file, _ = line.split("\t")
            clips += 1 if file else 0
            if not file or (clip in planted and planted[clip] is None):
                continue
            path = os.path.join(bank, *file.split("/"))
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if clip in planted:
                self.plant(path, planted[clip])
            else:
                write_wav(path, good)
        self.assertTrue(all(clip in script.stdout for clip in planted))
        return clips

    def test_one_fault_of_each_kind_is_found_and_listed_worst_first(self):
        with tempfile.TemporaryDirectory() as bank:
            clips = self.make_bank(bank)
            result = speak("--check-bank", bank, *PROBES)
        self.assertEqual(result.returncode, 1, result.stderr)
        lines = result.stdout.splitlines()
        self.assertEqual(lines[0].split(), ["fault", "clip", "file", "measured", "bound"])
        rows = [re.split(r" {2,}", line) for line in lines[1:1 + len(self.PLANTED)]]
        self.assertEqual([(row[0], row[1]) for row in rows],
                         [(fault, clip) for clip, _, fault in self.PLANTED])
        by_clip = {row[1]: row[2:] for row in rows}
        self.assertEqual(by_clip["Znaki\\pl"], ["Znaki\\pl.wav", "no file"])
        # a name that no file can carry is no fault of the bank: listed once
        self.assertIn(" cannot be files on Windows: no bank can hold them, the host cannot play "
                      "them\n", result.stdout)
        self.assertIn("\n  unsafe name: Bukvi\\/_b (it holds a character refused in file names)\n",
                      result.stdout)
        self.assertIn("\n  unsafe name: M_MN_O\\00/_1 (", result.stdout)  # "/" as a root's index
        self.assertEqual(by_clip["Znaki\\mi"][1], "it is not a RIFF/WAVE file")
        self.assertEqual(by_clip["Znaki\\mu"][1:],
                         ["stereo, 16-bit PCM, 44100 Hz", "the bank's: mono, 16-bit PCM, 22050 Hz"])
        self.assertEqual(by_clip["Znaki\\di"][1], "no samples")
        self.assertRegex(by_clip["Znaki\\bol"][1], r"^\d+ samples at full scale$")
        self.assertEqual(by_clip["Znaki\\men"][1:], ["4.00 s", "at most 3 s"])
        self.assertEqual(by_clip["Znaki\\st"][1:], ["300 ms", "at most 60 ms"])
        self.assertEqual(by_clip["Znaki\\ot"][1:], ["300 ms", "at most 60 ms"])
        self.assertRegex(by_clip["Znaki\\iz"][1], r"LUFS, 20\.0 LU under the median$")
        self.assertRegex(by_clip["Znaki\\koren2"][1], r"LUFS, 8\.0 LU over the median$")
        self.assertRegex(by_clip["Znaki\\iz"][2], r"^within 5 LU of -\d+\.\d LUFS$")
        self.assertIn(f"11 faults in 11 of {clips} clips that can be files in {bank}\n",
                      result.stdout)
        self.assertRegex(result.stdout, r"\nthe bank: mono, 16-bit PCM, 22050 Hz; ")

    def test_a_bank_without_faults_passes_and_shares_the_case_report(self):
        with tempfile.TemporaryDirectory() as bank:
            result = speak("--script", "--letters", "aA", "--magnitudes", "0")
            for line in result.stdout.splitlines()[1:]:
                _, _, file, _ = line.split("\t")
                if not file:
                    continue  # a name that no file can carry
                path = os.path.join(bank, *file.split("/"))
                os.makedirs(os.path.dirname(path), exist_ok=True)
                write_wav(path, tone(0.3))
            result = speak("--check-bank", bank, "--letters", "aA", "--magnitudes", "0")
        self.assertEqual(result.returncode, 0, result.stdout + result.stderr)
        self.assertIn("one recording: Bukvi\\A_b Bukvi\\a_b\n", result.stdout)
        self.assertRegex(result.stdout, r"the recordings of all \d+ clips that can be files in .* "
                                        r"pass\n")
        self.assertNotIn("fault", result.stdout)


class PlaceholderBank(unittest.TestCase):
    def test_the_placeholder_voice_bank_passes(self):
        with tempfile.TemporaryDirectory() as bank:
            made = subprocess.run([os.path.join(ROOT, "tools", "voice-bank.sh"), bank],
                                  env=dict(os.environ, BUILD_DIR=BUILD), capture_output=True,
                                  text=True, timeout=600)
            self.assertEqual(made.returncode, 0, made.stderr)
            result = speak("--check-bank", bank)
        self.assertEqual(result.returncode, 0, result.stdout)
        self.assertRegex(result.stdout, r"the recordings of all \d+ clips that can be files in .* "
                                        r"pass\n")


class ExtendedBank(unittest.TestCase):
    """The extended module (the proposed bank): tools/voice-bank.sh --module
    writes its new clips too, and --check-bank against either module tells
    which bank lacks what."""

    def test_a_bank_is_checked_against_the_module_it_was_made_for(self):
        extended = os.path.join(BUILD, "bin", "extended", "tutorlang.dll")
        probes = ["--letters", "aA", "--magnitudes", "2"]
        new = [line.split("\t")[0] for line in
               speak("--script", "--module", extended, *probes).stdout.splitlines()[1:]
               if "\tNEW, the proposed bank" in line]
        self.assertIn("Znaki\\st2", new)
        self.assertIn("M_GN_P\\3_s", new)
        with tempfile.TemporaryDirectory() as bank:
            made = subprocess.run([os.path.join(ROOT, "tools", "voice-bank.sh"), *probes,
                                   "--module", extended, bank],
                                  env=dict(os.environ, BUILD_DIR=BUILD), capture_output=True,
                                  text=True, timeout=600)
            self.assertEqual(made.returncode, 0, made.stderr)
            pause = os.path.join(bank, "Znaki", "pausa.wav")
            with wave.open(pause) as silence:
                self.assertEqual(silence.getnframes(), 22050 * 3 // 10)
                self.assertEqual(set(silence.readframes(silence.getnframes())), {0})
            passed = speak("--check-bank", bank, "--module", extended, *probes)
            self.assertEqual(passed.returncode, 0, passed.stdout)
            # Without the new clips: all that the standard module says but
            # unavos (1/1, which the extended module says tres entre uno).
            for name in new:
                os.remove(os.path.join(bank, *name.replace("\\", "/").split("/")) + ".wav")
            standard = speak("--check-clips", bank, *probes)
            lacking = speak("--check-clips", bank, "--module", extended, *probes)
        self.assertEqual(re.findall(r"^missing: (.*)$", standard.stdout, re.M),
                         ["M_MN_O\\001_1"], standard.stdout)
        self.assertEqual(sorted(re.findall(r"^missing: (.*)$", lacking.stdout, re.M)),
                         sorted(new), lacking.stdout)


if __name__ == "__main__":
    unittest.main()
