#!/usr/bin/env python3
"""Inputs for the reader's benchmark (tools/bench-reader.sh).

usage: bench_reader_input.py mathml N FILE   a MathML book of N formulas
       bench_reader_input.py row N FILE      one LaTeX-like line of N digits
       bench_reader_input.py mn N FILE       one <math> of one <mn> of N digits
       bench_reader_input.py tokens N FILE   one <math> of N tokens <mn>1</mn>
       bench_reader_input.py squares N FILE  one LaTeX-like line of N terms x^2,
                                             each a part the bank's marks mark
       bench_reader_input.py mixed N FILE    one LaTeX-like mixed number: N digits
                                             and \frac{3}{4}

The formulas are those of a TeX converter's output: a <semantics> with the
presentation and its TeX annotation, a prefixed namespace declared on the
book, numbers, a fraction, a power, a square root and a function; about 480
bytes each.
"""
import sys

FORMULA = (
    '<p>Ejercicio {i}: <m:math display="block"><m:semantics><m:mrow><m:msup><m:mi>x</m:mi>'
    '<m:mn>2</m:mn></m:msup><m:mo>+</m:mo><m:mfrac><m:mn>{a}</m:mn><m:mn>{b}</m:mn></m:mfrac>'
    '<m:mo>&minus;</m:mo><m:msqrt><m:mi>y</m:mi></m:msqrt><m:mo>=</m:mo><m:mi>f</m:mi>'
    '<m:mo>&ApplyFunction;</m:mo><m:mrow><m:mo>(</m:mo><m:mn>{i}.5</m:mn><m:mo>)</m:mo></m:mrow>'
    '</m:mrow><m:annotation encoding="application/x-tex">x^2+\\frac{{{a}}}{{{b}}}-\\sqrt{{y}}='
    'f({i}.5)</m:annotation></m:semantics></m:math></p>\n')


def mathml(count, out):
    out.write('<?xml version="1.0" encoding="UTF-8"?>\n'
              '<book xmlns:m="http://www.w3.org/1998/Math/MathML">\n')
    for i in range(count):
        out.write(FORMULA.format(i=i, a=i % 97 + 1, b=i % 13 + 2))
    out.write('</book>\n')


def row(count, out):
    out.write("1" * count + "\n")


def mn(count, out):
    out.write("<math><mn>" + "1" * count + "</mn></math>\n")


def tokens(count, out):
    out.write("<math>" + "<mn>1</mn>" * count + "</math>\n")


def squares(count, out):
    out.write("+".join(["x^2"] * count) + "\n")


def mixed(count, out):
    out.write("1" * count + "\\frac{3}{4}\n")


def main():
    kind, count, path = sys.argv[1], int(sys.argv[2]), sys.argv[3]
    with open(path, "w", encoding="utf-8") as out:
        {"mathml": mathml, "row": row, "mn": mn, "tokens": tokens,
     "squares": squares, "mixed": mixed}[kind](count, out)


if __name__ == "__main__":
    main()
